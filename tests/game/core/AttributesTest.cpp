#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Attributes/CountersAttributes.h"
#include "game/core/Attributes/ItemsStats.h"
#include "game/core/Attributes/LevelAttributes.h"
#include "game/core/Attributes/MachineStats.h"
#include "game/core/Attributes/MultiplayerAttributes.h"
#include "game/core/Attributes/RoomsAttributes.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Attributes::AlteredsStats;
using Attributes::CharactersAttributes;
using Attributes::CounterGoal;
using Attributes::CountersAttributes;
using Types::AlteredName;
using Types::CharacterName;
using Types::Counter;
using Types::Skin;

constexpr CharacterName PLAYABLE[] = {
    CharacterName::Rollie, CharacterName::Suk,    CharacterName::Eg,   CharacterName::Ballie,
    CharacterName::Chordy, CharacterName::Razzy,  CharacterName::Pigi, CharacterName::Sam,
    CharacterName::Ssanik, CharacterName::Roro,   CharacterName::Celestia, CharacterName::Snappy,
};

TEST(CountersAttributes, CounterTextPicksPlainProgressOrDone) {
    struct Case {
        Counter counter;
        int value;
        bool hasLimit;
        int limit;
        std::string expected;
    };
    const Case cases[] = {
        {Counter::AGrade, 12, true, 30, "Get 12/30 A-grades"},
        {Counter::AGrade, 29, true, 30, "Get 29/30 A-grades"},
        {Counter::AGrade, 30, true, 30, "Get 30 A-grades: DONE"},
        {Counter::AGrade, 31, true, 30, "Get 30 A-grades: DONE"},  // the limit, not the value
        {Counter::AGrade, 12, false, 0, "12 A-grades"},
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
        EXPECT_EQ(CountersAttributes::GetCounterText(c.counter, c.value, c.hasLimit, c.limit), c.expected)
            << Engine::ToString(c.counter) << ' ' << c.value << ' ' << c.hasLimit << ' ' << c.limit;
    }
}

TEST(CountersAttributes, EveryCounterHasACaption) {
    for (Counter counter : Engine::EnumValues<Counter>()) {
        EXPECT_NE(CountersAttributes::GetCounterText(counter, 1, false, 0), "") << Engine::ToString(counter);
    }
}

TEST(CountersAttributes, ShowLimitsLeaveOutTheAlwaysAnnouncedCounters) {
    const auto& limits = CountersAttributes::SHOW_LIMIT;
    EXPECT_FALSE(limits.Contains(Counter::PlaceAlarm));
    EXPECT_FALSE(limits.Contains(Counter::BallLevelComplete));
    EXPECT_EQ(limits.Size(), 12u);
    EXPECT_EQ(limits[Counter::AGrade], 30);
    EXPECT_EQ(limits[Counter::Revive], 15);
    EXPECT_EQ(limits[Counter::RedFloppyDisk], 1);
    EXPECT_EQ(limits[Counter::BlueFloppyDisk], 1);
}

TEST(MachineStats, MachineOilGrowsWithTheFloor) {
    EXPECT_EQ(Attributes::MachineStats::GetMachineOil(0), 10);
    EXPECT_EQ(Attributes::MachineStats::GetMachineOil(4), 50);
}

TEST(CharactersAttributes, OnlyThePlayableCharactersHaveRows) {
    for (CharacterName unplayable : {CharacterName::Vexlo, CharacterName::Bananimo}) {
        EXPECT_FALSE(CharactersAttributes::NAMES_MAP.Contains(unplayable));
        EXPECT_FALSE(CharactersAttributes::PRICE_NEW.Contains(unplayable));
        EXPECT_FALSE(CharactersAttributes::HEARTS.Contains(unplayable));
        EXPECT_FALSE(CharactersAttributes::SKINS_MAP.Contains(unplayable));
    }
    for (CharacterName character : PLAYABLE) {
        EXPECT_TRUE(CharactersAttributes::NAMES_MAP.Contains(character)) << Engine::ToString(character);
        EXPECT_TRUE(CharactersAttributes::SKINS_MAP.Contains(character)) << Engine::ToString(character);
    }
    EXPECT_EQ(CharactersAttributes::NAMES_MAP[CharacterName::Pigi], "Dr Picasso");
    EXPECT_EQ(CharactersAttributes::NAMES_MAP[CharacterName::Roro], "Juanito");
}

// The experiment variant switches between these twins, so a slip in either changes a character's balance.
TEST(CharactersAttributes, RatingsOfBothVariants) {
    struct Row {
        CharacterName character;
        int speed, speedNew, tech, techNew, hearts;
    };
    const Row rows[] = {
        {CharacterName::Rollie, 3, 2, 1, 1, 3},   {CharacterName::Suk, 1, 1, 3, 2, 3},
        {CharacterName::Eg, 5, 4, 2, 2, 1},       {CharacterName::Ballie, 4, 4, 2, 2, 3},
        {CharacterName::Chordy, 3, 2, 2, 3, 3},   {CharacterName::Razzy, 2, 2, 5, 5, 2},
        {CharacterName::Pigi, 1, 2, 3, 4, 3},     {CharacterName::Sam, 1, 1, 1, 1, 3},
        {CharacterName::Ssanik, 5, 5, 5, 5, 3},   {CharacterName::Roro, 2, 2, 2, 2, 5},
        {CharacterName::Celestia, 2, 2, 2, 2, 4}, {CharacterName::Snappy, 3, 2, 2, 1, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(Engine::ToString(row.character)));
        EXPECT_EQ(CharactersAttributes::SPEED[row.character], row.speed);
        EXPECT_EQ(CharactersAttributes::SPEED_NEW[row.character], row.speedNew);
        EXPECT_EQ(CharactersAttributes::TECH[row.character], row.tech);
        EXPECT_EQ(CharactersAttributes::TECH_NEW[row.character], row.techNew);
        EXPECT_EQ(CharactersAttributes::HEARTS[row.character], row.hearts);
        EXPECT_EQ(CharactersAttributes::HEARTS_NEW[row.character], row.hearts);
    }
}

// With these tables only Rollie is free from the start; Ssanik costs nothing but has a goal first.
TEST(CharactersAttributes, OnlyRollieIsFreeFromTheStart) {
    std::vector<CharacterName> free;
    for (CharacterName character : PLAYABLE) {
        if (CharactersAttributes::PRICE_NEW[character] == 0 && CharactersAttributes::MIND_PRICE_NEW[character] == 0 &&
            !CharactersAttributes::COUNTERS_NEW.Contains(character)) {
            free.push_back(character);
        }
    }
    EXPECT_EQ(free, std::vector{CharacterName::Rollie});
    EXPECT_EQ(CharactersAttributes::COUNTERS_NEW[CharacterName::Ssanik], (CounterGoal{Counter::FGrade, 30}));
}

TEST(CharactersAttributes, PricesAndGoals) {
    EXPECT_EQ(CharactersAttributes::PRICE_NEW[CharacterName::Sam], 500);
    EXPECT_EQ(CharactersAttributes::MIND_PRICE_NEW[CharacterName::Sam], 0);
    EXPECT_EQ(CharactersAttributes::PRICE_NEW[CharacterName::Celestia], 2000);
    EXPECT_EQ(CharactersAttributes::MIND_PRICE_NEW[CharacterName::Celestia], 2000);

    for (CharacterName character : {CharacterName::Rollie, CharacterName::Suk, CharacterName::Eg, CharacterName::Roro,
                                    CharacterName::Celestia, CharacterName::Snappy}) {
        EXPECT_FALSE(CharactersAttributes::COUNTERS_NEW.Contains(character)) << Engine::ToString(character);
    }
    EXPECT_EQ(CharactersAttributes::COUNTERS_NEW[CharacterName::Ballie],
              (CounterGoal{Counter::BananaSlip, CountersAttributes::BALLIE_BANANA_SLIP}));
    EXPECT_EQ(CharactersAttributes::COUNTERS_NEW[CharacterName::Razzy], (CounterGoal{Counter::MaxFloorFinished, 6}));

    EXPECT_FALSE(CharactersAttributes::IS_UNLOCKABLE_BY_COINS.Contains(CharacterName::Rollie));
    EXPECT_FALSE(CharactersAttributes::COINS_PRICE.Contains(CharacterName::Rollie));
    EXPECT_EQ(CharactersAttributes::IS_UNLOCKABLE_BY_COINS.Size(), 11u);
    EXPECT_EQ(CharactersAttributes::COINS_PRICE.Size(), 11u);
    EXPECT_FALSE(CharactersAttributes::IS_UNLOCKABLE_BY_COINS[CharacterName::Suk]);
    EXPECT_TRUE(CharactersAttributes::IS_UNLOCKABLE_BY_COINS[CharacterName::Snappy]);
    EXPECT_EQ(CharactersAttributes::COINS_PRICE[CharacterName::Razzy], 16);
}

// The carousel, the wardrobe and the skin screens walk these lists together.
TEST(CharactersAttributes, SkinSlotsAgree) {
    for (CharacterName character : PLAYABLE) {
        SCOPED_TRACE(std::string(Engine::ToString(character)));
        auto skins = CharactersAttributes::SKINS_MAP[character];
        auto custom = CharactersAttributes::IS_CUSTOM_SKIN[character];
        ASSERT_EQ(static_cast<int>(skins.size()), CharactersAttributes::SKINS_COUNT[character]);
        ASSERT_EQ(custom.size(), skins.size());
        if (!skins.empty()) {
            EXPECT_EQ(skins[0], Skin::None);
            EXPECT_FALSE(custom[0]);
        }
    }
    for (const auto& [skin, owner] : CharactersAttributes::SKIN_TO_CHARACTER) {
        SCOPED_TRACE(std::string(Engine::ToString(skin)));
        int index = CharactersAttributes::SKIN_TO_INDEX[skin];
        auto skins = CharactersAttributes::SKINS_MAP[owner];
        ASSERT_LT(index, static_cast<int>(skins.size()));
        EXPECT_EQ(skins[index], skin);
        EXPECT_FALSE(CharactersAttributes::IS_CUSTOM_SKIN[owner][index]);
    }
    EXPECT_EQ(CharactersAttributes::SKIN_TO_CHARACTER.Size(), 3u);
    EXPECT_EQ(CharactersAttributes::IS_CUSTOM_SKIN[CharacterName::Rollie][3], true);
}

TEST(CharactersAttributes, SkinPricesNamesAndGoals) {
    EXPECT_EQ(CharactersAttributes::SKINS_PRICE[Skin::None], 0);
    EXPECT_EQ(CharactersAttributes::SKINS_PRICE[Skin::TonyCat], 7);
    EXPECT_EQ(CharactersAttributes::SKINS_PRICE[Skin::GlitterBallie], 14);
    EXPECT_EQ(CharactersAttributes::SKINS_NAMES[Skin::GlitterBallie], "Sparkly Zurezor");
    EXPECT_FALSE(CharactersAttributes::SKINS_COUNTERS.Contains(Skin::TonyCat));
    EXPECT_EQ(CharactersAttributes::SKINS_COUNTERS[Skin::GlitterBallie], (CounterGoal{Counter::BallLevelComplete, 1}));
    EXPECT_TRUE(CharactersAttributes::SKINS_CREDITS.Contains(Skin::ElephantGeorge));
    EXPECT_EQ(CharactersAttributes::SKINS_CREDITS.Size(), 1u);
    for (CharacterName character : {CharacterName::Razzy, CharacterName::Sam, CharacterName::Celestia}) {
        EXPECT_FALSE(CharactersAttributes::CREDITS[character].empty()) << Engine::ToString(character);
    }
    EXPECT_EQ(CharactersAttributes::CREDITS.Size(), 3u);
}

TEST(AlteredsStats, FiveAlteredsNeverOpenAFloor) {
    const std::vector<AlteredName> none;
    const std::vector<AlteredName> one = {AlteredName::Vexlo};
    std::vector<AlteredName> checked;
    for (const auto& [name, check] : AlteredsStats::ALTEREDS_CHECKS) {
        checked.push_back(name);
        EXPECT_FALSE(check(none)) << Engine::ToString(name);
        EXPECT_TRUE(check(one)) << Engine::ToString(name);
    }
    EXPECT_EQ(checked, (std::vector{AlteredName::Ballie, AlteredName::Chordy, AlteredName::Eg, AlteredName::Razzy,
                                    AlteredName::Ssanik}));
    EXPECT_FALSE(AlteredsStats::ALTEREDS_CHECKS.Contains(AlteredName::Vexlo));
    EXPECT_FALSE(AlteredsStats::ALTEREDS_CHECKS.Contains(AlteredName::Sam));
}

TEST(MultiplayerAttributes, CharactersAllowedOnlineInOrder) {
    EXPECT_EQ(Attributes::MultiplayerAttributes::VERSION, 35);
    constexpr std::array expected = {CharacterName::Rollie, CharacterName::Suk,    CharacterName::Eg,
                                     CharacterName::Ballie, CharacterName::Chordy, CharacterName::Razzy,
                                     CharacterName::Pigi,   CharacterName::Sam,    CharacterName::Ssanik,
                                     CharacterName::Roro};
    EXPECT_EQ(Attributes::MultiplayerAttributes::MultiplayerCharacters, expected);
}

TEST(RoomsAttributes, EveryRoomHasADisplayName) {
    std::vector<Types::Rooms> rooms;
    for (const auto& [room, name] : Attributes::RoomsAttributes::NAMES) {
        rooms.push_back(room);
        EXPECT_FALSE(name.empty());
    }
    const auto& all = Engine::EnumValues<Types::Rooms>();
    EXPECT_EQ(rooms, std::vector(all.begin(), all.end()));
    EXPECT_EQ(Attributes::RoomsAttributes::NAMES[Types::Rooms::Aqua], "Aquarium");
    EXPECT_EQ(Attributes::RoomsAttributes::NAMES[Types::Rooms::Playroom], "Game room");
}

TEST(ItemsStats, EveryItemHasAVendingPrice) {
    for (Types::Items item : Engine::EnumValues<Types::Items>()) {
        EXPECT_TRUE(Attributes::ItemsStats::PRICE.Contains(item)) << Engine::ToString(item);
    }
    EXPECT_EQ(Attributes::ItemsStats::PRICE[Types::Items::Banana], 10);
    EXPECT_EQ(Attributes::ItemsStats::PRICE[Types::Items::HorseMilk], 20);
}

// Asking a table for a key it does not hold is a bug elsewhere; the game logs it and carries on.
TEST(EnumMap, AMissingKeyIsLoggedAndAnsweredWithZero) {
    std::vector<std::string> errors;
    int sink = Engine::Log::AddSink([&errors](Engine::LogLevel level, std::string_view message) {
        if (level == Engine::LogLevel::Error) errors.emplace_back(message);
    });
    Engine::Log::SetEcho(false);
    int price = CharactersAttributes::PRICE_NEW[CharacterName::Vexlo];
    std::string_view name = CharactersAttributes::NAMES_MAP[CharacterName::Bananimo];
    Engine::Log::SetEcho(true);
    Engine::Log::RemoveSink(sink);

    EXPECT_EQ(price, 0);
    EXPECT_EQ(name, "");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Vexlo"), std::string::npos) << errors[0];
    EXPECT_EQ(CharactersAttributes::PRICE_NEW.Find(CharacterName::Vexlo), nullptr);
}

}  // namespace
