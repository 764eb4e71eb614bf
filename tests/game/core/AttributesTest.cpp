/*
 * Checks the constant tables of the game against fixed values and against each other: counter
 * captions and limits, prices, ratings, skins, altered characters, rooms and items. No world or
 * fixture is needed, as the tests read the tables directly. Tables that are read together under
 * one key must agree, so many tests walk one table and look the same key up in another. A missing
 * key does not stop the program but is logged and read as zero or an empty text, which is why
 * presence is often asserted before a value is compared.
 */
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Attributes/CountersAttributes.h"
#include "game/core/Attributes/ItemsStats.h"
#include "game/core/Attributes/LevelAttributes.h"
#include "game/core/Attributes/MachineStats.h"
#include "game/core/Attributes/MultiplayerAttributes.h"
#include "game/core/Attributes/RoomsAttributes.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/LogRecorder.h"

namespace {

using Attributes::AlteredsStats;
using Attributes::CharactersAttributes;
using Attributes::CounterGoal;
using Attributes::CountersAttributes;
using Types::AlteredName;
using Types::CharacterName;
using Types::Counter;
using Types::Skin;

// Written out by hand and not taken from a table, so a row that gets lost is noticed. A new
// playable character has to be added here too, or the tests below pass it by.
constexpr CharacterName PLAYABLE[] = {
    CharacterName::Rollie, CharacterName::Suk,   CharacterName::Eg,       CharacterName::Ballie,
    CharacterName::Chordy, CharacterName::Razzy, CharacterName::Pigi,     CharacterName::Sam,
    CharacterName::Ssanik, CharacterName::Roro,  CharacterName::Celestia, CharacterName::Snappy,
};

// The text has three forms: the plain count without a limit, progress while the value is below the
// limit, and the limit with DONE from the limit on. With a limit of 30, a value of 29 gives
// "29/30", while 30 and 31 both give "30" and DONE.
TEST(CountersAttributes, CounterTextPicksPlainProgressOrDone) {
    struct Case {
        Counter counter;
        int value;
        bool hasLimit;
        int limit;
        std::string expected;
    };
    // The singular appears only for a plain count of exactly one: 0 takes the plural and so does
    // "1/30". A negative value is printed as it stands. The ball level caption never shows a
    // number, and without a limit it never says DONE, not even at 7. The last row casts a number
    // that names no counter and expects an empty text.
    const Case cases[] = {
        {Counter::AGrade, 12, true, 30, "Get 12/30 A-grades"},
        {Counter::AGrade, 29, true, 30, "Get 29/30 A-grades"},
        {Counter::AGrade, 30, true, 30, "Get 30 A-grades: DONE"},
        {Counter::AGrade, 31, true, 30, "Get 30 A-grades: DONE"},  // the limit, not the value
        {Counter::AGrade, 12, false, 0, "12 A-grades"},
        {Counter::FGrade, 1, false, 0, "1 F-grade"},  // one of them, as the banner shows the first
        {Counter::AGrade, 1, false, 0, "1 A-grade"},
        {Counter::FGrade, 0, false, 0, "0 F-grades"},
        {Counter::FGrade, 1, true, 30, "Get 1/30 F-grades"},
        {Counter::Revive, 1, false, 0, "Revives 1"},
        {Counter::CompletedMachines, 0, false, 0, "Completed machines 0"},
        {Counter::FullTvWatch, 2, true, 5, "Fully watch TV 2/5"},
        {Counter::MaxFloorFinished, -1, false, 0, "Max floor finished -1"},
        {Counter::BlueFloppyDisk, 1, true, 1, "Find blue floppy disk 1: DONE"},
        {Counter::BallLevelComplete, 0, true, 1, "Zurezor challenge complete"},
        {Counter::BallLevelComplete, 1, true, 1, "Zurezor challenge complete: DONE"},
        {Counter::BallLevelComplete, 1, false, 0, "Zurezor challenge complete"},
        {Counter::BallLevelComplete, 7, false, 0, "Zurezor challenge complete"},
        {static_cast<Counter>(99), 1, true, 1, ""},
    };
    for (const Case& c : cases) {
        // The streamed values identify the row that failed, since the cases carry no names.
        EXPECT_EQ(CountersAttributes::GetCounterText(c.counter, c.value, c.hasLimit, c.limit), c.expected)
            << Engine::ToString(c.counter) << ' ' << c.value << ' ' << c.hasLimit << ' ' << c.limit;
    }
}

TEST(CountersAttributes, EveryCounterHasACaption) {
    // Walks the enum itself, so a counter added without a caption fails here: the text for an
    // unknown counter is empty.
    for (Counter counter : Engine::EnumValues<Counter>()) {
        EXPECT_NE(CountersAttributes::GetCounterText(counter, 1, false, 0), "") << Engine::ToString(counter);
    }
}

// A counter that gates an unlock is announced exactly up to its goal, so the two numbers must be one.
TEST(CountersAttributes, EveryUnlockGoalIsItsCountersShowLimit) {
    const auto& limits = CountersAttributes::SHOW_LIMIT;
    for (const auto& [character, goal] : CharactersAttributes::COUNTERS_NEW) {
        SCOPED_TRACE(std::string(Engine::ToString(character)));
        EXPECT_GT(goal.Goal, 0);
        // Asserted before the lookup, as a missing limit would read as 0 and add an error to the
        // log. A failure here ends the whole test, so later characters go unchecked until it is
        // mended.
        ASSERT_TRUE(limits.Contains(goal.Counter)) << Engine::ToString(goal.Counter);
        // With a lower limit the announcements would end before the unlock is reached; with a
        // higher one they would go on after it.
        EXPECT_EQ(limits[goal.Counter], goal.Goal);
    }
    // Covers the counters that gate no unlock as well, which the loop above does not reach.
    for (const auto& [counter, limit] : limits) EXPECT_GT(limit, 0) << Engine::ToString(counter);
    // These two are announced at every change.
    EXPECT_FALSE(limits.Contains(Counter::PlaceAlarm));
    EXPECT_FALSE(limits.Contains(Counter::BallLevelComplete));
}

// Both points fit 10 * (floor + 1): floor 0 gives 10 and floor 4 gives 50.
TEST(MachineStats, MachineOilGrowsWithTheFloor) {
    EXPECT_EQ(Attributes::MachineStats::GetMachineOil(0), 10);
    EXPECT_EQ(Attributes::MachineStats::GetMachineOil(4), 50);
}

TEST(CharactersAttributes, OnlyThePlayableCharactersHaveRowsEachWithItsOwnName) {
    // Both are values of the enum, yet none of these four tables may hold a row for them.
    for (CharacterName unplayable : {CharacterName::Vexlo, CharacterName::Bananimo}) {
        EXPECT_FALSE(CharactersAttributes::NAMES_MAP.Contains(unplayable));
        EXPECT_FALSE(CharactersAttributes::PRICE_NEW.Contains(unplayable));
        EXPECT_FALSE(CharactersAttributes::HEARTS.Contains(unplayable));
        EXPECT_FALSE(CharactersAttributes::SKINS_MAP.Contains(unplayable));
    }
    std::set<std::string_view> names;
    for (CharacterName character : PLAYABLE) {
        SCOPED_TRACE(std::string(Engine::ToString(character)));
        ASSERT_TRUE(CharactersAttributes::NAMES_MAP.Contains(character));
        EXPECT_TRUE(CharactersAttributes::SKINS_MAP.Contains(character));
        const std::string_view name = CharactersAttributes::NAMES_MAP[character];
        EXPECT_FALSE(name.empty());
        // The insert reports false when the name is already in the set, so two characters that
        // share a name fail at the second one.
        EXPECT_TRUE(names.insert(name).second) << "a name shared with another character: " << name;
    }
    // Credits are optional, so the walk starts from the credits: whoever has one must be a named
    // character, and the text must not be empty.
    for (const auto& [character, credit] : CharactersAttributes::CREDITS) {
        EXPECT_TRUE(CharactersAttributes::NAMES_MAP.Contains(character)) << Engine::ToString(character);
        EXPECT_FALSE(credit.empty()) << Engine::ToString(character);
    }
}

// The experiment variant switches between these twins: both must rate every character on the same
// scale, and the hearts must not change with the variant.
TEST(CharactersAttributes, BothVariantsRateEveryCharacterFromOneToFiveWithTheSameHearts) {
    // Holds pointers, so the tables are not copied; the text beside each tells which one a failure
    // belongs to.
    const std::pair<const char*, const CharactersAttributes::PerCharacter<int>*> ratings[] = {
        {"SPEED", &CharactersAttributes::SPEED},
        {"SPEED_NEW", &CharactersAttributes::SPEED_NEW},
        {"TECH", &CharactersAttributes::TECH},
        {"TECH_NEW", &CharactersAttributes::TECH_NEW},
    };
    for (CharacterName character : PLAYABLE) {
        SCOPED_TRACE(std::string(Engine::ToString(character)));
        for (const auto& [table, map] : ratings) {
            // A missing rating would read as 0 and look like a bad value, so its absence is
            // reported first and by table name.
            ASSERT_TRUE(map->Contains(character)) << table;
            EXPECT_GE((*map)[character], 1) << table;
            EXPECT_LE((*map)[character], 5) << table;
        }
        ASSERT_TRUE(CharactersAttributes::HEARTS.Contains(character));
        EXPECT_GE(CharactersAttributes::HEARTS[character], 1);
        // Needs no presence check of its own: a row missing from HEARTS_NEW reads as 0, which
        // cannot equal a count of hearts that is at least 1.
        EXPECT_EQ(CharactersAttributes::HEARTS_NEW[character], CharactersAttributes::HEARTS[character]);
    }
}

// A new profile plays Rollie, so Rollie must be the one character with no price and no goal.
TEST(CharactersAttributes, OnlyRollieIsFreeFromTheStart) {
    std::vector<CharacterName> free;
    for (CharacterName character : PLAYABLE) {
        // A character is free when both prices are 0 and no counter goal guards it. A lost price
        // row also reads as 0, so a character without one may turn up as free and fail the
        // comparison below.
        if (CharactersAttributes::PRICE_NEW[character] == 0 && CharactersAttributes::MIND_PRICE_NEW[character] == 0 &&
            !CharactersAttributes::COUNTERS_NEW.Contains(character)) {
            free.push_back(character);
        }
    }
    // Comparing the whole list catches both failures: nobody free, and a second free character
    // beside Rollie.
    EXPECT_EQ(free, std::vector{CharacterName::Rollie});
}

// The coin offer covers every character that is not free from the start, and one sold for coins has
// a price in coins.
TEST(CharactersAttributes, CoinOffersCoverExactlyTheCharactersThatAreNotFree) {
    for (CharacterName character : PLAYABLE) {
        SCOPED_TRACE(std::string(Engine::ToString(character)));
        EXPECT_GE(CharactersAttributes::PRICE_NEW[character], 0);
        EXPECT_GE(CharactersAttributes::MIND_PRICE_NEW[character], 0);
        // The same rule as in the test above. A character with both prices at 0 but a counter goal
        // is not free, so it must have an offer.
        const bool free = CharactersAttributes::PRICE_NEW[character] == 0 &&
                          CharactersAttributes::MIND_PRICE_NEW[character] == 0 &&
                          !CharactersAttributes::COUNTERS_NEW.Contains(character);
        // Having a row and the value in it mean different things: the row says the offer covers
        // the character, the value says whether coins can buy it.
        const bool offered = CharactersAttributes::IS_UNLOCKABLE_BY_COINS.Contains(character);
        EXPECT_EQ(offered, !free);
        // The coin price has a row in exactly the same cases, even where the value says the
        // character is not sold for coins.
        ASSERT_EQ(CharactersAttributes::COINS_PRICE.Contains(character), offered);
        // `offered` is tested first, so a free character is not looked up in a table that has no
        // row for it.
        if (offered && CharactersAttributes::IS_UNLOCKABLE_BY_COINS[character]) {
            // Only a character really sold for coins needs a price above 0; for the others the row
            // just has to exist.
            EXPECT_GT(CharactersAttributes::COINS_PRICE[character], 0);
        }
    }
}

// The carousel, the wardrobe and the skin screens walk these lists together.
TEST(CharactersAttributes, SkinSlotsAgree) {
    for (CharacterName character : PLAYABLE) {
        SCOPED_TRACE(std::string(Engine::ToString(character)));
        // The two lists run side by side: slot i of one describes slot i of the other, and the
        // separate count must match their length.
        auto skins = CharactersAttributes::SKINS_MAP[character];
        auto custom = CharactersAttributes::IS_CUSTOM_SKIN[character];
        ASSERT_EQ(static_cast<int>(skins.size()), CharactersAttributes::SKINS_COUNT[character]);
        ASSERT_EQ(custom.size(), skins.size());
        // An empty list is accepted. Otherwise slot 0 is the plain look and is not marked custom.
        if (!skins.empty()) {
            EXPECT_EQ(skins[0], Skin::None);
            EXPECT_FALSE(custom[0]);
        }
    }
    // The way back: the owner and the index stored for a skin must lead to the slot that holds
    // this very skin.
    for (const auto& [skin, owner] : CharactersAttributes::SKIN_TO_CHARACTER) {
        SCOPED_TRACE(std::string(Engine::ToString(skin)));
        int index = CharactersAttributes::SKIN_TO_INDEX[skin];
        auto skins = CharactersAttributes::SKINS_MAP[owner];
        // Asserted before the slot is read, since an index past the end of the list would read
        // outside it.
        ASSERT_LT(index, static_cast<int>(skins.size()));
        EXPECT_EQ(skins[index], skin);
        // The slot a skin calls its own is not a custom one, so the custom mark must not be set on
        // it.
        EXPECT_FALSE(CharactersAttributes::IS_CUSTOM_SKIN[owner][index]);
    }
    // And every skin in a slot list names that list's character as its owner.
    for (CharacterName character : PLAYABLE) {
        for (Skin skin : CharactersAttributes::SKINS_MAP[character]) {
            // The plain look has no owner and stands at the front of every list that is not empty,
            // so it has nothing to look up.
            if (skin == Skin::None) continue;
            ASSERT_TRUE(CharactersAttributes::SKIN_TO_CHARACTER.Contains(skin)) << Engine::ToString(skin);
            EXPECT_EQ(CharactersAttributes::SKIN_TO_CHARACTER[skin], character) << Engine::ToString(skin);
        }
    }
}

// Every skin one can own belongs to a character and is shown and sold; the plain look is free.
TEST(CharactersAttributes, EveryOwnedSkinHasANamePriceAndGoalThatCanBeMet) {
    for (Skin skin : Engine::EnumValues<Skin>()) {
        SCOPED_TRACE(std::string(Engine::ToString(skin)));
        // Each skin has a price row, the plain look included; its price is checked to be 0 below.
        ASSERT_TRUE(CharactersAttributes::SKINS_PRICE.Contains(skin));
        const bool owned = CharactersAttributes::SKIN_TO_CHARACTER.Contains(skin);
        // Owner, index and name come together: a skin has all three or none, and only the plain
        // look has none.
        EXPECT_EQ(owned, skin != Skin::None);
        EXPECT_EQ(CharactersAttributes::SKIN_TO_INDEX.Contains(skin), owned);
        EXPECT_EQ(CharactersAttributes::SKINS_NAMES.Contains(skin), owned);
        if (owned) {
            EXPECT_FALSE(CharactersAttributes::SKINS_NAMES[skin].empty());
            EXPECT_GT(CharactersAttributes::SKINS_PRICE[skin], 0);
        } else {
            EXPECT_EQ(CharactersAttributes::SKINS_PRICE[skin], 0);
        }
        // A counter goal is optional, but only a skin with an owner may carry one.
        if (CharactersAttributes::SKINS_COUNTERS.Contains(skin)) {
            EXPECT_TRUE(owned);
            const CounterGoal goal = CharactersAttributes::SKINS_COUNTERS[skin];
            EXPECT_GT(goal.Goal, 0);
            // The goal is shown to the player as progress from 0, so its counter must have a
            // caption. An empty text would mean an unknown counter.
            EXPECT_NE(CountersAttributes::GetCounterText(goal.Counter, 0, true, goal.Goal), "");
        }
    }
    // Starts from the credits, as most checks on optional tables do: a credit for a skin that
    // nobody owns fails here.
    for (const auto& [skin, credit] : CharactersAttributes::SKINS_CREDITS) {
        EXPECT_TRUE(CharactersAttributes::SKIN_TO_CHARACTER.Contains(skin)) << Engine::ToString(skin);
        EXPECT_FALSE(credit.empty()) << Engine::ToString(skin);
    }
}

// Each check receives a list of altered characters and answers whether its own may come: no with
// an empty list, yes once the list holds one, here Vexlo.
TEST(AlteredsStats, FiveAlteredsNeverOpenAFloor) {
    const std::vector<AlteredName> none;
    const std::vector<AlteredName> one = {AlteredName::Vexlo};
    std::vector<AlteredName> checked;
    for (const auto& [name, check] : AlteredsStats::ALTEREDS_CHECKS) {
        checked.push_back(name);
        EXPECT_FALSE(check(none)) << Engine::ToString(name);
        EXPECT_TRUE(check(one)) << Engine::ToString(name);
    }
    // The whole list is compared in the order the table is walked, so adding, removing or
    // reordering an entry means changing this line too.
    EXPECT_EQ(checked, (std::vector{AlteredName::Ballie, AlteredName::Chordy, AlteredName::Eg, AlteredName::Razzy,
                                    AlteredName::Ssanik}));
    // Names without a check have no row at all. A reader of the table has to ask Contains first
    // and not count on a check that always says yes.
    EXPECT_FALSE(AlteredsStats::ALTEREDS_CHECKS.Contains(AlteredName::Vexlo));
    EXPECT_FALSE(AlteredsStats::ALTEREDS_CHECKS.Contains(AlteredName::Sam));
}

// Entering online play with a character not on the list switches to Rollie, so Rollie must be on it.
TEST(MultiplayerAttributes, CharactersAllowedOnlineArePlayableOnceEachWithRollieAmongThem) {
    // Sessions are matched on this number, so it changes only with the protocol.
    EXPECT_EQ(Attributes::MultiplayerAttributes::VERSION, 35);
    std::set<CharacterName> seen;
    // Each entry must be a character with a name row, and the set catches one listed twice.
    for (CharacterName character : Attributes::MultiplayerAttributes::MultiplayerCharacters) {
        EXPECT_TRUE(CharactersAttributes::NAMES_MAP.Contains(character)) << Engine::ToString(character);
        EXPECT_TRUE(seen.insert(character).second) << "listed twice: " << Engine::ToString(character);
    }
    EXPECT_TRUE(seen.count(CharacterName::Rollie));
}

TEST(RoomsAttributes, EveryRoomHasItsOwnDisplayName) {
    // Collected in the order of the table, because the comparison at the end looks at order as
    // well as content.
    std::vector<Types::Rooms> rooms;
    std::set<std::string_view> names;
    for (const auto& [room, name] : Attributes::RoomsAttributes::NAMES) {
        rooms.push_back(room);
        EXPECT_FALSE(name.empty()) << Engine::ToString(room);
        // Two rooms with the same name could not be told apart when announced, so the second
        // insert must not find the name taken.
        EXPECT_TRUE(names.insert(name).second) << "announced like another room: " << name;
    }
    const auto& all = Engine::EnumValues<Types::Rooms>();
    // Equal to the full list of enum values: no room is without a name, and the table follows the
    // order of the enum.
    EXPECT_EQ(rooms, std::vector(all.begin(), all.end()));
}

TEST(ItemsStats, EveryItemHasAVendingPrice) {
    for (Types::Items item : Engine::EnumValues<Types::Items>()) {
        // Presence and price are checked apart, since a missing row would read as a price of 0 and
        // hide the real cause.
        ASSERT_TRUE(Attributes::ItemsStats::PRICE.Contains(item)) << Engine::ToString(item);
        EXPECT_GT(Attributes::ItemsStats::PRICE[item], 0) << Engine::ToString(item);
    }
}

// Asking a table for a key it does not hold is a bug elsewhere; the game logs it and carries on.
TEST(EnumMap, AMissingKeyIsLoggedAndAnsweredWithZero) {
    // Has to exist before the lookups, or their errors would not be recorded.
    Testing::LogRecorder log;
    // Neither character has a row in the table asked. The number comes back as 0 and the text as
    // empty, so the caller gets a usable value in both cases.
    int price = CharactersAttributes::PRICE_NEW[CharacterName::Vexlo];
    std::string_view name = CharactersAttributes::NAMES_MAP[CharacterName::Bananimo];
    // Keeps only the errors, so messages of other levels cannot disturb the count.
    const auto errors = log.Only(Engine::LogLevel::Error);

    EXPECT_EQ(price, 0);
    EXPECT_EQ(name, "");
    // One error for each of the two lookups, in the order they were made, so the first must name
    // Vexlo.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Vexlo"), std::string::npos) << errors[0];
    EXPECT_EQ(CharactersAttributes::PRICE_NEW.Find(CharacterName::Vexlo), nullptr);
}

}  // namespace
