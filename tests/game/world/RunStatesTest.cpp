// The ride's states as the world registers them on a manual state machine over the small fixture floor:
// a ride starts with six jobs one a frame (or, in a room without a floor, goes to that room's state and
// does nothing else), the next floor is rebuilt over three frames and played once it is ready, and the
// run clean-ups leave nothing of the floor, the elevator, the character or the placed items behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/render/Light.h"
#include "engine/ui/DocumentAsset.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/CoreServices.h"
#include "game/online/External/LogsController.h"
#include "game/world/Level/BpRoomController.h"
#include "game/world/Level/LightController.h"
#include "game/world/Level/RunStates.h"
#include "game/world/Pools/ItemsFactory.h"
#include "game/world/Pools/ItemsPool.h"
#include "tests/game/world/LevelTestSupport.h"
#include "tests/support/BusRecorder.h"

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
        RunStates::Register();
        External::CoreServices::Register();
        BuildRide();
    }

    void BuildRide() {
        Engine::Templates::Register(RunStates::ELEVATOR, [](GameObject&) {});
        Engine::Templates::Register("Item", [](GameObject&) {});
        logs = GameObject::Create("Logs")->AddComponent<External::LogsController>();

        // The two screens a ride shows.
        Engine::UI::Diagnostics diagnostics;
        auto asset = Engine::UI::DocumentAsset::Parse("<Document/>", "screen.xml", ".", diagnostics);
        GameObject* screens = GameObject::Create("Screens", nullptr, false);
        for (UIName ui : {UIName::Loading, UIName::Play}) {
            GameObject* go = GameObject::Create(std::string(Engine::ToString(ui)), &screens->transform());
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

    External::LogsController* logs = nullptr;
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

}  // namespace
