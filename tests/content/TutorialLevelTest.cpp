// The scripted tutorial level as the real game makes it from Init: the states that make, restart and
// finish it; its script in order (the hints by count, the held first check, the wall, the employee let
// loose), with both experiment variants; the first check held no longer once the level goes; and the
// lobby's first-visit hint, once per profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Automation.h"
#include "engine/ui/TextElement.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/progression/Cinematics/LobbyHintController.h"
#include "game/progression/Cinematics/TutorialV3Controller.h"
#include "game/progression/Tutorial/TutorialStates.h"
#include "game/world/Level/ReturnTrigger.h"
#include "tests/support/GameHarness.h"

using Cinematics::TutorialV3Controller;
using Core::EventEmitter;
using Engine::GameObject;
using Types::State;

namespace {

// The helpers are static so that the captureless lambdas handed to FramesUntil can call them. They
// look objects up afresh on each call, so they keep working after a restart has replaced the
// level.
class TutorialLevelTest : public Testing::GameHarness {
protected:
    // A failed ASSERT in a helper returns from that helper only; the calling test carries on with
    // its next statement.
    void BootToMenu() {
        Boot();
        ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
    }

    // Null when there is no state machine in the world; the tests also read null as the level not
    // being made yet.
    static Engine::GameObject* Level() {
        Core::CoreReducer* machine = Engine::World::Current().FindObjectOfType<Core::CoreReducer>();
        return machine ? machine->Part(Tutorial::TutorialStates::TUTORIAL_LEVEL) : nullptr;
    }
    static TutorialV3Controller* Script() { return Engine::World::Current().FindObjectOfType<TutorialV3Controller>(); }

    // The text of the hint on show, or "" when no hint is.
    static std::string HintText() {
        // The name is compared first, so Shown() is only dereferenced once a hint is known to be
        // up.
        if (ShownName() != "Hint" || !Shown()->Root()) return "";
        auto* label = dynamic_cast<Engine::UI::Label*>(Engine::UI::FindVisible(Shown()->Root(), "Hint"));
        return label ? label->text() : "";
    }
    // Waits for the next hint, checks its text and closes it with a tap.
    void ReadHint(const char* text) {
        ASSERT_TRUE(FramesUntil([] { return !HintText().empty(); }, 300)) << "waiting for \"" << text << "\"";
        EXPECT_EQ(HintText(), text);
        ASSERT_TRUE(Tap("Next"));
        // Gives the game one frame to act on the tap, so callers look at the state after the close
        // and the next wait doesn't start on the hint just read.
        Frames(1);
    }
    static int Count(const std::string& event) {
        // Kept in a local so that begin and end belong to the same sequence.
        const auto events = Analytics();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    // An empty or dead reference counts as inactive, so a false result alone doesn't prove that
    // the object exists.
    static bool Active(const Engine::Ref<GameObject>& object) { return object && object->activeSelf(); }

    // Plays the script from Init as far as the employee is let loose, the machine's work standing in
    // for the bus events a machine raises.
    void PlayScript(bool shortVariant) {
        // Expects a fresh game, because the event counts below are exact. It returns once the wall
        // has moved, with the first four hints read; what follows depends on the variant and is
        // left to the caller.
        BootToMenu();
        // Set before Init so that the choice is in place when the script starts. One below
        // SHORT_VARIANT serves as the value that is not the short variant.
        Game().SetVar(shortVariant ? TutorialV3Controller::SHORT_VARIANT : TutorialV3Controller::SHORT_VARIANT - 1);
        Request(State::Init);
        ASSERT_TRUE(FramesUntil([] { return State() == State::TutorialV3; }));
        TutorialV3Controller* script = Script();
        ASSERT_NE(script, nullptr);
        // The finish step further down relies on this total: with one machine, a finished count of
        // 1 means all are done.
        EXPECT_EQ(Game().TotalMachines, 1);
        EXPECT_EQ(Game().FinishedMachines, 0);

        ReadHint(TutorialV3Controller::HINTS[0]);
        // Closing the welcome is logged as tutorial_start and not as hint_read, so the hint_read
        // count stays one behind the hints closed: two closed gives 1.
        EXPECT_EQ(Count("tutorial_start"), 1);
        EXPECT_TRUE(Active(script->Camera1));
        ReadHint(TutorialV3Controller::HINTS[1]);
        EXPECT_EQ(Count("hint_read"), 1);
        EXPECT_TRUE(Active(script->CharacterCamera)) << "the player's own camera after the welcome";
        ASSERT_NE(script->Guide1(), nullptr);
        EXPECT_EQ(script->Guide1()->transform().childCount(), 3) << "the ribbon to the machine";

        EventEmitter::EmitCheckToggle(Types::CheckType::Bar, true);
        ASSERT_TRUE(FramesUntil([] { return !HintText().empty(); }, 120));
        // Has to be looked at before the hint is read, since closing the hint is what releases the
        // check.
        EXPECT_TRUE(Game().CheckPaused) << "the first check waits while its hint is up";
        ReadHint(TutorialV3Controller::HINTS[2]);
        EXPECT_FALSE(Game().CheckPaused);
        EXPECT_EQ(script->ChecksSeen(), 2) << "the machine's switch-on and the script's own";

        // Only the counter changes and no finish event is sent, so the hint that follows shows
        // that the script picks up the count itself.
        Game().FinishedMachines = 1;
        Frames(2);
        ReadHint(TutorialV3Controller::HINTS[3]);
        EXPECT_FALSE(script->Guide1()->activeSelf());
        ASSERT_NE(script->Guide2(), nullptr);
        EXPECT_TRUE(Active(script->TriggerObj)) << "the employee's volume comes on only now";

        // The foreign trigger goes first, while the wall shadow is still active; after the right
        // trigger there would be nothing left to tell the two apart.
        EventEmitter::EmitTrigger(Types::Trigger::PrologueAltered);
        Frames(3);
        EXPECT_TRUE(Active(script->WallShadow)) << "another story's volume moves nothing";
        EventEmitter::EmitTrigger(Types::Trigger::TutorialV3Altered);
        Frames(2);
        EXPECT_EQ(Active(script->Camera3), !shortVariant);
        EXPECT_FALSE(Active(script->WallShadow));
    }
};

TEST_F(TutorialLevelTest, InitMakesTheLevelBehindTheLoadingScreenAndThenPlays) {
    BootToMenu();
    Request(State::Init);
    EXPECT_EQ(State(), State::TutorialV3Init) << "Init redirects in the same call";
    // Frame by frame: the loading screen, then the level, then the state that plays it, one a frame.
    int loadingAt = -1, madeAt = -1, playingAt = -1;
    // Each step keeps the first frame it was seen on. If loading shows on frame 2, the level must
    // be there on frame 3 and the play state on frame 4.
    for (int frame = 1; frame <= 30 && playingAt < 0; ++frame) {
        Frames(1);
        if (loadingAt < 0 && ShownName() == "Loading") loadingAt = frame;
        if (madeAt < 0 && Level()) madeAt = frame;
        if (State() == State::TutorialV3) playingAt = frame;
    }
    ASSERT_GT(loadingAt, 0);
    EXPECT_EQ(madeAt, loadingAt + 1);
    EXPECT_EQ(playingAt, madeAt + 1);
    // The loading screen may outlast the change of state, so the display is waited for separately.
    ASSERT_TRUE(FramesUntil([] { return ShownName() != "Loading"; }, 10));
    EXPECT_EQ(ShownName(), "Play") << "the in-run display first";
    ASSERT_TRUE(FramesUntil([] { return ShownName() == "Hint"; }, 10)) << "the welcome comes over it";
    Tap("Next");
    Frames(1);
    EXPECT_EQ(ShownName(), "Play");

    GameObject* exitObject = nullptr;
    for (auto* exit : Engine::World::Current().FindObjectsOfType<Level::ReturnTrigger>())
        exitObject = &exit->gameObject();
    ASSERT_NE(exitObject, nullptr);
    EXPECT_EQ(exitObject->GetComponent<Level::ReturnTrigger>()->ReturnState, State::TutorialV3Finish)
        << "the level's exit ends it";
}

TEST_F(TutorialLevelTest, TheScriptRunsInOrderAndLetsTheEmployeeLooseAfterTheLastHint) {
    PlayScript(false);
    TutorialV3Controller* script = Script();
    Engine::Component* agent = script->Agent.Get();
    ASSERT_NE(agent, nullptr);
    ReadHint(TutorialV3Controller::HINTS[4]);
    EXPECT_TRUE(Active(script->WarningEffect));
    // Checked between the two warnings: the fifth hint is closed but the sixth is still to come,
    // and only closing that one enables the agent.
    EXPECT_FALSE(agent->enabled()) << "held through the warnings";
    ReadHint(TutorialV3Controller::HINTS[5]);
    EXPECT_TRUE(agent->enabled());
    EXPECT_TRUE(Active(script->CharacterCamera));
    // Six hints were closed, and the first counted as tutorial_start.
    EXPECT_EQ(Count("hint_read"), 5);
    EXPECT_EQ(Count("tutorial_start"), 1);
}

TEST_F(TutorialLevelTest, TheShortVariantLetsTheEmployeeLooseAsSoonAsTheWallHasMoved) {
    PlayScript(true);
    TutorialV3Controller* script = Script();
    ASSERT_TRUE(FramesUntil([script] { return script->Agent && script->Agent->enabled(); }, 120));
    EXPECT_TRUE(Active(script->WarningEffect));
    // The absence of a hint only means something after some time has passed in which one could
    // have come up.
    Frames(20);
    EXPECT_EQ(ShownName(), "Play") << "no warning hints";
    // Four hints were closed in PlayScript, less the welcome.
    EXPECT_EQ(Count("hint_read"), 3);
}

TEST_F(TutorialLevelTest, ARestartWhileTheFirstCheckIsHeldLetsItGoAndBuildsTheLevelAgain) {
    BootToMenu();
    Request(State::Init);
    ASSERT_TRUE(FramesUntil([] { return State() == State::TutorialV3; }));
    ReadHint(TutorialV3Controller::HINTS[0]);
    ReadHint(TutorialV3Controller::HINTS[1]);
    EventEmitter::EmitCheckToggle(Types::CheckType::Bar, true);
    // The hint is left open on purpose: reading it would release the check and leave the restart
    // nothing to let go.
    ASSERT_TRUE(FramesUntil([] { return Game().CheckPaused; }, 120));
    // A Ref can still be asked whether its object is alive after the level is destroyed, which a
    // raw pointer could not.
    Engine::Ref<GameObject> first = Level();

    Request(State::TutorialV3Restart);
    EXPECT_EQ(ShownName(), "Loading");
    Frames(1);
    EXPECT_FALSE(first.IsAlive());
    // Checked before the new level is playing, so the release comes from the old one going and not
    // from the new script.
    EXPECT_FALSE(Game().CheckPaused) << "no machine may wait on a level that is gone";
    ASSERT_TRUE(FramesUntil([] { return State() == State::TutorialV3; }));
    EXPECT_FALSE(first.IsAlive());
    ASSERT_NE(Level(), nullptr);
    ReadHint(TutorialV3Controller::HINTS[0]);
    // The restart keeps the analytics log, so the count runs over both levels: one welcome closed
    // in each.
    EXPECT_EQ(Count("tutorial_start"), 2) << "the new level starts its script afresh";
    EXPECT_FALSE(Game().IsTutorialV3Passed());
}

TEST_F(TutorialLevelTest, TheFinishMarksTheLevelPassedAndLeadsToTheStatistics) {
    BootToMenu();
    Request(State::Init);
    ASSERT_TRUE(FramesUntil([] { return State() == State::TutorialV3; }));
    Engine::Ref<GameObject> level = Level();
    Request(State::TutorialV3Finish);
    // No frame has run since the request, so the mark is set within the call itself.
    EXPECT_TRUE(Game().IsTutorialV3Passed());
    ASSERT_TRUE(FramesUntil([] { return State() == State::Stats; }));
    EXPECT_FALSE(level.IsAlive());

    Reopen();
    ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
    EXPECT_TRUE(Game().IsTutorialV3Passed()) << "saved";
    Request(State::Init);
    // With the passed mark loaded, the same request that led to TutorialV3Init on a new profile
    // now skips the tutorial.
    EXPECT_EQ(State(), State::BattlepassInit);
}

TEST_F(TutorialLevelTest, TheLobbyHintFliesShowsItsLineAndLaysTheGuideOncePerProfile) {
    BootToMenu();
    Request(State::LobbyInit);
    ASSERT_TRUE(FramesUntil([] { return State() == State::Lobby; }));
    auto* hint = Engine::World::Current().FindObjectOfType<Cinematics::LobbyHintController>();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(FramesUntil([hint] { return hint->Camera && hint->Camera->activeSelf(); }, 30));
    EXPECT_EQ(Registries::CameraRegistry::First(), nullptr) << "the player's camera is off for the flight";
    ReadHint(Cinematics::LobbyHintController::HINT);
    EXPECT_FALSE(hint->Camera->activeSelf());
    EXPECT_NE(Registries::CameraRegistry::First(), nullptr) << "the player's camera is back";
    Engine::Transform* guide = hint->transform().Find("GuideMesh");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->childCount(), 3);
    EXPECT_TRUE(Game().IsLobbyHintShown());

    Reopen();
    ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
    Request(State::LobbyInit);
    ASSERT_TRUE(FramesUntil([] { return State() == State::Lobby; }));
    // As long as ReadHint is willing to wait, so a hint that was going to come would have shown by
    // now.
    Frames(300);
    // Looked up again because the earlier pointer belongs to the game before Reopen.
    hint = Engine::World::Current().FindObjectOfType<Cinematics::LobbyHintController>();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->Camera->activeSelf());
    EXPECT_EQ(hint->transform().Find("GuideMesh"), nullptr);
    EXPECT_NE(ShownName(), "Hint");
}

TEST_F(TutorialLevelTest, TheLobbyHintClosesItselfAndHandsTheCameraBackWithoutATap) {
    BootToMenu();
    Request(State::LobbyInit);
    ASSERT_TRUE(FramesUntil([] { return !HintText().empty(); }, 300));
    // Five seconds at 60 frames each is 300 frames, with 10 to spare.
    ASSERT_TRUE(FramesUntil([] { return HintText().empty(); }, 60 * 5 + 10)) << "gone within 5 s";
    Frames(1);
    EXPECT_NE(Registries::CameraRegistry::First(), nullptr);
    // The hint counts as shown even when it runs out by itself, so a tap is not needed to use up
    // the one showing.
    EXPECT_TRUE(Game().IsLobbyHintShown());
}

}  // namespace
