// The ride's states as the world registers them on a manual state machine over the small fixture floor:
// a ride starts with six jobs one a frame (or, in a room without a floor, goes to that room's state and
// does nothing else), the next floor is rebuilt over three frames and played once it is ready (or, when
// it never stands, the ride ends as lost oil), each state of a run shows its screen and does its part,
// the end of a ride goes through the leaderboard check to the statistics, and the run clean-ups leave
// nothing of the floor, the elevator, the character or the placed items behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/render/Light.h"
#include "engine/ui/DocumentAsset.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/CoreServices.h"
#include "game/online/External/LeaderboardController.h"
#include "game/online/External/LogsController.h"
#include "game/progression/Stats/StatsListener.h"
#include "game/world/Level/BpRoomController.h"
#include "game/world/Level/LightController.h"
#include "game/world/Level/RunStates.h"
#include "game/world/Pools/ItemsFactory.h"
#include "game/world/Pools/ItemsPool.h"
#include "tests/game/world/LevelTestSupport.h"
#include "tests/support/Analytics.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/LogRecorder.h"

using Core::CoreReducer;
using Engine::GameObject;
using Level::RunStates;
using Types::BpRoomName;
using Types::State;
using Types::UIName;

namespace {

class RunStatesTest : public Testing::FloorFixture {
protected:
    void SetUp() override {
        FloorFixture::SetUp();
        RegisterSubsystems();
        BuildRide();
    }

    // What the game registers at start-up; a reset of the engine forgets it.
    static void RegisterSubsystems() {
        RunStates::Register();
        External::CoreServices::Register();
    }

    void BuildRide() {
        Engine::Templates::Register(RunStates::ELEVATOR, [](GameObject&) {});
        Engine::Templates::Register("Item", [](GameObject&) {});
        logs = Testing::AddAnalytics(*GameObject::Create("Logs"));
        _logsRead = 0;

        GameObject::Create("Leaderboard")->AddComponent<External::LeaderboardController>();
        GameObject::Create("Stats")->AddComponent<Stats::StatsListener>();
        characters = GameObject::Create("Characters")->AddComponent<Registries::CharactersRegistry>();

        // Every screen, blank: what matters here is which one is shown.
        Engine::UI::Diagnostics diagnostics;
        auto asset = Engine::UI::DocumentAsset::Parse("<Document/>", "screen.xml", ".", diagnostics);
        GameObject* screens = GameObject::Create("Screens", nullptr, false);
        for (UIName ui : Engine::EnumNames<UIName>::Values()) {
            // Named apart from the floor's objects, which the tests count by name.
            GameObject* go = GameObject::Create(std::string(Engine::ToString(ui)) + " screen", &screens->transform());
            go->AddComponent<UI::UIComponent>()->UIName = ui;
            go->AddComponent<Engine::UI::UIDocument>()->SetAsset(asset);
        }
        screens->AddComponent<UI::UIController>();
        screens->SetActive(true);

        auto* light = GameObject::Create("Light")->AddComponent<Level::LightController>();
        light->LevelLight = GameObject::Create("Sun")->AddComponent<Engine::Light>(Engine::LightType::Directional);
        for (Types::Rooms theme : THEMES) {
            light->RoomsList.push_back(theme);
            light->ColorList.push_back(Engine::Color::White());
            light->EquatorColorList.push_back(Engine::Color::White());
        }
        GameObject* items = GameObject::Create("Items", nullptr, false);
        auto* factory = items->AddComponent<Pools::ItemsFactory>();
        factory->Items = {Types::Items::Alarm};
        factory->Templates = {"Item"};
        pool = items->AddComponent<Pools::ItemsPool>();
        pool->ItemsFactory = factory;
        items->SetActive(true);

        start = GameObject::Create("Player start");
        start->transform().SetPosition({0, 0, -0.7f});
        controller = MakeController([this](LevelController& c) { c.SpawnPoints = {start}; });
        GameObject* roomsObject = GameObject::Create("Rooms", nullptr, false);
        auto* rooms = roomsObject->AddComponent<Level::BpRoomController>();
        rooms->BpRoomWithController = {BpRoomName::DepartmentA};
        rooms->LevelControllers = {controller};
        rooms->BpRoomWithState = {BpRoomName::ZurezorChallenge};
        rooms->States = {State::ZurezorChallengeInit};
        roomsObject->SetActive(true);

        GameObject* go = GameObject::Create("CoreReducer", nullptr, false);
        reducer = go->AddComponent<Core::CoreReducer>();
        reducer->IsManual = true;
        reducer->SceneObjects[RunStates::BP_ROOM_CONTROLLER] = roomsObject;
        vending = GameObject::Create("Vending display", nullptr, false);
        reducer->SceneObjects[RunStates::VENDING_SCENE] = vending;
        go->SetActive(true);
        Frames();  // the machine starts and fills its actions
    }

    static void Request(State state) { Core::EventEmitter::EmitStateChange(state); }
    static std::string ShownName() {
        UI::UIController* screens = UI::UIController::Current();
        return screens && screens->Shown() ? std::string(Engine::ToString(screens->Shown()->UIName)) : "none";
    }
    int Logged(const std::string& name) const {
        int count = 0;
        for (const auto& e : logs->Events()) count += e.name == name;
        return count;
    }
    GameObject* Elevator() const { return reducer->Part(RunStates::ELEVATOR); }

    // A ride started in DepartmentA and played on its ready floor.
    void Ride() {
        game->BpRoom = BpRoomName::DepartmentA;
        Request(State::BpSpInit);
        ASSERT_TRUE(FramesUntil([this] { return game->state == State::Play && controller->IsInit(); }));
    }
    template <class Condition>
    static bool FramesUntil(Condition done, int limit = 60) {
        for (int i = 0; i < limit && !done(); ++i) Frames();
        return done();
    }

    // Analytics events logged since the last call, in order.
    std::vector<std::string> NewLogs() {
        std::vector<std::string> names;
        for (size_t i = _logsRead; i < logs->Events().size(); ++i) names.push_back(logs->Events()[i].name);
        _logsRead = logs->Events().size();
        return names;
    }

    External::LogsController* logs = nullptr;
    Registries::CharactersRegistry* characters = nullptr;
    GameObject* vending = nullptr;
    size_t _logsRead = 0;
    Pools::ItemsPool* pool = nullptr;
    GameObject* start = nullptr;
    LevelController* controller = nullptr;
    Core::CoreReducer* reducer = nullptr;
};

TEST_F(RunStatesTest, ARideStartsWithSixJobsOneAFrame) {
    game->BpRoom = BpRoomName::DepartmentA;
    game->RoomIndex = 4;
    game->SetSpSessionsCount(2);
    Request(State::BpSpInit);
    EXPECT_EQ(Logged("sp_enter"), 1) << "at once";
    EXPECT_EQ(Common::Jobs::Pending(), 6u);

    // After each frame: the screen, the floor reached, the sessions, the elevator, the floor started,
    // the character, the state.
    const auto snapshot = [&] {
        return ShownName() + " floor " + std::to_string(game->RoomIndex) + " sessions " +
               std::to_string(game->SpSessionsCount()) + (Elevator() ? " elevator" : "") +
               (controller->State->GetTimeout() > 0 ? " floor" : "") + (controller->Character() ? " character" : "") +
               " " + std::string(Engine::ToString(game->state));
    };
    std::vector<std::string> frames;
    for (int i = 0; i < 6; ++i) {
        Frames();
        frames.push_back(snapshot());
    }
    EXPECT_EQ(frames, (std::vector<std::string>{
                          "Loading floor 4 sessions 2 BpSpInit",
                          "Loading floor 0 sessions 3 BpSpInit",
                          "Loading floor 0 sessions 3 elevator BpSpInit",
                          "Loading floor 0 sessions 3 elevator floor BpSpInit",
                          "Loading floor 0 sessions 3 elevator floor character BpSpInit",
                          "Play floor 0 sessions 3 elevator floor character Play",
                      }));
    EXPECT_EQ(controller->Character()->transform().position(), start->transform().position());
    EXPECT_EQ(Level::LevelController::Current(), controller);
    // The floor's own jobs were queued behind the ride's and build it while the ride plays.
    int more = 0;
    for (; more < 20 && !controller->IsInit(); ++more) Frames();
    EXPECT_TRUE(controller->IsInit());
    EXPECT_GT(game->TotalMachines, 0);
    EXPECT_NEAR(Common::Timestamp::MarkEnd("room"), (6 + more) * FRAME, 0.001) << "the ride timer starts with the ride";
}

TEST_F(RunStatesTest, ARoomWithoutAFloorGoesToItsStateAndStartsNothing) {
    game->BpRoom = BpRoomName::ZurezorChallenge;
    game->SetSpSessionsCount(2);
    game->RoomIndex = 4;
    // The challenge's own state goes on to load its scene, which these floor tests do not build.
    ExpectLogError("no scene named 'BallLevel'");
    Request(State::BpSpInit);
    EXPECT_EQ(game->state, State::ZurezorChallengeInit);
    EXPECT_EQ(game->prevState, State::BpSpInit);
    EXPECT_EQ(Common::Jobs::Pending(), 0u);
    Frames(3);
    EXPECT_EQ(Logged("sp_enter"), 0);
    EXPECT_EQ(game->SpSessionsCount(), 2) << "no session counted";
    EXPECT_EQ(game->RoomIndex, 4) << "the run is not reset";
    EXPECT_EQ(Elevator(), nullptr);
    EXPECT_TRUE(Traced("floor_start").empty());
}

TEST_F(RunStatesTest, TheNextFloorIsRebuiltOverThreeFramesAndPlayedOnceReady) {
    Ride();
    ASSERT_FALSE(Traced("floor_start").empty());
    game->IsLightOn = false;
    game->TotalMachines = 3;
    Testing::BusRecorder bus(Core::EventEmitter::OnFloorChanged, Core::EventEmitter::OnLightToggle,
                             Core::EventEmitter::OnDoorOpen, Core::EventEmitter::OnStateChange);
    Request(State::NextRoom);
    EXPECT_EQ(game->RoomIndex, 1);
    EXPECT_EQ(game->TotalMachines, 0) << "the floor's run state is reset at once";

    const auto events = [&] {
        std::vector<std::string> texts = bus.Texts();
        bus.Clear();
        return texts;
    };
    EXPECT_EQ(events(), (std::vector<std::string>{"OnStateChange(NextRoom)"}));
    Frames();
    EXPECT_EQ(events(), (std::vector<std::string>{"OnFloorChanged()"}));
    EXPECT_EQ(Traced("cleanup").size(), 1u);
    EXPECT_FALSE(controller->IsInit());
    Frames();
    EXPECT_EQ(events(), (std::vector<std::string>{"OnLightToggle()"}));
    EXPECT_TRUE(game->IsLightOn);
    Frames();
    EXPECT_EQ(Traced("floor_start").size(), 1u) << "started now; its first job runs next frame";
    // The door opens and play resumes only once the new floor is ready: the wait sees it in the frame
    // after the floor's last job.
    while (!controller->IsInit()) {
        Frames();
        EXPECT_EQ(events(), std::vector<std::string>{});
        ASSERT_LT(Traced("job").size(), 40u) << "the floor never became ready";
    }
    EXPECT_EQ(Traced("floor_start").size(), 2u);
    Frames();
    EXPECT_EQ(events(), (std::vector<std::string>{"OnDoorOpen()", "OnStateChange(Play)"}));
    EXPECT_EQ(game->state, State::Play);
    EXPECT_EQ(FieldOf(Traced("floor_start").back(), "floor"), "2");
}

TEST_F(RunStatesTest, TheRunCleanUpsLeaveNothingBehindAndFindNothingTheSecondTime) {
    struct Case {
        const char* name;
        bool whole;
    };
    for (const Case c : {Case{"CleanupPartial", false}, Case{"Cleanup", true}}) {
        SCOPED_TRACE(c.name);
        Rebuild();
        RegisterSubsystems();
        BuildRide();
        // A generator the scene hands the state machine, with rooms of its own.
        Generator* extra = MakeGenerator("Extra");
        reducer->SceneObjects[RunStates::FLOOR_GENERATOR] = &extra->gameObject();
        extra->Generate(2);
        ASSERT_FALSE(extra->Rooms().empty());

        Ride();
        ASSERT_NE(pool->Get(Types::Items::Alarm), nullptr);
        game->IsLightOn = false;
        ASSERT_GT(Count("Machine"), 0);
        for (int pass = 0; pass < 2; ++pass) {
            if (c.whole) {
                RunStates::Cleanup(*reducer);
            } else {
                RunStates::CleanupPartial(*reducer);
            }
            Frames();
            EXPECT_TRUE(extra->Rooms().empty());
            EXPECT_TRUE(generators[static_cast<size_t>(controller->GetGenerator())]->Rooms().empty());
            EXPECT_EQ(Count("Machine"), 0);
            EXPECT_FALSE(controller->IsInit());
            EXPECT_TRUE(game->IsLightOn);
            EXPECT_TRUE(pool->Live(Types::Items::Alarm).empty());
            EXPECT_EQ(Elevator() != nullptr, !c.whole);
            EXPECT_EQ(Count("Character"), c.whole ? 0 : 1);
        }
        EXPECT_EQ(Traced("cleanup").size(), 1u) << "the second pass found no floor";
    }
}

// Each state of a run entered from where the game comes from: the screen it shows, what it logs, what
// it raises, and what it leaves in GameState and the scene.
TEST_F(RunStatesTest, EachRunStateShowsItsScreenAndDoesItsPart) {
    struct Case {
        State from, to;
        const char* screen;
        std::vector<std::string> logged;
        std::vector<std::string> raised;
        State endsIn;
        std::function<void()> before;
        std::function<void()> after;
    };
    GameObject* player = nullptr;
    const auto none = [] {};
    const std::vector<Case> cases = {
        {State::Machine, State::Play, "Play", {}, {}, State::Play, none, none},
        {State::Play, State::Machine, "Machine", {}, {}, State::Machine, none, none},
        {State::Play,
         State::Death,
         "Death",
         {"death"},
         {},
         State::Death,
         [&] { game->RespawnPrice = 1; },
         [&] {
             EXPECT_EQ(game->RespawnPrice, 2);
             EXPECT_EQ(game->CurrentRespawnPrice, 2);
         }},
        {State::Store,
         State::Death,
         "Death",
         {"death"},
         {},
         State::Death,
         [&] {
             game->RespawnPrice = 2;
             game->CurrentRespawnPrice = 2;
         },
         [&] { EXPECT_EQ(game->RespawnPrice, 2) << "back from the shop the price stays"; }},
        {State::Death,
         State::Revive,
         "Play",
         {},
         {},
         State::Play,
         [&] {
             player = GameObject::Create("Player", nullptr, false);
             characters->Characters.emplace_back(player);
         },
         [&] {
             EXPECT_TRUE(player->activeSelf()) << "the character killed comes back";
             EXPECT_EQ(game->prevState, State::Revive);
         }},
        {State::Play, State::Win, "Win", {"win"}, {}, State::Win, none, none},
        {State::Play,
         State::Vending,
         "Vending",
         {"vending"},
         {},
         State::Vending,
         [&] { game->PreviewItem = Types::Items::Banana; },
         [&] {
             EXPECT_EQ(game->PreviewItem, Types::Items::Beans);
             EXPECT_TRUE(vending->activeSelf());
         }},
        {State::Vending,
         State::Play,
         "Play",
         {},
         {},
         State::Play,
         [&] { vending->SetActive(true); },
         [&] { EXPECT_FALSE(vending->activeSelf()) << "the display goes with the vending screen"; }},
        {State::Play, State::Cards, "Cards", {}, {"OnRemoveOneTimeCards()", "OnCardsDraw()"}, State::Cards, none, none},
        {State::Store, State::Cards, "Cards", {}, {}, State::Cards, none, none},
        {State::Play, State::SaveOil, "SaveOil", {"save_oil"}, {}, State::SaveOil, none, none},
        {State::Play, State::LoseOil, "LoseOil", {"lose_oil"}, {}, State::LoseOil, none, none},
        {State::Play,
         State::ScoreboardInit,
         "Machine",
         {},
         {},
         State::ScoreboardInit,
         [] { CoreReducer::Render(UIName::Machine); },
         [] { EXPECT_EQ(Common::Jobs::Pending(), 2u); }},
        {State::Stats, State::Scoreboard, "Scoreboard", {}, {}, State::Scoreboard, none, none},
        {State::Stats, State::ScoreboardAuth, "ScoreboardAuth", {}, {}, State::ScoreboardAuth, none, none},
        {State::ScoreboardAuth,
         State::ScoreboardSubmit,
         "ScoreboardSubmit",
         {},
         {},
         State::ScoreboardSubmit,
         none,
         none},
        // The first run's experience reaches level 1.
        {State::ScoreboardInit,
         State::Stats,
         "Stats",
         {"level_gain"},
         {"OnSound(Flute)"},
         State::Stats,
         [&] { game->RoomIndex = 2; },
         [&] { EXPECT_EQ(game->Stats[Types::Stats::Floors], 3) << "the run's statistics are flushed"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::ToString(c.from)) + " -> " + std::string(Engine::ToString(c.to)));
        game->state = c.from;
        CoreReducer::Render(UIName::Loading);
        c.before();
        NewLogs();
        Testing::BusRecorder bus(Core::EventEmitter::OnRemoveOneTimeCards, Core::EventEmitter::OnCardsDraw,
                                 Core::EventEmitter::OnSound, Core::EventEmitter::OnScoreSubmitStateChange);
        Request(c.to);
        EXPECT_EQ(ShownName(), c.screen);
        EXPECT_EQ(NewLogs(), c.logged);
        EXPECT_EQ(bus.Texts(), c.raised);
        EXPECT_EQ(game->state, c.endsIn);
        c.after();
        Common::Jobs::ClearForTests();
    }
}

TEST_F(RunStatesTest, ReviveWithoutACharacterGoesBackToPlay) {
    game->state = State::Death;
    Testing::LogRecorder log;
    Request(State::Revive);
    EXPECT_EQ(game->state, State::Play);
    EXPECT_EQ(ShownName(), "Play");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Revive: no character"), std::string::npos) << log.Lines()[0];
}

// Banking, the leaderboard check and the statistics: the check shows Loading, asks the board and
// goes on to Stats with its answer; the floor was cleaned up once, at banking.
TEST_F(RunStatesTest, ABankedRideGoesThroughTheLeaderboardCheckToTheStatistics) {
    Ride();
    game->RoomIndex = 1;
    game->HasScoreboard = true;
    Testing::LogRecorder log;
    Request(State::SaveOil);
    Frames();
    EXPECT_EQ(Elevator(), nullptr);
    EXPECT_EQ(Count("Character"), 0);
    Common::Timestamp::MarkStart("room");
    Frames(5);  // 0.1 s of the ride's timer
    Request(State::ScoreboardInit);
    const std::vector<std::string> info = log.Lines(Engine::LogLevel::Info);
    EXPECT_NE(std::find(info.begin(), info.end(), "TIMER room 0.10"), info.end());
    Frames();
    EXPECT_EQ(ShownName(), "Loading");
    EXPECT_EQ(game->state, State::ScoreboardInit);
    ASSERT_TRUE(FramesUntil([this] { return game->state == State::Stats; }, 4));
    EXPECT_FALSE(game->HasScoreboard) << "no board could be had";
    EXPECT_EQ(ShownName(), "Stats");
    EXPECT_EQ(game->Stats[Types::Stats::Floors], 2);
    EXPECT_EQ(Traced("cleanup").size(), 1u) << "the statistics found the floor gone already";
    EXPECT_EQ(Count("Machine"), 0);
    EXPECT_TRUE(log.Lines().empty());

    // The development key after the ride: nothing to move on from, and the statistics stay.
    Request(State::NextRoom);
    Frames(4);
    EXPECT_EQ(game->state, State::Stats);
    EXPECT_EQ(game->RoomIndex, 1);
    EXPECT_EQ(Traced("floor_start").size(), 1u) << "no floor was started";
}

TEST_F(RunStatesTest, AFailedUploadCanBeTriedAgain) {
    game->RoomIndex = 3;
    game->ScoreboardName = "Quiet Heron";
    const int exp = game->Exp();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        game->state = State::ScoreboardAuth;
        Testing::BusRecorder bus(Core::EventEmitter::OnScoreSubmitStateChange, Core::EventEmitter::OnStateChange);
        NewLogs();
        Request(State::ScoreboardSubmit);
        EXPECT_EQ(ShownName(), "ScoreboardSubmit");
        Frames();
        EXPECT_EQ(bus.Texts(),
                  (std::vector<std::string>{"OnStateChange(ScoreboardSubmit)", "OnScoreSubmitStateChange(Fail)"}));
        // The outcome stays on screen for a second before the statistics.
        Frames(static_cast<int>(0.98 / FRAME));
        EXPECT_EQ(game->state, State::ScoreboardSubmit);
        ASSERT_TRUE(FramesUntil([this] { return game->state == State::Stats; }, 3));
        EXPECT_EQ(NewLogs(), std::vector<std::string>{"score_submit_fail"});
        EXPECT_FALSE(game->HasSubmit) << "the statistics offer the upload again";
        EXPECT_EQ(game->Exp(), exp) << "the way back from the upload grants no experience";
    }
}

TEST_F(RunStatesTest, TheDevelopmentKeyOutsideARideLeavesTheRunAsItIs) {
    game->RoomIndex = 2;
    game->TotalMachines = 4;
    game->state = State::Lobby;
    Request(State::NextRoom);
    EXPECT_EQ(game->state, State::Lobby);
    Frames(4);
    EXPECT_EQ(game->state, State::Lobby);
    EXPECT_EQ(game->RoomIndex, 2);
    EXPECT_EQ(game->TotalMachines, 4);
    EXPECT_TRUE(Traced("floor_start").empty());
}

// A floor whose build never ends (its jobs never run) holds the ride ten seconds at most: then the error
// is logged and the ride ends as lost oil, its clean-up taking the floor away.
TEST_F(RunStatesTest, ANextFloorThatNeverStandsEndsTheRideAsLostOil) {
    Ride();
    game->UnsafeOil = 40;
    Request(State::NextRoom);
    Frames(4);
    ASSERT_EQ(Traced("floor_start").size(), 2u);
    auto* jobs = runner->gameObject().GetComponent<Common::Jobs>();
    jobs->SetEnabled(false);
    const int limit = static_cast<int>(RunStates::FLOOR_WAIT_LIMIT / FRAME);
    Frames(limit - 2);
    EXPECT_EQ(game->state, State::NextRoom) << "still waiting";
    ExpectLogError("NextRoom: floor 2 was not ready after 10 s");
    ASSERT_TRUE(FramesUntil([this] { return game->state == State::LoseOil; }, 4));
    EXPECT_EQ(ShownName(), "LoseOil");
    EXPECT_EQ(game->AnimationUnsafeOil, 40) << "the lost-oil screen counts what was lost";
    jobs->SetEnabled(true);
    Frames();
    EXPECT_EQ(Elevator(), nullptr);
    EXPECT_EQ(Count("Character"), 0);
    EXPECT_FALSE(controller->IsInit());
}

}  // namespace
