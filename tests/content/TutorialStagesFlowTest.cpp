// The tutorial stages where a new player meets them: the menu's Go, the lobby's run elevator (where
// the guide figure points until then), the first machine finished on the floor and the first ride
// banked at the return exit, which ends the tutorial: the next hand of cards is drawn from the whole
// deck and the figure is gone from the next lobby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/progression/Tutorial/HintMan.h"
#include "game/progression/Tutorial/TutorialController.h"
#include "game/world/Level/ReturnTrigger.h"
#include "game/world/Lobby/ElEnterTrigger.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/GameHarness.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Types::State;

namespace {

class TutorialStagesFlowTest : public Testing::GameHarness {
protected:
    template <class T>
    static T* Find() {
        return Engine::World::Current().FindObjectOfType<T>();
    }
    static std::string Stages() {
        std::string names;
        for (const auto& [name, done] : Game().TutorialStages) names += (names.empty() ? "" : ",") + name;
        return names;
    }
};

TEST_F(TutorialStagesFlowTest, TheStagesAreFinishedAlongTheFirstRideAndTheBankingEndsTheTutorial) {
    Boot();
    ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
    ASSERT_TRUE(Tap("Go"));
    ASSERT_TRUE(FramesUntil([] { return State() == State::Lobby; }));
    EXPECT_EQ(Stages(), "MenuGoButton");
    auto* figure = Find<Tutorial::HintMan>();
    ASSERT_NE(figure, nullptr) << "the guide figure waits in the lobby while the tutorial is on";
    ASSERT_TRUE(figure->Target.IsAlive()) << "pointing at the run elevator";
    EXPECT_EQ(figure->Target->name(), "RunElevator");

    GameObject* player = StandIn();
    MoveTo(*player, Find<Lobby::ElEnterTrigger>()->transform().position());
    EXPECT_EQ(Tutorial::TutorialController::GetCurrentStage(), Tutorial::TutorialStage::GoToMachine);

    Request(State::BpSpInit);
    ASSERT_TRUE(FramesUntil([] { return State() == State::Play; }));
    figure = Find<Tutorial::HintMan>();
    ASSERT_NE(figure, nullptr) << "and rides along on the floor";
    ASSERT_TRUE(FramesUntil([figure] { return figure->Target.IsAlive(); }, 60));
    EXPECT_EQ(figure->Target->name(), "Machine");

    Game().TotalMachines = 1;
    Game().FinishedMachines = 1;
    EventEmitter::EmitMachineFinish();
    EXPECT_EQ(Tutorial::TutorialController::GetCurrentStage(), Tutorial::TutorialStage::FinishFloor);
    EXPECT_EQ(figure->Target->name(), "ReturnTrigger") << "then at the way home";
    EXPECT_TRUE(Tutorial::TutorialController::IsTutorialEnabled());

    Testing::BusRecorder bus(EventEmitter::OnStateChange);
    GameObject* walker = StandIn();
    MoveTo(*walker, Find<Level::ReturnTrigger>()->transform().position());
    EXPECT_FALSE(Tutorial::TutorialController::IsTutorialEnabled()) << "the first ride banked ends it";
    EXPECT_TRUE(Game().TutorialPassed());
    EXPECT_EQ(Stages(), "FinishFloor,GoToMachine,MenuGoButton,SpLobbyEnter");

    // The next lobby has no figure; the figure of the ride goes with the ride.
    Request(State::LobbyInit);
    ASSERT_TRUE(FramesUntil([] { return State() == State::Lobby; }));
    Frames(2);
    EXPECT_EQ(Find<Tutorial::HintMan>(), nullptr);
}

}  // namespace
