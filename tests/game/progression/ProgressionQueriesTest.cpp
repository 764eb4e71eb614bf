// The progression queries the core, floors and characters ask: battle-pass levels and unlocks,
// the reward and rooms-pass tables, the card stack and companions to unlock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/progression/Battlepass/BpItemList.h"
#include "game/progression/Battlepass/BpRoomList.h"
#include "game/progression/Cards/CardsModifiers.h"
#include "game/progression/Rabuba/RabubaController.h"
#include "tests/game/core/ProfileTestSupport.h"

using Battlepass::BattlepassController;
using Cards::CardsModifiers;
using Core::GameState;
using Engine::GameObject;
using Types::BpMechanic;
using Types::BpRoomName;
// The namespaces Cards and Rabuba share their names with these enumerations.
using Card = Types::Cards;
using Companion = Types::Rabuba;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Checks the progression lookups against hand-written tables of expected answers. Battle-pass
// queries take no profile argument: a test sets the variant and the experience on the current
// profile, the variant picks the curve, the curve turns experience into a level, and the level
// decides which rooms and mechanics are open. The reward and room tables are read directly and
// tested for their own rules, such as order and no repeats. Card queries depend only on the stack
// passed in, while companion unlocks go through the profile and must outlast a restart. This
// constant is the variant that the cases use for the newer curve.
constexpr int NEW_CURVE = 1002;

class ProgressionQueriesTest : public Testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The static queries under test read this profile, so it has to exist before any of them
        // is called.
        gameState = MakeGameState();
    }

    // Restart() returns a new profile object, and this pointer must then be replaced.
    GameState* gameState = nullptr;
};

}  // namespace

TEST_F(ProgressionQueriesTest, LevelIsTheLastThresholdReachedOnTheCurveInForce) {
    struct Case {
        int var;
        int exp;
        int level;
    };
    // Pairs such as 49 and 50 stand on both sides of a threshold, which counts as reached at its
    // exact value. Below the first one, negatives included, the level is 0, and above the last it
    // stays 11. Variant 44 gives 9 at 4600 where the newer curve gives 11, so a variant other than
    // 43 does not by itself mean the newer curve.
    const Case cases[] = {
        {43, -10, 0},          {43, 0, 0},          {43, 49, 0},         {43, 50, 1},
        {43, 299, 2},          {43, 300, 3},        {43, 7999, 10},      {43, 8000, 11},
        {43, 1'000'000, 11},   {NEW_CURVE, 199, 2}, {NEW_CURVE, 200, 3}, {NEW_CURVE, 4599, 10},
        {NEW_CURVE, 4600, 11}, {44, 4600, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.var) + ", experience " + std::to_string(c.exp));
        // Set before either query, as the same experience gives different levels: 200 is level 2
        // under variant 43 and level 3 on the newer curve.
        gameState->SetVar(c.var);
        // The profile still holds the previous case's experience here, so this form has to use its
        // argument; the form without one is checked after the profile is updated.
        EXPECT_EQ(BattlepassController::GetLevel(c.exp), c.level);
        gameState->SetExp(c.exp);
        EXPECT_EQ(BattlepassController::GetLevel(), c.level);
    }
}

TEST_F(ProgressionQueriesTest, RoomsAndMechanicsOpenAtTheLevelOfTheirFirstRow) {
    struct Case {
        int var;
        int exp;
        std::vector<BpRoomName> roomsOpen;
        std::vector<BpMechanic> mechanicsOpen;
    };
    using enum BpRoomName;
    using enum BpMechanic;
    // What is open adds up as the level rises: nothing closes again. Levels 4 and 6 open nothing
    // new, and 1999 against 2000 shows the last room waiting for level 7.
    const Case cases[] = {
        {43, 49, {}, {}},                                                                 // level 0
        {43, 50, {DepartmentA}, {}},                                                      // 1
        {43, 100, {DepartmentA}, {Vending, Switch}},                                      // 2
        {43, 200, {DepartmentA}, {Vending, Switch}},                                      // still 2 on the old curve
        {NEW_CURVE, 200, {DepartmentA, DepartmentB}, {Vending, Switch}},                  // 3 on the new one
        {43, 600, {DepartmentA, DepartmentB}, {Vending, Switch}},                         // 4
        {43, 900, {DepartmentA, DepartmentB, DepartmentC}, {Vending, Switch, Rabubas}},   // 5
        {43, 1999, {DepartmentA, DepartmentB, DepartmentC}, {Vending, Switch, Rabubas}},  // 6
        {43, 2000, {DepartmentA, DepartmentB, DepartmentC, ZurezorChallenge}, {Vending, Switch, Rabubas}},  // 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.var) + ", experience " + std::to_string(c.exp));
        gameState->SetVar(c.var);
        gameState->SetExp(c.exp);
        std::vector<BpRoomName> roomsOpen;
        // The lobby is left out because asking for it logs an error. The order here is also the
        // order of the expected lists, which are compared element by element.
        for (BpRoomName room : {DepartmentA, DepartmentB, DepartmentC, ZurezorChallenge}) {
            if (BattlepassController::IsRoomUnlocked(room)) roomsOpen.push_back(room);
        }
        std::vector<BpMechanic> mechanicsOpen;
        // Runs over the whole enumeration, so a mechanic added later and open at one of these
        // levels makes the comparison fail until the table names it.
        for (BpMechanic mechanic : Engine::EnumValues<BpMechanic>()) {
            if (BattlepassController::IsMechanicUnlocked(mechanic)) mechanicsOpen.push_back(mechanic);
        }
        EXPECT_EQ(roomsOpen, c.roomsOpen);
        EXPECT_EQ(mechanicsOpen, c.mechanicsOpen);
    }
}

TEST_F(ProgressionQueriesTest, TheLobbyIsNoRoomOfThePassAndAskingForItIsReported) {
    Testing::LogRecorder log;
    // Far beyond the last threshold of both curves, so the refusal below cannot come from a level
    // that is too low.
    gameState->SetExp(100'000);
    ExpectLogError("IsRoomUnlocked(Lobby)");
    EXPECT_FALSE(BattlepassController::IsRoomUnlocked(BpRoomName::Lobby));
    // An empty result would mean that no error mentioning the lobby was recorded.
    EXPECT_NE(log.Find(Engine::LogLevel::Error, "Lobby"), "");
}

// The strip is where characters, their skins and the mechanics are handed out: each once, a skin
// never before its character, and a row carries only the member its type names.
TEST_F(ProgressionQueriesTest, RewardStripGivesEachRewardOnceAndNoSkinBeforeItsCharacter) {
    using Attributes::CharactersAttributes;
    using Types::BpType;
    using Types::CharacterName;
    const auto list = Battlepass::BpItemList::GetList();
    // Each map keeps the level at which a reward is handed out. A custom skin is filed under its
    // character, because its row names the character and leaves Skin at zero.
    std::map<CharacterName, int> characterLevel, customSkinLevel;
    std::map<Types::Skin, int> skinLevel;
    std::map<BpMechanic, int> mechanicLevel;
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const Types::BpItem& row = list[i];
        if (i > 0) {
            // Equal levels are allowed, so one level can give several rewards.
            EXPECT_LE(list[i - 1].Level, row.Level);
        }
        EXPECT_GE(row.Level, 0);
        // Stays false for a row whose type matches no case, so such a row fails as well.
        bool fresh = false;
        switch (row.Type) {
            case BpType::Character:
                // emplace does not overwrite: for a repeated character it returns false and keeps
                // the level of the first row.
                fresh = characterLevel.emplace(row.Character, row.Level).second;
                EXPECT_EQ(row.Skin, Types::Skin{});
                EXPECT_EQ(row.Mechanic, BpMechanic{});
                break;
            case BpType::CustomSkin:
                fresh = customSkinLevel.emplace(row.Character, row.Level).second;
                EXPECT_EQ(row.Skin, Types::Skin{});
                EXPECT_EQ(row.Mechanic, BpMechanic{});
                break;
            case BpType::Skin:
                fresh = skinLevel.emplace(row.Skin, row.Level).second;
                // The zero value stands for an unset member, so a skin row has to leave its
                // character unset; the owner is looked up in SKIN_TO_CHARACTER further down.
                EXPECT_EQ(row.Character, CharacterName{});
                EXPECT_EQ(row.Mechanic, BpMechanic{});
                break;
            case BpType::Mechanic:
                fresh = mechanicLevel.emplace(row.Mechanic, row.Level).second;
                EXPECT_EQ(row.Character, CharacterName{});
                EXPECT_EQ(row.Skin, Types::Skin{});
                break;
        }
        EXPECT_TRUE(fresh) << "handed out twice";
    }

    // Only the keys matter here; the level stored with them is a filler.
    std::map<CharacterName, int> expectedCustom;
    for (const auto& [character, name] : CharactersAttributes::NAMES_MAP) {
        SCOPED_TRACE(std::string(Engine::ToString(character)));
        // Stops the test instead of going on, because the reads of characterLevel below use
        // operator[], which would add a missing character at level 0 and let the comparison pass.
        ASSERT_TRUE(characterLevel.count(character)) << "every playable character is on the strip";
        auto custom = CharactersAttributes::IS_CUSTOM_SKIN[character];
        // A single flag set among the character's skins is enough to expect a custom skin on the
        // strip.
        if (std::find(custom.begin(), custom.end(), true) != custom.end()) expectedCustom[character] = 0;
    }
    // Each named character was found above, so equal sizes mean the strip holds no further ones.
    EXPECT_EQ(characterLevel.size(), CharactersAttributes::NAMES_MAP.Size());
    for (const auto& [character, level] : customSkinLevel) {
        SCOPED_TRACE("custom skin of " + std::string(Engine::ToString(character)));
        ASSERT_TRUE(expectedCustom.count(character)) << "it has no slot for a custom picture";
        // The same level is allowed, so a character and its custom skin may come together.
        EXPECT_GE(level, characterLevel[character]);
    }
    // Each key was found among the expected ones, so equal sizes make the two sets the same. The
    // check on skins below is built the same way.
    EXPECT_EQ(customSkinLevel.size(), expectedCustom.size()) << "every character with a custom slot gets it";
    for (const auto& [skin, level] : skinLevel) {
        SCOPED_TRACE(std::string(Engine::ToString(skin)));
        ASSERT_TRUE(CharactersAttributes::SKIN_TO_CHARACTER.Contains(skin));
        EXPECT_GE(level, characterLevel[CharactersAttributes::SKIN_TO_CHARACTER[skin]]);
    }
    EXPECT_EQ(skinLevel.size(), CharactersAttributes::SKIN_TO_CHARACTER.Size()) << "every owned skin is on the strip";
    EXPECT_EQ(mechanicLevel.size(), Engine::EnumValues<BpMechanic>().size()) << "every mechanic is unlocked by a row";
}

// Each room of the pass once, opening at rising levels; any index past the end reads the last row.
TEST_F(ProgressionQueriesTest, RoomsPassHoldsEachRoomOnceAtRisingLevelsAndTheLastRowForAnyLaterIndex) {
    const auto& list = Battlepass::BpRoomList::GetList();
    std::vector<BpRoomName> rooms;
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        if (i > 0) {
            // Strictly rising, unlike the reward strip: two rooms may not open at one level.
            EXPECT_LT(list[i - 1].Level, list[i].Level);
        }
        EXPECT_FALSE(list[i].Name.empty());
        // Compares addresses, so GetItem must return the row inside the list itself and not a
        // copy.
        EXPECT_EQ(&Battlepass::BpRoomList::GetItem(static_cast<int>(i)), &list[i]);
        rooms.push_back(list[i].Room);
    }
    std::vector<BpRoomName> expected;
    for (BpRoomName room : Engine::EnumValues<BpRoomName>()) {
        if (room != BpRoomName::Lobby) expected.push_back(room);
    }
    // The table is ordered by level and the expected list by enumeration, so the order is evened
    // out first. A room listed twice survives the sort and still fails the comparison.
    std::sort(rooms.begin(), rooms.end());
    EXPECT_EQ(rooms, expected);
    // The first index past the end and one well beyond it, since a limit wrong by one would show
    // only at the first.
    for (int index : {static_cast<int>(list.size()), static_cast<int>(list.size()) + 5}) {
        EXPECT_EQ(&Battlepass::BpRoomList::GetItem(index), &list.back()) << index;
    }
}

TEST_F(ProgressionQueriesTest, ANegativeRoomsPassIndexIsReportedAndGivesTheFirstRow) {
    Testing::LogRecorder log;
    ExpectLogError("GetItem(-1)");
    // Clamped to the first row, the counterpart of the last row for an index that is too large.
    EXPECT_EQ(Battlepass::BpRoomList::GetItem(-1).Room, BpRoomName::DepartmentA);
    EXPECT_NE(log.Find(Engine::LogLevel::Error, "GetItem(-1)"), "");
}

TEST_F(ProgressionQueriesTest, CardQueriesCountTheStack) {
    struct Case {
        std::vector<Card> stack;
        // Starts at 10 with an empty stack and gains 10 for each NeuthPlus, so two of them give
        // 30.
        int oil;
        // Each MachineComplexityPlus adds 0.25, so three give 0.75.
        float complexity;
        int boxes, discs, altereds, hearts;
        // GetCardsCount of TV, TechPlus, CheckSpeed, AlteredAttackPlus, SpeedPlus, AlteredSpeedPlus.
        std::vector<int> counts;
        // HasCard of Blizzard, BeingSmall, AlteredsCoordination.
        std::vector<bool> has;
    };
    using enum Card;
    // Copies are counted wherever they lie: the two TV cards in the sixth stack have others
    // between them and still give 2. Mixed stacks also show that a query passes over cards that
    // are not its own.
    const Case cases[] = {
        {{}, 10, 0.0f, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}, {false, false, false}},
        {{NeuthPlus}, 20, 0.0f, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}, {false, false, false}},
        {{NeuthPlus, NeuthPlus, MachineComplexityPlus},
         30,
         0.25f,
         0,
         0,
         0,
         0,
         {0, 0, 0, 0, 0, 0},
         {false, false, false}},
        {{MachineComplexityPlus, MachineComplexityPlus, MachineComplexityPlus},
         10,
         0.75f,
         0,
         0,
         0,
         0,
         {0, 0, 0, 0, 0, 0},
         {false, false, false}},
        {{BoxPlus, DiscPlus, AlteredPlus, HeartPlus, BoxPlus, TV, Blizzard},
         10,
         0.0f,
         2,
         1,
         1,
         1,
         {1, 0, 0, 0, 0, 0},
         {true, false, false}},
        {{TV, NeuthPlus, Blizzard, TV}, 20, 0.0f, 0, 0, 0, 0, {2, 0, 0, 0, 0, 0}, {true, false, false}},
        {{TechPlus, CheckSpeed, TechPlus, AlteredAttackPlus, SpeedPlus, AlteredSpeedPlus, AlteredSpeedPlus, CheckSpeed},
         10,
         0.0f,
         0,
         0,
         0,
         0,
         {0, 2, 2, 1, 1, 2},
         {false, false, false}},
        {{BeingSmall, AlteredsCoordination, HeartPlus, HeartPlus},
         10,
         0.0f,
         0,
         0,
         0,
         2,
         {0, 0, 0, 0, 0, 0},
         {false, true, true}},
    };
    // The order must match the numbers in the expected lists, as the results are compared by
    // position; the same goes for the flags below.
    const Card counted[] = {TV, TechPlus, CheckSpeed, AlteredAttackPlus, SpeedPlus, AlteredSpeedPlus};
    const Card flagged[] = {Blizzard, BeingSmall, AlteredsCoordination};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("stack " + std::to_string(i));
        EXPECT_EQ(CardsModifiers::GetMachineOil(c.stack), c.oil);
        EXPECT_FLOAT_EQ(CardsModifiers::GetMachineComplexityModifier(c.stack), c.complexity);
        EXPECT_EQ(CardsModifiers::GetBoxesModifier(c.stack), c.boxes);
        EXPECT_EQ(CardsModifiers::GetDiscModifier(c.stack), c.discs);
        EXPECT_EQ(CardsModifiers::GetAlteredsModifier(c.stack), c.altereds);
        EXPECT_EQ(CardsModifiers::GetHeartsModifier(c.stack), c.hearts);
        std::vector<int> counts;
        for (Card card : counted) counts.push_back(CardsModifiers::GetCardsCount(c.stack, card));
        EXPECT_EQ(counts, c.counts);
        std::vector<bool> has;
        for (Card card : flagged) has.push_back(CardsModifiers::HasCard(c.stack, card));
        EXPECT_EQ(has, c.has);
    }
}

TEST_F(ProgressionQueriesTest, CompanionsToUnlockAreTheUnownedOnesInValueOrderAndUnlocksAreSaved) {
    // Nothing has been unlocked yet, so the whole list is to be had.
    EXPECT_THAT(Rabuba::RabubaController::GetToUnlockList(),
                ElementsAre(Companion::Orange, Companion::Blue, Companion::Green, Companion::Pink, Companion::Purple));

    // Taken from the middle of the list, so the next check also shows that the remaining ones keep
    // their order.
    Rabuba::RabubaController::SetRabubaUnlocked(Companion::Blue);
    Rabuba::RabubaController::SetRabubaUnlocked(Companion::Pink);
    EXPECT_THAT(Rabuba::RabubaController::GetToUnlockList(),
                ElementsAre(Companion::Orange, Companion::Green, Companion::Purple));

    // Saved at once: a new process on the same profile sees them.
    gameState = Restart();
    EXPECT_THAT(Rabuba::RabubaController::GetToUnlockList(),
                ElementsAre(Companion::Orange, Companion::Green, Companion::Purple));

    // The list is asked for once, before the first pass, so the loop works through the three still
    // missing. With Blue and Pink from before, that makes five and leaves nothing to unlock.
    for (Companion r : Rabuba::RabubaController::GetToUnlockList()) Rabuba::RabubaController::SetRabubaUnlocked(r);
    EXPECT_THAT(Rabuba::RabubaController::GetToUnlockList(), IsEmpty());
}
