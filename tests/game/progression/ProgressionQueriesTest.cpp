// The progression queries the core, floors and characters ask: battle-pass levels and unlocks,
// the reward and rooms-pass tables, the card stack, companions to unlock and the run statistics.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/progression/Battlepass/BpItemList.h"
#include "game/progression/Battlepass/BpRoomList.h"
#include "game/progression/Cards/CardsModifiers.h"
#include "game/progression/Rabuba/RabubaController.h"
#include "game/progression/Stats/StatsListener.h"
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

constexpr int NEW_CURVE = 1002;

class ProgressionQueriesTest : public Testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        gameState = MakeGameState();
    }

    GameState* gameState = nullptr;
};

}  // namespace

TEST_F(ProgressionQueriesTest, LevelIsTheLastThresholdReachedOnTheCurveInForce) {
    struct Case {
        int var;
        int exp;
        int level;
    };
    const Case cases[] = {
        {43, -10, 0},       {43, 0, 0},          {43, 49, 0},         {43, 50, 1},
        {43, 299, 2},       {43, 300, 3},        {43, 7999, 10},      {43, 8000, 11},
        {43, 1'000'000, 11}, {NEW_CURVE, 199, 2}, {NEW_CURVE, 200, 3}, {NEW_CURVE, 4599, 10},
        {NEW_CURVE, 4600, 11}, {44, 4600, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.var) + ", experience " + std::to_string(c.exp));
        gameState->SetVar(c.var);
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
    const Case cases[] = {
        {43, 49, {}, {}},                                                      // level 0
        {43, 50, {DepartmentA}, {}},                                           // 1
        {43, 100, {DepartmentA}, {Vending, Switch}},                           // 2
        {43, 200, {DepartmentA}, {Vending, Switch}},                           // still 2 on the old curve
        {NEW_CURVE, 200, {DepartmentA, DepartmentB}, {Vending, Switch}},       // 3 on the new one
        {43, 600, {DepartmentA, DepartmentB}, {Vending, Switch}},              // 4
        {43, 900, {DepartmentA, DepartmentB, DepartmentC}, {Vending, Switch, Rabubas}},  // 5
        {43, 1999, {DepartmentA, DepartmentB, DepartmentC}, {Vending, Switch, Rabubas}},  // 6
        {43, 2000, {DepartmentA, DepartmentB, DepartmentC, ZurezorChallenge}, {Vending, Switch, Rabubas}},  // 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.var) + ", experience " + std::to_string(c.exp));
        gameState->SetVar(c.var);
        gameState->SetExp(c.exp);
        std::vector<BpRoomName> roomsOpen;
        for (BpRoomName room : {DepartmentA, DepartmentB, DepartmentC, ZurezorChallenge}) {
            if (BattlepassController::IsRoomUnlocked(room)) roomsOpen.push_back(room);
        }
        std::vector<BpMechanic> mechanicsOpen;
        for (BpMechanic mechanic : Engine::EnumValues<BpMechanic>()) {
            if (BattlepassController::IsMechanicUnlocked(mechanic)) mechanicsOpen.push_back(mechanic);
        }
        EXPECT_EQ(roomsOpen, c.roomsOpen);
        EXPECT_EQ(mechanicsOpen, c.mechanicsOpen);
    }
}

TEST_F(ProgressionQueriesTest, TheLobbyIsNoRoomOfThePassAndAskingForItIsReported) {
    Testing::LogRecorder log;
    gameState->SetExp(100'000);
    ExpectLogError("IsRoomUnlocked(Lobby)");
    EXPECT_FALSE(BattlepassController::IsRoomUnlocked(BpRoomName::Lobby));
    EXPECT_NE(log.Find(Engine::LogLevel::Error, "Lobby"), "");
}

TEST_F(ProgressionQueriesTest, RewardStripRisesLevelByLevelWithEachRewardInItsSlot) {
    const auto list = Battlepass::BpItemList::GetList();
    ASSERT_EQ(list.size(), 25u);
    for (size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1].Level, list[i].Level) << "row " << i;
    using namespace Battlepass;
    struct Case {
        size_t row;
        Types::BpItem item;
    };
    const Case cases[] = {
        {0, BpRows::Character(0, Types::CharacterName::Rollie)},
        {3, BpRows::Mechanic(2, BpMechanic::Switch)},
        {5, BpRows::CustomSkin(3, Types::CharacterName::Rollie)},
        {9, BpRows::Skin(4, Types::Skin::ElephantGeorge)},
        {10, BpRows::Character(4, Types::CharacterName::Ballie)},
        {17, BpRows::Skin(7, Types::Skin::GlitterBallie)},
        {23, BpRows::Character(9, Types::CharacterName::Roro)},
        {24, BpRows::Character(10, Types::CharacterName::Celestia)},
    };
    for (const Case& c : cases) EXPECT_EQ(list[c.row], c.item) << "row " << c.row;
    // A row holds only the member its type names.
    EXPECT_EQ(list[9].Character, Types::CharacterName{});
    EXPECT_EQ(list[5].Skin, Types::Skin{});
}

TEST_F(ProgressionQueriesTest, RoomsPassRowsAndTheLastRowForAnyLaterIndex) {
    struct Case {
        int index;
        int level;
        BpRoomName room;
        const char* name;
    };
    const Case cases[] = {
        {0, 1, BpRoomName::DepartmentA, "Department A"},
        {1, 3, BpRoomName::DepartmentB, "Department B"},
        {2, 5, BpRoomName::DepartmentC, "Department C"},
        {3, 7, BpRoomName::ZurezorChallenge, "Zurezor Challenge"},
        {9, 7, BpRoomName::ZurezorChallenge, "Zurezor Challenge"},
    };
    EXPECT_EQ(Battlepass::BpRoomList::GetList().size(), 4u);
    for (const Case& c : cases) {
        EXPECT_EQ(Battlepass::BpRoomList::GetItem(c.index), (Types::BpRoom{c.level, c.room, c.name})) << c.index;
    }
}

TEST_F(ProgressionQueriesTest, ANegativeRoomsPassIndexIsReportedAndGivesTheFirstRow) {
    Testing::LogRecorder log;
    ExpectLogError("GetItem(-1)");
    EXPECT_EQ(Battlepass::BpRoomList::GetItem(-1).Room, BpRoomName::DepartmentA);
    EXPECT_NE(log.Find(Engine::LogLevel::Error, "GetItem(-1)"), "");
}

TEST_F(ProgressionQueriesTest, CardQueriesCountTheStack) {
    struct Case {
        std::vector<Card> stack;
        int oil;
        float complexity;
        int boxes, discs, altereds, hearts, tv;
        bool blizzard;
    };
    using enum Card;
    const Case cases[] = {
        {{}, 10, 0.0f, 0, 0, 0, 0, 0, false},
        {{NeuthPlus}, 20, 0.0f, 0, 0, 0, 0, 0, false},
        {{NeuthPlus, NeuthPlus, MachineComplexityPlus}, 30, 0.25f, 0, 0, 0, 0, 0, false},
        {{MachineComplexityPlus, MachineComplexityPlus, MachineComplexityPlus}, 10, 0.75f, 0, 0, 0, 0, 0, false},
        {{BoxPlus, DiscPlus, AlteredPlus, HeartPlus, BoxPlus, TV, Blizzard}, 10, 0.0f, 2, 1, 1, 1, 1, true},
        {{TV, NeuthPlus, Blizzard, TV}, 20, 0.0f, 0, 0, 0, 0, 2, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("stack " + std::to_string(i));
        EXPECT_EQ(CardsModifiers::GetMachineOil(c.stack), c.oil);
        EXPECT_FLOAT_EQ(CardsModifiers::GetMachineComplexityModifier(c.stack), c.complexity);
        EXPECT_EQ(CardsModifiers::GetBoxesModifier(c.stack), c.boxes);
        EXPECT_EQ(CardsModifiers::GetDiscModifier(c.stack), c.discs);
        EXPECT_EQ(CardsModifiers::GetAlteredsModifier(c.stack), c.altereds);
        EXPECT_EQ(CardsModifiers::GetHeartsModifier(c.stack), c.hearts);
        EXPECT_EQ(CardsModifiers::GetCardsCount(c.stack, TV), c.tv);
        EXPECT_EQ(CardsModifiers::HasCard(c.stack, Blizzard), c.blizzard);
        EXPECT_FALSE(CardsModifiers::HasCard(c.stack, BeingSmall));
    }
}

TEST_F(ProgressionQueriesTest, CompanionsToUnlockAreTheUnownedOnesInValueOrderAndUnlocksAreSaved) {
    EXPECT_THAT(Rabuba::RabubaController::GetToUnlockList(),
                ElementsAre(Companion::Orange, Companion::Blue, Companion::Green, Companion::Pink, Companion::Purple));

    Rabuba::RabubaController::SetRabubaUnlocked(Companion::Blue);
    Rabuba::RabubaController::SetRabubaUnlocked(Companion::Pink);
    EXPECT_THAT(Rabuba::RabubaController::GetToUnlockList(),
                ElementsAre(Companion::Orange, Companion::Green, Companion::Purple));

    // Saved at once: a new process on the same profile sees them.
    gameState = Restart();
    EXPECT_THAT(Rabuba::RabubaController::GetToUnlockList(),
                ElementsAre(Companion::Orange, Companion::Green, Companion::Purple));

    for (Companion r : Rabuba::RabubaController::GetToUnlockList()) Rabuba::RabubaController::SetRabubaUnlocked(r);
    EXPECT_THAT(Rabuba::RabubaController::GetToUnlockList(), IsEmpty());
}

TEST_F(ProgressionQueriesTest, FlushWritesThePlayTimeOfTheRecordedStatesTheFloorAndTheOil) {
    auto* stats = GameObject::Create("Stats")->AddComponent<Stats::StatsListener>();
    ASSERT_EQ(Stats::StatsListener::Current(), stats);
    const float step = Engine::Time::fixedDeltaTime();
    auto play = [&](Types::State state, float seconds) {
        gameState->state = state;
        Step(static_cast<int>(seconds / step + 0.5f), step);
    };
    play(Types::State::Play, 60.0f);
    play(Types::State::Death, 30.0f);  // menus and end-of-run screens do not count
    play(Types::State::Machine, 5.0f);
    play(Types::State::Win, 30.0f);
    play(Types::State::TutorialV3, 0.9f);
    play(Types::State::Menu, 30.0f);
    gameState->RoomIndex = 0;
    gameState->UnsafeOil = 140;
    stats->Flush();
    EXPECT_EQ(gameState->Stats[Types::Stats::Playtime], 65);  // 65.9 s, truncated
    EXPECT_EQ(gameState->Stats[Types::Stats::Floors], 1);
    EXPECT_EQ(gameState->Stats[Types::Stats::NeuthCollected], 140);

    // The count starts again after a flush.
    gameState->RoomIndex = 2;
    stats->Flush();
    EXPECT_EQ(gameState->Stats[Types::Stats::Playtime], 0);
    EXPECT_EQ(gameState->Stats[Types::Stats::Floors], 3);
}

TEST_F(ProgressionQueriesTest, OneStatisticsRecorderServesTheWholeProcess) {
    Engine::SceneManager::Register("Next", [] {});
    auto* first = GameObject::Create("Stats")->AddComponent<Stats::StatsListener>();
    Engine::SceneManager::LoadScene("Next");
    Step();
    ASSERT_EQ(Stats::StatsListener::Current(), first);
    Engine::Ref<GameObject> copy = GameObject::Create("Copy");
    copy->AddComponent<Stats::StatsListener>();
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(Stats::StatsListener::Current(), first);
}
