// The story's sequences and states: the intro's 3D set turning its wordless pages, the prologue's
// script played step by step to its end (its hints, the check hint over the machine work, the
// triggers), the finish cinematic enabled twice, the character introduction with and without a
// model, and the story states' hints going back where they came from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/DocumentAsset.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/progression/Cinematics/CharacterIntroController.h"
#include "game/progression/Cinematics/IntroCinematic.h"
#include "game/progression/Cinematics/PrologueController.h"
#include "game/progression/Cinematics/PrologueFinishController.h"
#include "game/progression/Cinematics/PrologueLevel.h"
#include "game/progression/Cinematics/StoryStates.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/PlainScreens.h"

using Cinematics::PrologueController;
using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Types::State;
using Types::UIName;

namespace {

// Seconds relies on this matching the default length of a Step, a sixtieth of a second.
constexpr int PER_SECOND = 60;

// The scripts are watched from outside: two recorders keep the sounds and state requests that go
// over the bus, and plain screens let a test ask which one is up. There is no state machine here,
// so a request changes nothing by itself unless a test calls FollowRequests or builds a reducer.
class StoryTest : public Testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        game = MakeGameState();
        GameObject::Create("Jobs")->AddComponent<Common::Jobs>();
        GameObject* screens = &Testing::BuildPlainScreens()->gameObject();
        screens->SetActive(true);
        sounds = std::make_unique<Testing::BusRecorder>(EventEmitter::OnSound);
        requests = std::make_unique<Testing::BusRecorder>(EventEmitter::OnStateChange);
    }
    void TearDown() override {
        // The recorders listen to static events, so they are dropped before the base fixture takes
        // the rest down.
        sounds.reset();
        requests.reset();
        ProfileFixture::TearDown();
    }

    // With no state machine, a request just becomes the state, as far as the scripts can tell.
    void FollowRequests() {
        // prevState has to be copied first, or it would hold the new state too.
        EventEmitter::OnStateChange.Add(Engine::ListenerId::Keyed(this, 0), [this](State state) {
            game->prevState = game->state;
            game->state = state;
        });
    }

    // The cast drops a part step, so a wait can come out one step short of the exact product. The
    // waits below go a little past the moment they check: 1.05 s gives 62 or 63 steps, still
    // beyond the 60 of a one-second move.
    static void Seconds(float seconds) { Step(static_cast<int>(seconds * PER_SECOND)); }

    static std::string Shown() {
        UI::UIComponent* now = UI::UIController::Current()->Shown();
        return now ? std::string(Engine::ToString(now->UIName)) : "none";
    }
    // Requests are listed oldest first and since the last Clear. Those a test emits itself are in
    // the list too, not only the ones made by the code under test.
    std::vector<std::string> Requested() const {
        std::vector<std::string> texts;
        for (const auto& entry : requests->Entries()) texts.push_back(entry.args.at(0));
        return texts;
    }
    size_t Sounds(const char* clip) const {
        size_t count = 0;
        for (const auto& entry : sounds->Entries()) count += entry.args.at(0) == clip ? 1 : 0;
        return count;
    }

    // Makes a marker object for the start or end of a move. The angles are in degrees.
    static Engine::Transform* Spot(const char* name, Vector3 at, Vector3 euler = Vector3::Zero()) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->transform().SetRotation(Engine::Quaternion::Euler(euler));
        return &go->transform();
    }

    Core::GameState* game = nullptr;
    std::unique_ptr<Testing::BusRecorder> sounds;
    std::unique_ptr<Testing::BusRecorder> requests;
};

// --- the intro's set ------------------------------------------------------------------------------

TEST_F(StoryTest, TheIntroSetTurnsOnlyTheWordlessPagesAndEndsInThePrologue) {
    struct Case {
        int page;
        float after;      // seconds after the turn to this page
        int pageThen;     // GameState::CinematicFrame then
        bool toPrologue;  // Prologue requested by then
    };
    // Pages 1, 2 and 5 last three seconds, and 2.9 and 3.1 lie on either side of that. Page 1 left
    // for 6.1 s turns twice and stops at 3, while pages 0, 3 and 4 have not moved after ten
    // seconds. Page 5 has no next page to turn to: its time ends in the request for the prologue.
    const Case cases[] = {
        {0, 10, 0, false}, {1, 2.9f, 1, false}, {1, 3.1f, 2, false}, {1, 6.1f, 3, false}, {2, 3.1f, 3, false},
        {3, 10, 3, false}, {4, 10, 4, false},   {5, 2.9f, 5, false}, {5, 3.1f, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + ", " + std::to_string(c.after) + " s");
        // Created inactive so that the renderer, animator and material are assigned before the
        // cinematic is enabled. The same pattern is used for the other scripts below.
        GameObject* set = GameObject::Create("IntroSet", nullptr, false);
        auto* backdrop = GameObject::Create("Backdrop", &set->transform())->AddComponent<Engine::MeshRenderer>();
        auto* animator = GameObject::Create("Look", &set->transform())->AddComponent<Engine::Animator>();
        auto* cinematic = set->AddComponent<Cinematics::IntroCinematic>();
        cinematic->Renderer = backdrop;
        cinematic->Animator = animator;
        cinematic->AstonishedMat = Engine::Material::Create("Lit");
        set->SetActive(true);
        EXPECT_EQ(Sounds("SlideProjector"), 1u) << "the projector as the set comes up";

        // The page is set before the event, which carries no page number of its own. This turn
        // makes the second projector sound, after the one at start-up, so page 1 left for 6.1 s
        // comes to 2 + 2 = 4.
        game->CinematicFrame = c.page;
        EventEmitter::EmitCinematicFrameChange();
        Seconds(c.after);
        EXPECT_EQ(game->CinematicFrame, c.pageThen);
        const std::vector<std::string> asked = Requested();
        // The empty check comes first because back() on an empty vector is undefined.
        EXPECT_EQ(!asked.empty() && asked.back() == "Prologue", c.toPrologue);
        // One projector sound per turn, the set's own turns included.
        EXPECT_EQ(Sounds("SlideProjector"), 2u + static_cast<size_t>(c.pageThen - c.page));
        // Both page 5 cases run this, the one at 2.9 s included, so the new material and the idle
        // pose come before the prologue is requested.
        if (c.page == 5) {
            EXPECT_EQ(backdrop->sharedMaterial(), cinematic->AstonishedMat);
            EXPECT_TRUE(animator->GetBool("Idle"));
        }
        // The old set must be gone before the next case, or it would answer the next frame change
        // as well. Clearing the recorders after that lets each case count from zero.
        Engine::Destroy(set);
        Step();
        sounds->Clear();
        requests->Clear();
    }
}

// --- the finish cinematic -----------------------------------------------------------------------------

TEST_F(StoryTest, TheFinishCinematicClosesTheDoorCutsAndShowsItsComicFromTheFirstPageEachTimeItIsEnabled) {
    GameObject* go = GameObject::Create("Finish", nullptr, false);
    auto* finish = go->AddComponent<Cinematics::PrologueFinishController>();
    // The loop runs over the addresses of the three fields, so the assignment fills the
    // controller's own pointers.
    for (auto* camera : {&finish->Camera1, &finish->Camera2, &finish->Camera3}) *camera = GameObject::Create("Cam");
    finish->Door = GameObject::Create("Door");
    finish->DoorFrom = Spot("From", {1, 0, 0});
    finish->DoorTo = Spot("To", {0, 0, 0});
    // One digit for each camera in order, so "010" says that the second is on and also that the
    // other two are off.
    const auto cameras = [finish] {
        std::string shown;
        for (auto* camera : {&finish->Camera1, &finish->Camera2, &finish->Camera3})
            shown += (*camera)->activeSelf() ? "1" : "0";
        return shown;
    };
    // The second enabling used to register the door's timer again, which the timer table refuses.
    for (int enabling = 0; enabling < 2; ++enabling) {
        // Both rounds use the same component, so whatever the first one changed is put back by
        // hand: the page, the screen and the door.
        SCOPED_TRACE("enabling " + std::to_string(enabling + 1));
        game->CinematicFrame = 6;  // where the intro comic left it
        // A known screen is put up first, so the later check for Menu shows that the comic has not
        // come early.
        UI::UIController::Current()->Render(UIName::Menu);
        sounds->Clear();
        go->SetActive(true);
        Step();
        EXPECT_EQ(cameras(), "100");
        Seconds(0.5f);
        const float x = finish->Door->transform().position().x;
        // The bounds are wide on purpose: they show the door under way between x = 1 and x = 0
        // without fixing the exact curve of the move.
        EXPECT_GT(x, 0.2f);
        EXPECT_LT(x, 0.8f);
        Seconds(0.55f);
        EXPECT_EQ(finish->Door->transform().position(), finish->DoorTo->position());
        EXPECT_TRUE(finish->DoorClosed());
        // The waits add up from the enabling: door shut by about 1.05 s, second camera by 2.05 s,
        // lift sound between 2.05 and 3.05 s, third camera and comic by 4.1 s.
        Seconds(1.0f);
        EXPECT_EQ(cameras(), "010");
        EXPECT_EQ(Sounds("Elevator"), 0u);
        Seconds(1.0f);
        EXPECT_EQ(Sounds("Elevator"), 1u);
        EXPECT_EQ(Shown(), "Menu");
        Seconds(1.05f);
        EXPECT_EQ(cameras(), "001");
        EXPECT_EQ(Shown(), "PrologueFinish");
        EXPECT_EQ(game->CinematicFrame, 0) << "the finish comic starts at its own first page";
        go->SetActive(false);
        // With the door back at its open place, the second round cannot pass on the closed
        // position left by the first.
        finish->Door->transform().SetPosition({1, 0, 0});
    }
}

// --- the character introduction ------------------------------------------------------------------

TEST_F(StoryTest, ACharacterIsIntroducedWithItsModelOrWithoutOneWhenItHasNone) {
    Engine::Templates::Register("TestIntroRollie", [](GameObject& root) { root.SetName("RollieModel"); });
    struct Case {
        Types::CharacterName character;
        bool figure;
    };
    for (const Case c : {Case{Types::CharacterName::Rollie, true}, Case{Types::CharacterName::Snappy, false}}) {
        SCOPED_TRACE(Engine::ToString(c.character));
        game->Character = c.character;
        // No screen may be left from the case before, because "none" half a second in has to mean
        // that the introduction has not shown its own yet.
        UI::UIController::Current()->Clear();
        GameObject* part = GameObject::Create("Intro", nullptr, false);
        auto* intro = part->AddComponent<Cinematics::CharacterIntroController>();
        intro->Camera = GameObject::Create("Camera");
        intro->CameraFrom = Spot("CameraFrom", {0, 2, 8}, {0, 180, 0});
        intro->CameraTo = Spot("CameraTo", {0, 1, 4}, {10, 180, 0});
        intro->Sphere = GameObject::Create("Sphere");
        intro->SphereFrom = Spot("SphereFrom", {0, 0, -2});
        intro->SphereTo = Spot("SphereTo", {0, 1, -2});
        intro->SpawnPoint = GameObject::Create("SpawnPoint");
        // Only Rollie is listed, with a template to match. Snappy is not found, so Figure() stays
        // null while the camera, the sphere, the sound and the screen go on as usual.
        intro->Characters = {Types::CharacterName::Rollie};
        intro->Templates = {"TestIntroRollie"};
        part->SetActive(true);
        Step();
        EXPECT_EQ(intro->Figure() != nullptr, c.figure);
        if (c.figure) {
            EXPECT_EQ(intro->Figure()->transform().parent(), &intro->SpawnPoint->transform());
        }
        EXPECT_EQ(Sounds("Flute"), 1u);
        Seconds(0.5f);
        // The camera goes from z = 8 to z = 4 in about a second, so halfway it must have left one
        // end without reaching the other.
        const float z = intro->Camera->transform().position().z;
        EXPECT_LT(z, 7.5f);
        EXPECT_GT(z, 4.5f);
        EXPECT_EQ(Shown(), "none");
        Seconds(0.6f);
        // 1.1 s after the start both moves rest on their targets, and the screen has come up in
        // the last 0.6 s.
        EXPECT_EQ(intro->Camera->transform().position(), intro->CameraTo->position());
        EXPECT_EQ(intro->Sphere->transform().position(), intro->SphereTo->position());
        EXPECT_EQ(Shown(), "CharacterIntro");
        Engine::Destroy(part);
        Step();
        sounds->Clear();
    }
}

// --- the prologue's script -------------------------------------------------------------------------

class PrologueTest : public StoryTest {
protected:
    void Build() {
        // The script asks for its hints through the bus and CloseHint expects to find the Hint
        // state, so requests have to take effect before the script starts.
        FollowRequests();
        game->state = State::Prologue;
        GameObject* go = GameObject::Create("Prologue", nullptr, false);
        script = go->AddComponent<PrologueController>();
        script->Character = GameObject::Create("Character");
        script->Camera1 = GameObject::Create("Camera1");
        script->Camera1From = Spot("Camera1From", {0, 6, 3}, {30, 180, 0});
        script->Camera1To = Spot("Camera1To", {0, 2, -3}, {10, 190, 0});
        script->Wall1 = GameObject::Create("Wall1");
        script->Wall1From = Spot("Wall1From", {-2.5f, 0, -5});
        script->Wall1To = Spot("Wall1To", {-2.5f, -2.5f, -5});
        script->Camera2 = GameObject::Create("Camera2");
        script->Camera2From = Spot("Camera2From", {1, 2, -4});
        script->Camera2To = Spot("Camera2To", {-4, 2, -4}, {0, 240, 0});
        script->Camera3 = GameObject::Create("Camera3");
        script->Camera3From = Spot("Camera3From", {-6, 2, -4});
        script->Camera3To = Spot("Camera3To", {-9, 2, -5}, {0, 260, 0});
        script->Wall2 = GameObject::Create("Wall2");
        // The two wall moves differ. Wall1 sinks by 2.5 without turning, while Wall2 stays in
        // place and turns by -100 degrees, so the tests compare a position for the first and a
        // rotation for the second.
        script->Wall2From = Spot("Wall2From", {-7.5f, 0, -6});
        script->Wall2To = Spot("Wall2To", {-7.5f, 0, -6}, {0, -100, 0});
        GameObject* altered = GameObject::Create("Altered");
        agent = altered->AddComponent<Engine::MeshRenderer>();  // any component stands in for the agent
        // It starts disabled so that the script's enabling of it at the end can be seen.
        agent->SetEnabled(false);
        script->AltAgent = agent;
        go->SetActive(true);
        Step();
    }

    // Which of the character and the three cameras is shown: "C", "1", "2" or "3".
    std::string ShownView() const {
        // The names are joined, so comparing with "2" also checks that the character and the other
        // two cameras are hidden.
        std::string shown;
        if (script->Character->activeSelf()) shown += "C";
        if (script->Camera1->activeSelf()) shown += "1";
        if (script->Camera2->activeSelf()) shown += "2";
        if (script->Camera3->activeSelf()) shown += "3";
        return shown;
    }
    // The hint the script asked for is read and closed: the prologue comes back.
    void CloseHint() {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on with its next line.
        ASSERT_EQ(game->state, State::Hint);
        // FollowRequests turns this into the current state, and the step after it lets the script
        // notice and move on.
        EventEmitter::EmitStateChange(State::Prologue);
        Step();
    }

    PrologueController* script = nullptr;
    Engine::Component* agent = nullptr;
};

TEST_F(PrologueTest, TheScriptPlaysThroughEveryStepToTheEscape) {
    Build();
    EXPECT_EQ(script->Step(), 1);
    EXPECT_EQ(ShownView(), "1");
    // The first camera takes about three seconds, after which the script asks for its hint and
    // stays at step 2.
    Seconds(3.05f);
    EXPECT_EQ(script->Camera1->transform().position(), script->Camera1To->position());
    EXPECT_EQ(game->state, State::Hint);
    EXPECT_EQ(game->Hint, PrologueController::MACHINE_HINT);
    Seconds(5);
    EXPECT_EQ(script->Step(), 2) << "the script waits for the hint to be read";
    CloseHint();

    EXPECT_EQ(script->Step(), 3);
    EXPECT_EQ(game->TotalMachines, 1);
    EXPECT_EQ(game->FinishedMachines, 0);
    EXPECT_EQ(ShownView(), "C");
    Seconds(2);
    EXPECT_EQ(script->Step(), 3);
    // No event goes with this: the script reads the counter itself, so raising it and running two
    // steps is enough to leave step 3.
    game->FinishedMachines = 1;
    Step(2);
    EXPECT_EQ(ShownView(), "2");
    // The wall is down after about one second of the second camera's shot, and the camera arrives
    // within the 2.2 s after that. Only then does the pick-up hint come.
    Seconds(1.05f);
    EXPECT_EQ(script->Wall1->transform().position(), script->Wall1To->position());
    Seconds(2.2f);
    EXPECT_EQ(script->Camera2->transform().position(), script->Camera2To->position());
    EXPECT_EQ(game->Hint, PrologueController::PICKUP_HINT);
    CloseHint();

    EXPECT_EQ(ShownView(), "C");
    EXPECT_EQ(script->Step(), 7);
    // A trigger of another kind must leave the script at step 7, waiting for its own.
    EventEmitter::EmitTrigger(Types::Trigger::TutorialV3Altered);
    Step(2);
    EXPECT_EQ(script->Step(), 7) << "the tutorial's volume is not the prologue's";
    EventEmitter::EmitTrigger(Types::Trigger::PrologueAltered);
    Step(2);
    EXPECT_EQ(ShownView(), "3");
    Seconds(1.05f);
    EXPECT_EQ(script->Wall2->transform().rotation(), script->Wall2To->rotation());
    EXPECT_EQ(game->Hint, PrologueController::ALTERED_HINT);
    // Closing this hint leads straight to the next one, with no play between them. The third
    // camera's move comes only after both have been read.
    CloseHint();
    EXPECT_EQ(game->Hint, PrologueController::REACH_HINT);
    CloseHint();
    // The agent has to stay off through the camera move and the escape hint. It is enabled once
    // that last hint is closed.
    EXPECT_FALSE(agent->enabled());
    Seconds(3.05f);
    EXPECT_EQ(script->Camera3->transform().position(), script->Camera3To->position());
    EXPECT_EQ(game->Hint, PrologueController::ESCAPE_HINT);
    CloseHint();
    EXPECT_EQ(ShownView(), "C");
    EXPECT_TRUE(agent->enabled()) << "the altered employee sets off";
    EXPECT_EQ(script->Step(), 14);

    // No step is run before the check, so the request for the finish is made inside the trigger's
    // own call.
    EventEmitter::EmitTrigger(Types::Trigger::PrologueFinish);
    EXPECT_EQ(game->state, State::PrologueFinish);
}

TEST_F(PrologueTest, TheCheckHintComesOnceAndHoldsThePointerUntilItIsRead) {
    Build();
    Seconds(3.05f);
    CloseHint();
    ASSERT_EQ(script->Step(), 3);
    // The state is written directly, so this change is not recorded as a request.
    game->state = State::Machine;  // the player works the machine

    EventEmitter::EmitCheckToggle(Types::CheckType::Bar, true);
    // The emit itself must not change the state: the hint is asked for in a later frame, and two
    // steps are enough for it.
    EXPECT_EQ(game->state, State::Machine) << "one frame later";
    Step(2);
    EXPECT_EQ(game->state, State::Hint);
    EXPECT_EQ(game->Hint, PrologueController::CHECK_HINT);
    EXPECT_TRUE(game->CheckPaused);
    // CloseHint is no use here because it goes back to Prologue, while this hint has to return to
    // the machine.
    EventEmitter::EmitStateChange(State::Machine);  // read: the work goes on
    Step(2);
    EXPECT_FALSE(game->CheckPaused);

    // The hint above is already among the requests, so the list is emptied first. After that,
    // neither the same check raised again nor one of another type may add to it.
    requests->Clear();
    EventEmitter::EmitCheckToggle(Types::CheckType::Bar, false);
    EventEmitter::EmitCheckToggle(Types::CheckType::Bar, true);
    EventEmitter::EmitCheckToggle(Types::CheckType::Switch, true);
    Step(3);
    EXPECT_TRUE(Requested().empty()) << "a second check shows no hint";
    EXPECT_EQ(script->Step(), 3);
}

TEST_F(PrologueTest, ThePausedCheckIsGivenBackWhenTheLevelGoesWithItsHintUp) {
    Build();
    Seconds(3.05f);
    CloseHint();
    // The state is still Prologue here, not Machine, and the check hint comes up all the same.
    EventEmitter::EmitCheckToggle(Types::CheckType::Bar, true);
    Step(2);
    ASSERT_TRUE(game->CheckPaused);
    // The flag sits in the game state, which outlives the level, so the script has to clear it
    // when it is destroyed with the hint still open.
    Engine::Destroy(&script->gameObject());
    Step();
    EXPECT_FALSE(game->CheckPaused) << "the next machine's check would wait for ever";
}

TEST_F(PrologueTest, TheMeetingVolumeEnteredEarlyIsRememberedAndTheLiftEndsThePrologueAtAnyStep) {
    Build();
    // Sent once, at step 1, long before the script waits for it at step 7. If it were not
    // remembered, the script would stay there for good.
    EventEmitter::EmitTrigger(Types::Trigger::PrologueAltered);
    Seconds(3.05f);
    CloseHint();
    game->FinishedMachines = 1;
    // This covers the wall and the second camera in one wait, up to the pick-up hint.
    Seconds(3.2f);
    CloseHint();  // the pick-up hint
    Step(2);
    EXPECT_EQ(ShownView(), "3") << "step 7 passes at once";
    // The script is at the third camera here, well short of step 14, and the lift still ends the
    // prologue.
    EventEmitter::EmitTrigger(Types::Trigger::PrologueFinish);
    EXPECT_EQ(game->state, State::PrologueFinish);
}

// --- the story states ----------------------------------------------------------------------------------

class StoryStatesTest : public StoryTest {
protected:
    void Build() {
        // The states and the templates of their parts are registered before the reducer is made.
        // The templates only rename the root, so these tests see when a part is built or removed
        // without running its script.
        Cinematics::StoryStates::Register();
        for (const char* part : {Cinematics::StoryStates::INTRO_PART, Cinematics::StoryStates::PROLOGUE_PART}) {
            Engine::Templates::Register(part, [part](GameObject& root) { root.SetName(std::string(part) + "Part"); });
        }
        GameObject* go = GameObject::Create("CoreReducer", nullptr, false);
        reducer = go->AddComponent<Core::CoreReducer>();
        reducer->IsManual = true;
        go->SetActive(true);
        Step();
    }
    void TearDown() override {
        // The states are registered by static calls and would otherwise stay in place for the
        // tests that follow.
        Core::CoreReducer::UnregisterStates("story");
        StoryTest::TearDown();
    }
    GameObject* Part(const char* name) const { return reducer->Part(name); }

    Core::CoreReducer* reducer = nullptr;
};

TEST_F(StoryStatesTest, TheIntroStartsAtItsFirstPageAndThePrologueIsBuiltOnceBehindTheLoadingScreen) {
    Build();
    // A page left over from elsewhere: entering the intro has to set it back to 0.
    game->CinematicFrame = 4;
    EventEmitter::EmitStateChange(State::IntroCinematic);
    EXPECT_EQ(game->CinematicFrame, 0);
    EXPECT_EQ(Shown(), "IntroCinematic");
    ASSERT_NE(Part(Cinematics::StoryStates::INTRO_PART), nullptr);

    EventEmitter::EmitStateChange(State::Prologue);
    EXPECT_EQ(Shown(), "Loading");
    EXPECT_EQ(Part(Cinematics::StoryStates::INTRO_PART), nullptr);
    // The level is not expected straight after the request: the loading screen is up first, and
    // the part is there within two steps.
    Step(2);
    GameObject* level = Part(Cinematics::StoryStates::PROLOGUE_PART);
    ASSERT_NE(level, nullptr);

    // Back from a hint and from the machine, the level goes on as it is, and no screen stays over
    // its display: not the machine's, nor the loading screen a hint's pop brings back from under it.
    for (State away : {State::Hint, State::Machine}) {
        SCOPED_TRACE(Engine::ToString(away));
        EventEmitter::EmitStateChange(away);
        // The pop takes the hint's screen off and uncovers the one beneath it. Something is
        // therefore on show in both cases before the return, which gives the "none" after it a
        // meaning.
        if (away == State::Hint) UI::UIController::Current()->Pop();
        EXPECT_NE(Shown(), "none");
        EventEmitter::EmitStateChange(State::Prologue);
        Step(2);
        // The same pointer means that the level was kept, not built again.
        EXPECT_EQ(Part(Cinematics::StoryStates::PROLOGUE_PART), level);
        EXPECT_EQ(Shown(), "none");
    }

    // The finish keeps the level, and it is leaving for the menu that removes it.
    EventEmitter::EmitStateChange(State::PrologueFinish);
    EXPECT_EQ(Part(Cinematics::StoryStates::PROLOGUE_PART), level);
    EventEmitter::EmitStateChange(State::Menu);
    EXPECT_EQ(Part(Cinematics::StoryStates::PROLOGUE_PART), nullptr) << "the level goes with the finish";
}

TEST_F(StoryStatesTest, AHintShowsTheGameStatesTextAndItsCloseGoesBackWhereItCameFrom) {
    Build();
    struct Case {
        State from;
        const char* text;
    };
    for (const Case c : {Case{State::Prologue, "Let's do the machine"}, Case{State::Machine, "Tap when ready"}}) {
        SCOPED_TRACE(Engine::ToString(c.from));
        EventEmitter::EmitStateChange(c.from);
        // This leaves one screen on the stack, so the hint pushed over it makes the expected two.
        UI::UIController::Current()->Render(UIName::Machine);
        // The text is put in the game state before the hint is requested, as the request carries
        // none.
        game->Hint = c.text;
        EventEmitter::EmitStateChange(State::Hint);
        UI::UIComponent* hint = UI::UIController::Current()->Shown();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->UIName, UIName::Hint);
        EXPECT_EQ(hint->Context.String("HintLine"), c.text);
        EXPECT_EQ(UI::UIController::Current()->StackSize(), 2u) << "pushed over the screen beneath";

        UI::UIController::Current()->Pop();
        EventEmitter::EmitHintNext();
        EXPECT_EQ(game->state, c.from);
        // The way back is used up by the first close, so a second one must leave the state alone.
        EventEmitter::EmitHintNext();  // a later hint's close, not this one's
        EXPECT_EQ(game->state, c.from);
    }
}

TEST_F(StoryStatesTest, ARestartBuildsTheLevelAfresh) {
    Build();
    EventEmitter::EmitStateChange(State::Prologue);
    Step(2);
    ASSERT_NE(Part(Cinematics::StoryStates::PROLOGUE_PART), nullptr);
    // The number is kept instead of the pointer, since the first level is destroyed and a new
    // object could get the same address.
    const int first = Part(Cinematics::StoryStates::PROLOGUE_PART)->GetInstanceID();
    // With no hearts left, a value above zero afterwards can only come from the run state being
    // set up again.
    game->Hearts = 0;
    EventEmitter::EmitStateChange(State::PrologueRestart);
    EXPECT_EQ(Shown(), "Loading");
    // Four steps cover both halves of the restart: the move from PrologueRestart to Prologue and
    // the building of the new level.
    Step(4);
    EXPECT_EQ(game->state, State::Prologue);
    GameObject* second = Part(Cinematics::StoryStates::PROLOGUE_PART);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), first);
    EXPECT_GT(game->Hearts, 0) << "a fresh run state";
}

TEST_F(StoryStatesTest, ACaughtNewPlayerStartsThePrologueOver) {
    Build();
    // Registered again after Build, so that this time the part carries the PrologueLevel
    // component, which the bare template lacks.
    Engine::Templates::Register(Cinematics::StoryStates::PROLOGUE_PART,
                                [](GameObject& root) { root.AddComponent<Cinematics::PrologueLevel>(); });
    EventEmitter::EmitStateChange(State::Prologue);
    Step(2);
    ASSERT_NE(Part(Cinematics::StoryStates::PROLOGUE_PART), nullptr);
    const int first = Part(Cinematics::StoryStates::PROLOGUE_PART)->GetInstanceID();
    EventEmitter::EmitStateChange(State::Death);
    Step(6);
    const std::vector<std::string> asked = Requested();
    // The check must come before the next line, because stepping back three from the end of a
    // shorter vector is undefined.
    ASSERT_GE(asked.size(), 3u);
    // Only the last three requests are compared, as the first entry into the prologue is in the
    // list as well. Death is the test's own request, and the two after it come from the code under
    // test.
    EXPECT_EQ(std::vector<std::string>(asked.end() - 3, asked.end()),
              (std::vector<std::string>{"Death", "PrologueRestart", "Prologue"}));
    GameObject* again = Part(Cinematics::StoryStates::PROLOGUE_PART);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), first);
    EXPECT_EQ(game->state, State::Prologue);
}

}  // namespace
