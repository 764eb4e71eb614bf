// The tutorial stages: the current stage for each set of finished ones, a stage recorded and logged
// once, the returning-user rule, the volumes and the machine listener that finish stages (the final
// one ending the tutorial), the stage-bound objects, the target announcements and the guide figure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/progression/Tutorial/HintMan.h"
#include "game/progression/Tutorial/TutorialController.h"
#include "game/progression/Tutorial/TutorialMachineFinishListener.h"
#include "game/progression/Tutorial/TutorialTargetToggle.h"
#include "game/progression/Tutorial/TutorialToggle.h"
#include "game/progression/Tutorial/TutorialTrigger.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/Analytics.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Tutorial::TutorialController;
using Tutorial::TutorialStage;
using enum Tutorial::TutorialStage;

namespace {

// Drives the tutorial's stage logic on a profile fixture and reads the results back from the game
// state, the analytics log and the event bus. A test finishes stages directly, hands a collider to
// a volume's trigger handler, or emits the bus event that a listener waits for. It then compares
// the current stage, the stored stage map or the recorded texts. Checks of saving assign the
// result of Restart() to the shared game pointer first, so that they read the reloaded profile.
// Objects that act on being enabled are mostly built inactive, filled in and then activated.
class TutorialStagesTest : public Testing::ProfileFixture {
protected:
    void SetUp() override {
        // This override hides the base version, so without the call the profile set-up would be
        // skipped and MakeGameState would run without it.
        ProfileFixture::SetUp();
        game = MakeGameState();
        logs = Testing::AddAnalytics(*GameObject::Create("Logs"));
    }

    // Goes through the controller one stage at a time in the order given. Repeats are passed on
    // too, so a test can finish the same stage twice and see it counted once.
    void Finish(std::initializer_list<TutorialStage> stages) {
        for (const TutorialStage stage : stages) TutorialController::SetStageFinished(stage);
    }

    // Keeps the order of logging and returns an empty list when no event has that name. The tests
    // use that order to tell the sequence of finishing from the sequence of the stages.
    std::vector<std::string> Logged(const std::string& name) const {
        std::vector<std::string> values;
        for (const auto& event : logs->Events()) {
            if (event.name == name) values.push_back(event.value);
        }
        return values;
    }

    // The player's body, which the volumes recognise by its tag.
    Engine::Collider& Player(const char* tag = "Player") {
        // The object is named Player whatever the tag, so with the tag "Item" the volume has only
        // the tag to go by when it turns the body away.
        GameObject* player = GameObject::Create("Player");
        player->SetTag(tag);
        return *player->AddComponent<Engine::BoxCollider>(Vector3{0.5f, 1.8f, 0.5f});
    }

    // Tests call OnTriggerEnter on the result themselves, so no physics step or real overlap is
    // needed. That also makes it enough to set the stage after the component is added, as it is
    // read when a body enters.
    Tutorial::TutorialTrigger* MakeTrigger(TutorialStage stage) {
        auto* trigger = GameObject::Create("Trigger")->AddComponent<Tutorial::TutorialTrigger>();
        trigger->Stage = stage;
        return trigger;
    }

    // Tests that call Restart() store its result here; later checks then see what was loaded, not
    // what was left in memory.
    Core::GameState* game = nullptr;
    // Not deleted by the fixture. It belongs to the Logs object made in SetUp, and Logged reads
    // its events.
    External::LogsController* logs = nullptr;
};

TEST_F(TutorialStagesTest, TheCurrentStageIsTheEarliestUnfinishedOne) {
    struct Case {
        const char* name;
        std::vector<TutorialStage> finished;
        TutorialStage current;
    };
    // A later finished stage never moves the current one past a gap. Once all four are finished no
    // unfinished stage is left and the last one stays current, which is why the final two cases
    // expect the same answer.
    const Case cases[] = {
        {"a fresh profile", {}, MenuGoButton},
        {"the first finished", {MenuGoButton}, SpLobbyEnter},
        {"a gap before a later one", {MenuGoButton, GoToMachine}, SpLobbyEnter},
        {"only the last", {FinishFloor}, MenuGoButton},
        {"all but the last", {MenuGoButton, SpLobbyEnter, GoToMachine}, FinishFloor},
        {"all four", {MenuGoButton, SpLobbyEnter, GoToMachine, FinishFloor}, FinishFloor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty map. Without this, "only the last" would still hold
        // MenuGoButton and GoToMachine from the case before, and the answer would be SpLobbyEnter
        // instead of MenuGoButton.
        game->SetTutorialStages({});
        for (const TutorialStage stage : c.finished) TutorialController::SetStageFinished(stage);
        EXPECT_EQ(TutorialController::GetCurrentStage(), c.current);
    }
    EXPECT_TRUE(TutorialController::IsFinalStage(FinishFloor));
    EXPECT_FALSE(TutorialController::IsFinalStage(GoToMachine));
}

TEST_F(TutorialStagesTest, AStageIsRecordedLoggedAndSavedOnce) {
    EXPECT_TRUE(TutorialController::IsTutorialEnabled());
    // The second SpLobbyEnter must add neither a map entry nor a log line. MenuGoButton comes last
    // on purpose: the log follows the order of finishing, while the current stage follows the
    // order of the stages.
    Finish({SpLobbyEnter, SpLobbyEnter, MenuGoButton});
    EXPECT_THAT(Logged("tutorial_stage"), ::testing::ElementsAre("SpLobbyEnter", "MenuGoButton"));

    // The restart makes the next checks read the saved profile, so they fail if a stage was only
    // kept in memory.
    game = Restart();
    EXPECT_EQ(game->TutorialStages, (Core::GameState::BoolMap{{"MenuGoButton", true}, {"SpLobbyEnter", true}}));
    EXPECT_EQ(TutorialController::GetCurrentStage(), GoToMachine);
}

TEST_F(TutorialStagesTest, FinishingTheTutorialSavesItAndEndsAVoluntaryReplay) {
    // Set beforehand, so that the false at the end shows the flag being cleared and not merely a
    // default.
    game->SetIsVoluntaryTutorialEnabled(true);
    TutorialController::SetTutorialFinished();
    EXPECT_FALSE(TutorialController::IsTutorialEnabled());
    game = Restart();
    EXPECT_TRUE(game->TutorialPassed());
    EXPECT_FALSE(game->IsVoluntaryTutorialEnabled());
}

TEST_F(TutorialStagesTest, AReturningUserHasSomethingAlready) {
    EXPECT_FALSE(TutorialController::IsReturningUser()) << "a fresh profile";
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture the fixture and get the state as
        // an argument instead.
        void (*give)(Core::GameState&);
    };
    const Case cases[] = {
        {"banked oil", [](Core::GameState& g) { g.SetOil(1); }},
        {"mind", [](Core::GameState& g) { g.SetMind(1); }},
        {"stars", [](Core::GameState& g) { g.SetStars(1); }},
        {"an unlocked character",
         [](Core::GameState& g) {
             g.SetCharactersUnlocked({{"Vexlo", true}});
         }},
    };
    // Empties all four things that make a returning user, so that each case has exactly one reason
    // for its answer.
    const auto giveNothing = [this] {
        game->SetOil(0);
        game->SetMind(0);
        game->SetStars(0);
        game->SetCharactersUnlocked({});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the later cases would pass on the oil given in the first one.
        giveNothing();
        c.give(*game);
        EXPECT_TRUE(TutorialController::IsReturningUser());
    }
    // The last case left a character unlocked, which would hide the answer for coins alone.
    giveNothing();
    game->SetCoins(5);
    EXPECT_FALSE(TutorialController::IsReturningUser()) << "coins alone do not make a returning user";
}

TEST_F(TutorialStagesTest, AVolumeFinishesItsStageForThePlayerOnly) {
    Testing::BusRecorder bus(EventEmitter::OnTutorialStageComplete);
    auto* trigger = MakeTrigger(GoToMachine);
    // The same volume is entered twice, first by a foreign body. That entry must not use the
    // volume up, or the player's entry below would finish nothing.
    trigger->OnTriggerEnter(Player("Item"));
    EXPECT_TRUE(bus.Texts().empty()) << "something else than the player";

    trigger->OnTriggerEnter(Player());
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnTutorialStageComplete()"}));
    EXPECT_EQ(game->TutorialStages, (Core::GameState::BoolMap{{"GoToMachine", true}}))
        << "out of order: the volume does not ask whether its stage is current";
    EXPECT_TRUE(TutorialController::IsTutorialEnabled());
}

TEST_F(TutorialStagesTest, TheFinalVolumeEndsTheTutorialAndEverythingStopsAfterwards) {
    // No other stage has been finished here, so the end depends on the final stage alone and not
    // on a full set.
    MakeTrigger(FinishFloor)->OnTriggerEnter(Player());
    EXPECT_FALSE(TutorialController::IsTutorialEnabled()) << "earlier stages unfinished do not hold it back";
    EXPECT_THAT(Logged("tutorial_finished"), ::testing::SizeIs(1));

    // Started after the end of the tutorial, so the final volume's own completion event is not
    // among the recorded texts.
    Testing::BusRecorder bus(EventEmitter::OnTutorialStageComplete, EventEmitter::OnTutorialTargetSet);
    MakeTrigger(SpLobbyEnter)->OnTriggerEnter(Player());
    GameObject::Create("Listener")->AddComponent<Tutorial::TutorialMachineFinishListener>();
    EventEmitter::EmitMachineFinish();
    auto* target = GameObject::Create("Target")->AddComponent<Tutorial::TutorialTargetToggle>();
    target->Stage = MenuGoButton;
    EXPECT_TRUE(bus.Texts().empty()) << "no volume, listener or toggle acts once the tutorial is over";
    // The map is checked besides the bus, because a stage could be recorded without being
    // announced.
    EXPECT_EQ(game->TutorialStages, (Core::GameState::BoolMap{{"FinishFloor", true}}));

    GameObject* bound = GameObject::Create("Bound");
    // Taken while the object still exists. After the step the raw pointer may dangle, and only the
    // reference can be asked whether the object is alive.
    const Engine::Ref<GameObject> ref(bound);
    bound->AddComponent<Tutorial::TutorialToggle>();
    Step();
    EXPECT_FALSE(ref.IsAlive()) << "a tutorial object enabled after the end goes";
}

TEST_F(TutorialStagesTest, AFinishedMachineFinishesOnlyTheMachineStageWhenItIsCurrent) {
    GameObject::Create("Listener")->AddComponent<Tutorial::TutorialMachineFinishListener>();
    // With only the menu stage finished, the machine event comes one stage too early. Unlike a
    // volume, the listener asks for the current stage and ignores it.
    Finish({MenuGoButton});
    EventEmitter::EmitMachineFinish();
    EXPECT_EQ(TutorialController::GetCurrentStage(), SpLobbyEnter) << "the lobby stage was current";

    Finish({SpLobbyEnter});
    // Created after the direct Finish, so the single text can come only from the machine event.
    Testing::BusRecorder bus(EventEmitter::OnTutorialStageComplete);
    EventEmitter::EmitMachineFinish();
    EXPECT_EQ(TutorialController::GetCurrentStage(), FinishFloor);
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnTutorialStageComplete()"}));
}

TEST_F(TutorialStagesTest, StageBoundObjectsStayOnlyInTheirStage) {
    // Makes SpLobbyEnter current, which gives the table a finished, a current and a later stage to
    // bind to.
    Finish({MenuGoButton});
    struct Case {
        const char* name;
        bool isStageSet;
        TutorialStage stage;
        bool stays;
    };
    // The first case names FinishFloor, which is not current, and still stays: with IsStageSet
    // false the stage is not looked at.
    const Case cases[] = {
        {"bound to the tutorial only", false, FinishFloor, true},
        {"bound to the current stage", true, SpLobbyEnter, true},
        {"bound to a finished stage", true, MenuGoButton, false},
        {"bound to a later stage", true, GoToMachine, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inactive so that both fields are set before the toggle is enabled; on an active
        // object it could act on its default stage.
        GameObject* object = GameObject::Create("Bound", nullptr, false);
        auto* toggle = object->AddComponent<Tutorial::TutorialToggle>();
        toggle->IsStageSet = c.isStageSet;
        toggle->Stage = c.stage;
        object->SetActive(true);
        Engine::Ref<GameObject> ref(object);
        Step();
        EXPECT_EQ(ref.IsAlive(), c.stays);
    }
}

TEST_F(TutorialStagesTest, TheCurrentStagesTargetIsAnnouncedOnEnableAndAtEveryCompletion) {
    Testing::BusRecorder bus(EventEmitter::OnTutorialTargetSet);
    GameObject* elevator = GameObject::Create("Elevator");
    GameObject* machine = GameObject::Create("Machine");
    // Enabling the toggle is what announces its target, so stage and target are filled in while
    // the object is inactive.
    auto announce = [](TutorialStage stage, GameObject* target) {
        GameObject* object = GameObject::Create("Target", nullptr, false);
        auto* toggle = object->AddComponent<Tutorial::TutorialTargetToggle>();
        toggle->Stage = stage;
        toggle->Target = target;
        object->SetActive(true);
        return object;
    };
    announce(SpLobbyEnter, elevator);
    GameObject* machineToggle = announce(GoToMachine, machine);
    EXPECT_TRUE(bus.Texts().empty()) << "the menu stage is current";

    // Each completion reaches both toggles, and only the one whose stage has just become current
    // answers. Finishing the menu stage announces the elevator, and finishing the lobby stage
    // announces the machine.
    MakeTrigger(MenuGoButton)->OnTriggerEnter(Player());
    MakeTrigger(SpLobbyEnter)->OnTriggerEnter(Player());
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnTutorialTargetSet(Elevator)", "OnTutorialTargetSet(Machine)"}));

    machineToggle->SetActive(false);
    bus.Clear();
    // GoToMachine is still current, so an enabled toggle would announce the machine again; the
    // silence comes from its being disabled.
    EventEmitter::EmitTutorialStageCompleted();
    EXPECT_TRUE(bus.Texts().empty()) << "a disabled toggle hears nothing";
}

TEST_F(TutorialStagesTest, TheGuideFigureTrailsThePlayerFacesTheCameraAndPointsAtTheTarget) {
    // The figure is never handed the character or the camera directly. They reach it through these
    // two registries.
    GameObject::Create("Characters")->AddComponent<Registries::ControlledCharacterRegistry>();
    GameObject::Create("Cameras")->AddComponent<Registries::CameraRegistry>();
    GameObject* character = GameObject::Create("Character");
    character->transform().SetPosition({10, 0, 0});
    Registries::ControlledCharacterRegistry::Add(character);
    GameObject* camera = GameObject::Create("Camera");
    camera->transform().SetEulerAngles({0, 90, 0});
    Registries::CameraRegistry::Add(camera);

    GameObject* root = GameObject::Create("HintMan");
    auto* figure = root->AddComponent<Tutorial::HintMan>();
    figure->HintManContainer = GameObject::Create("Container");
    figure->Head = GameObject::Create("Head", &figure->HintManContainer->transform());
    figure->Hand = GameObject::Create("Hand", &figure->HintManContainer->transform());
    figure->HandInner = GameObject::Create("HandInner", &figure->Hand->transform());
    // With the ends at 0 and 1 on the z axis, the hand's local z equals the swing's fraction and
    // can be compared with the formula below.
    figure->HandInnerFrom = {0, 0, 0};
    figure->HandInnerTo = {0, 0, 1};
    figure->PositionT = 0.5f;
    figure->RotationT = 2.0f;  // clamped: the whole turn in one step
    Step(3);                   // a fixed step at least

    const Vector3 position = figure->HintManContainer->transform().position();
    // Strictly between the start and the player at 10: the figure has set off but trails, as a
    // PositionT of 0.5 covers only part of the way.
    EXPECT_GT(position.x, 0.0f);
    EXPECT_LT(position.x, 10.0f);
    // Facing the camera means the opposite heading: the camera's 90 degrees plus 180 gives 270.
    EXPECT_NEAR(figure->HintManContainer->transform().eulerAngles().y, 270.0f, 0.5f);
    const Vector3 towardPlayer =
        (character->transform().position() - figure->Head->transform().position()).Normalized();
    // Both vectors have length one, so the dot product is the cosine of the angle between them;
    // above 0.99 means within about 8 degrees.
    EXPECT_GT(Vector3::Dot(figure->Head->transform().forward(), towardPlayer), 0.99f);

    GameObject* target = GameObject::Create("Target");
    target->transform().SetPosition({0, 0, -20});
    EventEmitter::EmitTutorialTargetSet(target);
    Step();
    const Vector3 towardTarget = (target->transform().position() - figure->Hand->transform().position()).Normalized();
    EXPECT_GT(Vector3::Dot(figure->Hand->transform().forward(), towardTarget), 0.99f);
    const float z = figure->HandInner->transform().localPosition().z;
    // The sine runs from -1 to 1, and adding 1 and halving brings it to 0 to 1. A sine of 0, for
    // example, puts the hand at 0.5.
    EXPECT_NEAR(z, (std::sin(Engine::Time::fixedTime() * figure->PointTime) + 1.0f) / 2.0f, 1e-4f);
}

}  // namespace
