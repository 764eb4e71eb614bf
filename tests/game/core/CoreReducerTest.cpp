// The game-flow state machine: the transition rule, redirects and their bound, the start-up jobs
// and delays, manual scenes, scene parts, and the main scene's start as the player sees it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/DocumentAsset.h"
#include "engine/ui/UIDocument.h"
#include "game/characters/Skins/MaterialResetter.h"
#include "game/core/Common/Helper.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/VarController.h"
#include "game/core/Metrics/FPSController.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/AdsController.h"
#include "game/online/External/LeaderboardController.h"
#include "game/online/External/LogsController.h"
#include "game/screens/UIComponents/MenuStates.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/GameHarness.h"
#include "tests/support/PlainScreens.h"

using Engine::GameObject;
using Types::State;
using Types::UIName;

namespace {

// Shared by the whole file so that lambdas without captures can write to it. It outlives each
// test, so SetUp empties it; a case that calls ResetEngine in the middle of a test keeps what was
// written before.
std::vector<std::string> journal;

// The tests set their own actions on states that have none, as a subsystem's set would.
using TestReducer = Core::CoreReducer;

// Gives "current/previous", so "Store/Lobby" means Store is current and Lobby came before it. It
// reads GameState::Current() without a null check, so Build must have run first.
std::string Now() {
    const auto* game = Core::GameState::Current();
    return std::string(Engine::ToString(game->state)) + "/" + std::string(Engine::ToString(game->prevState));
}

// A small main scene: GameState over a temporary profile, the job queue, the services the start-up
// calls, a screen per UIName over a one-line document, and the state machine with every
// subsystem's states and services registered, as the game registers them.
class CoreReducerTest : public Testing::ProfileFixture {
protected:
    // The base fixture sets up first and the subsystems are registered on top of it. Registration
    // has to come before any Build, because the machine takes over the registered sets when it
    // starts.
    void SetUp() override {
        ProfileFixture::SetUp();
        Content::RegisterSubsystems();
        journal.clear();
    }
    // A reset forgets what the subsystems registered; the game registers it again at start-up.
    void ResetEngine() {
        // The same order as in SetUp: registering before the reset would lose the sets again, and
        // the next machine would start without them.
        ProfileFixture::ResetEngine();
        Content::RegisterSubsystems();
    }

    // `manual` as authored; the reducer has not started until the first frame runs.
    TestReducer* Build(bool manual, State initial = State::Menu) {
        // GameState comes first, because the tests and Now() reach it through Current() as soon as
        // Build returns.
        GameObject::Create("GameState")->AddComponent<Core::GameState>();
        GameObject* services = GameObject::Create("Services");
        services->AddComponent<Common::Jobs>();
        logs = services->AddComponent<External::LogsController>();
        services->AddComponent<External::AdsController>();
        services->AddComponent<External::LeaderboardController>();
        services->AddComponent<Core::VarController>();
        services->AddComponent<Metrics::FPSController>();
        resetter = GameObject::Create("MaterialResetter")->AddComponent<Skins::MaterialResetter>();

        manager = Testing::BuildPlainScreens();
        GameObject* screens = &manager->gameObject();
        screens->SetActive(true);

        // Created inactive so that IsManual, InitialState and SceneObjects are all in place before
        // SetActive enables the component. Enabling puts the machine on the bus at once, while its
        // tables are filled only in the first Step.
        GameObject* go = GameObject::Create("CoreReducer", nullptr, false);
        reducer = go->AddComponent<TestReducer>();
        reducer->IsManual = manual;
        reducer->InitialState = initial;
        // The carousel also starts inactive, and Build leaves it so; it is handed to the reducer
        // under the key the menu states use to find it.
        carousel = GameObject::Create("CharacterPickScene", nullptr, false);
        reducer->SceneObjects[UIComponents::MenuStates::CHARACTER_PICK_SCENE] = carousel;
        go->SetActive(true);
        return reducer;
    }
    // "none" stands for no screen shown yet, which lets a test compare plain strings without
    // checking for null.
    std::string ShownName() const {
        return manager->Shown() ? std::string(Engine::ToString(manager->Shown()->UIName)) : "none";
    }
    // Counts by event name alone and ignores parameter and value; each comparison adds 0 or 1.
    int Logged(const std::string& name) const {
        int count = 0;
        for (const auto& e : logs->Events()) count += e.name == name;
        return count;
    }
    static Core::GameState& Game() { return *Core::GameState::Current(); }
    // Requests go over the bus, as they do in the game, rather than straight to the reducer. The
    // listeners run inside the emit, so a test can check the result on the next line without a
    // Step.
    static void Request(State state) { Core::EventEmitter::EmitStateChange(state); }

    TestReducer* reducer = nullptr;
    UI::UIController* manager = nullptr;
    External::LogsController* logs = nullptr;
    Skins::MaterialResetter* resetter = nullptr;
    GameObject* carousel = nullptr;
};

}  // namespace

// --- The transition rule --------------------------------------------------------------------------

TEST_F(CoreReducerTest, RequestForTheCurrentStateRunsNoAction) {
    // The previous state is set to Lobby by hand as a marker. If the second Store request were
    // recorded, the previous state would become Store and Now() would read "Store/Store".
    Build(true);
    Step();
    Request(State::Store);
    ASSERT_EQ(Logged("store_enter"), 1);
    Game().prevState = State::Lobby;
    Request(State::Store);
    EXPECT_EQ(Logged("store_enter"), 1) << "the enter action of Store ran again";
    EXPECT_EQ(Now(), "Store/Lobby") << "nothing recorded either";
}

TEST_F(CoreReducerTest, ExitThenEnterThenRecordWithListenersAroundIt) {
    // A listener added before the state machine hears the old state, one added after the new one.
    Testing::BusRecorder before;
    before.Watch(Core::EventEmitter::OnStateChange);
    std::vector<std::string> heard;
    // A lambda cannot be compared with another, so each listener gets a key made from the address
    // of heard and a number. The same key takes it off the bus at the end.
    Core::EventEmitter::OnStateChange.Add(Engine::ListenerId::Keyed(&heard, 0),
                                          [&](State) { heard.push_back("before sees " + Now()); });
    // Build enables the reducer and so adds its listener here, between the two keyed ones.
    // Listeners are called in the order they were added, which is why one hears the old state and
    // the other the new one.
    Build(true);
    Core::EventEmitter::OnStateChange.Add(Engine::ListenerId::Keyed(&heard, 1),
                                          [&](State) { heard.push_back("after sees " + Now()); });
    Step();
    Request(State::Prologue);
    reducer->OnExit(State::Prologue, [] { journal.push_back("exit Prologue in " + Now()); });
    reducer->OnEnter(State::Hint, [] { journal.push_back("enter Hint in " + Now()); });
    // Both listeners also heard the Prologue request above, so those two entries are dropped
    // before the request under test.
    heard.clear();
    Request(State::Hint);
    // Both actions see Prologue/None: the exit action runs first, then the enter action, and only
    // then is Hint recorded. An enter action that reads the current state therefore gets the state
    // being left.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit Prologue in Prologue/None", "enter Hint in Prologue/None"}));
    EXPECT_EQ(Now(), "Hint/Prologue");
    EXPECT_EQ(heard, (std::vector<std::string>{"before sees Prologue/None", "after sees Hint/Prologue"}));
    // The lambdas hold a reference to the local heard, so they must be off the bus before the test
    // returns.
    Core::EventEmitter::OnStateChange.Remove(Engine::ListenerId::Keyed(&heard, 0));
    Core::EventEmitter::OnStateChange.Remove(Engine::ListenerId::Keyed(&heard, 1));
}

// Store is entered first to have a screen up. SpInit has no enter action, so it becomes current
// with Store as its previous state while the Store screen stays.
TEST_F(CoreReducerTest, StatesWithoutActionsStillBecomeCurrent) {
    Build(true);
    Step();
    Request(State::Store);
    for (State state : {State::SpInit}) {
        State previous = Game().state;
        ASSERT_FALSE(reducer->HasEnterAction(state));
        Request(state);
        EXPECT_EQ(Game().state, state);
        EXPECT_EQ(Game().prevState, previous);
        EXPECT_EQ(ShownName(), "Store") << "nothing rendered for " << Engine::ToString(state);
    }
}

TEST_F(CoreReducerTest, RequestBeforeTheMachineStartsOnlyRecordsTheState) {
    Build(true);
    Request(State::Store);  // enabled and listening, but Start has not filled the tables yet
    EXPECT_EQ(Now(), "Store/None");
    EXPECT_EQ(ShownName(), "none");
    EXPECT_EQ(Logged("store_enter"), 0);
}

// An enter action may send the machine on to another state. The request Init with the tutorial
// passed ends in BattlepassInit with Init as previous state, so the requested state is recorded on
// the way and not skipped.
TEST_F(CoreReducerTest, RedirectsAreEnteredInTheSameCallAndOthersHearOnlyTheFirst) {
    struct Case {
        const char* name;
        bool tutorialPassed;
        State request;
        State finalState;
        State finalPrev;
        std::string screen;
    };
    // The screen "Store" in a row means that neither the requested nor the final state showed one,
    // so the screen from the Store request made before it is still up.
    const Case cases[] = {
        {"Init after the tutorial", true, State::Init, State::BattlepassInit, State::Init, "Loading"},
        {"Init before the tutorial", false, State::Init, State::TutorialV3Init, State::Init, "Store"},
        {"SettingsExit", false, State::SettingsExit, State::BattlepassInit, State::SettingsExit, "Loading"},
        {"BpNext with the rooms pass locked", false, State::BpNext, State::BpSpInit, State::BpNext, "Store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh world, since the previous case leaves its own state, profile
        // values and screen behind.
        ResetEngine();
        Build(true);
        Step();
        Game().SetIsTutorialV3Passed(c.tutorialPassed);
        Request(State::Store);
        // Made after the Store request, so the recorder holds just the request under test. One
        // entry in it shows that the redirect is not sent over the bus: listeners that need the
        // final state must read it from GameState.
        Testing::BusRecorder bus(Core::EventEmitter::OnStateChange);
        // This scene has no rooms for a ride to start in.
        if (c.finalState == State::BpSpInit) ExpectLogError("holds no BpRoomController");
        Request(c.request);
        EXPECT_EQ(Game().state, c.finalState);
        EXPECT_EQ(Game().prevState, c.finalPrev);
        EXPECT_EQ(ShownName(), c.screen);
        EXPECT_EQ(bus.Texts(),
                  (std::vector<std::string>{"OnStateChange(" + std::string(Engine::ToString(c.request)) + ")"}));
    }
}

// SetNextState does not enter the next state on the spot. Each state is recorded before the
// following one is entered, so SpInit, Prologue, Hint gives "Prologue/SpInit" inside Hint's action
// and "Hint/Prologue" at the end. The state the chain started from is no longer visible.
TEST_F(CoreReducerTest, ThreeStatesInOneCallLeavePrevStateOnTheMiddleOne) {
    Build(true);
    Step();
    // Actions are set after the first Step because the machine fills its tables when it starts.
    reducer->OnEnter(State::SpInit, [this] { reducer->SetNextState(State::Prologue); });
    reducer->OnEnter(State::Prologue, [this] { reducer->SetNextState(State::Hint); });
    reducer->OnEnter(State::Hint, [] { journal.push_back("enter Hint in " + Now()); });
    Request(State::SpInit);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Hint in Prologue/SpInit"}));
    EXPECT_EQ(Now(), "Hint/Prologue");
}

// The redirect is looked at once Hint is recorded, so it meets the rule for the current state and
// is dropped: one entry, and the previous state stays None instead of turning into Hint.
TEST_F(CoreReducerTest, RedirectToTheStateJustEnteredStops) {
    Build(true);
    Step();
    int entered = 0;
    reducer->OnEnter(State::Hint, [&] {
        ++entered;
        reducer->SetNextState(State::Hint);
    });
    Request(State::Hint);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(Now(), "Hint/None");
}

TEST_F(CoreReducerTest, RedirectLoopIsCutOffWithAnErrorInsteadOfHanging) {
    Testing::LogRecorder log;
    Build(true);
    Step();
    int entered = 0;
    reducer->OnEnter(State::Prologue, [&] {
        ++entered;
        reducer->SetNextState(State::Hint);
    });
    reducer->OnEnter(State::Hint, [&] {
        ++entered;
        reducer->SetNextState(State::Prologue);
    });
    // The expected text spells out 16, while the count below uses MAX_REDIRECTS, so changing the
    // limit means changing this text too.
    ExpectLogError("CoreReducer: more than 16 redirects after Prologue");
    Request(State::Prologue);
    // The requested entry is not a redirect, hence the 1. With a limit of 16 the two actions run
    // 17 times in turn, beginning and ending with Prologue.
    EXPECT_EQ(entered, 1 + Core::CoreReducer::MAX_REDIRECTS);
    EXPECT_NE(log.Find(Engine::LogLevel::Error, "redirects after Prologue"), "");
    // Replaces the two looping actions, which also hold a reference to the local counter.
    reducer->OnEnter(State::Prologue, nullptr);
    reducer->OnEnter(State::Hint, nullptr);
    Request(State::Store);
    EXPECT_EQ(Game().state, State::Store) << "the machine works on after a cut-off chain";
    EXPECT_EQ(ShownName(), "Store");
}

// Sets are kept by name and copied into the machine's tables at its start. Registering or removing
// a set therefore affects machines that start later, not one that is already running.
TEST_F(CoreReducerTest, SubsystemStatesComeFromTheSetsRegisteredWhenTheMachineStarts) {
    int filled = 0;
    const auto newSubsystem = [&](Core::CoreReducer& machine) {
        ++filled;
        // Prologue has no action of its own here, whereas Play has one in the core. The set's
        // action wins over the core's, which is how a subsystem can take over a state.
        machine.OnEnter(State::Prologue, [] { journal.push_back("Prologue"); });
        machine.OnEnter(State::Play, [] { journal.push_back("Play, replaced"); });
    };
    Core::CoreReducer::RegisterStates("new subsystem", newSubsystem);
    Core::CoreReducer::RegisterStates("new subsystem", newSubsystem);  // a second start-up
    Core::CoreReducer::UnregisterStates("pass");
    Build(true);
    Step();
    // The set refers to locals of this test, so it must not stay registered for a later machine.
    // Taking it out after the start also shows that the actions already handed over keep working.
    Core::CoreReducer::UnregisterStates("new subsystem");
    EXPECT_EQ(filled, 1) << "registered twice, filled once";
    Request(State::Prologue);
    Request(State::Play);
    EXPECT_EQ(journal, (std::vector<std::string>{"Prologue", "Play, replaced"})) << "kept after the set is gone";
    EXPECT_EQ(ShownName(), "none") << "the core's own Play action was replaced";
    EXPECT_TRUE(reducer->HasEnterAction(State::Loading)) << "the core's own";
    EXPECT_TRUE(reducer->HasEnterAction(State::Store)) << "the menu's set";
    EXPECT_FALSE(reducer->HasEnterAction(State::BattlepassInit)) << "the passes' set was gone before the start";
}

// --- Start-up ------------------------------------------------------------------------------------

TEST_F(CoreReducerTest, StartUpLoadsThenShowsTheFirstStateOneJobPerFrame) {
    // The value is saved before the scene is built, so the 0 seen after the first frame can only
    // mean that loading has not happened yet.
    Raw().SetInt("Oil", 7);
    SaveRaw();
    Build(false);
    // The frames run as follows: the first enters Loading and shows its screen, the second loads
    // the profile, the third enters the first state and logs config_var. Loading is on screen
    // before the slower work begins.
    Step();
    EXPECT_EQ(Game().state, State::Loading);
    EXPECT_EQ(ShownName(), "Loading");
    EXPECT_EQ(Game().Oil(), 0) << "the profile is not loaded in the first frame";
    Step();
    EXPECT_EQ(Game().Oil(), 7);
    EXPECT_EQ(Game().state, State::Loading);
    EXPECT_EQ(logs->Events().size(), 0u);
    Step();
    EXPECT_EQ(Game().state, State::Menu);
    EXPECT_EQ(ShownName(), "Menu");
    ASSERT_EQ(logs->Events().size(), 1u);
    EXPECT_EQ(logs->Events()[0],
              (External::LogsController::LoggedEvent{"config_var", "var", std::to_string(Game().Var())}));
    EXPECT_TRUE(Game().Var() == 43 || Game().Var() == 44);
}

// An exit reason other than None wins over InitialState, whatever that is; with None the authored
// InitialState is used.
TEST_F(CoreReducerTest, FirstStateIsTheExitReasonWhenAnOnlineSessionEndedWithOne) {
    struct Case {
        Types::MpExitReason reason;
        State initial;
        State expected;
    };
    const Case cases[] = {
        {Types::MpExitReason::None, State::Menu, State::Menu},
        {Types::MpExitReason::None, State::LobbyInit, State::LobbyInit},
        {Types::MpExitReason::Fail, State::Menu, State::MpExitReason},
        {Types::MpExitReason::GameNotFound, State::LobbyInit, State::MpExitReason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::ToString(c.reason)) + " " + std::string(Engine::ToString(c.initial)));
        ResetEngine();
        Build(false, c.initial);
        // Set between Build and the first Step, as if left over from a session. The choice is made
        // in the third frame, hence Step(3).
        Game().MpExitReason = c.reason;
        Step(3);
        EXPECT_EQ(Game().state, c.expected);
    }
}

TEST_F(CoreReducerTest, LastStartUpJobsInitAdsThenPutTheShippedTexturesBack) {
    auto material = Engine::Material::Create("Lit");
    auto shipped = Engine::Texture::FromPixels(1, 1, {255, 255, 255, 255});
    auto gallery = Engine::Texture::FromPixels(1, 1, {0, 0, 0, 255});
    Build(false);
    // Materials and Textures are matched by position, so material 0 gets texture 0 back. The lists
    // are filled after Build but before the job that reads them.
    resetter->Materials = {material};
    resetter->Textures = {shipped};
    material->SetMainTexture(gallery);
    // Three frames reach the first state and the fourth runs one more job, so the gallery texture
    // is still there. The fifth frame puts the shipped one back.
    Step(4);
    EXPECT_EQ(material->mainTexture(), gallery);
    Step();
    EXPECT_EQ(material->mainTexture(), shipped);
}

TEST_F(CoreReducerTest, DelaysStartTheLeaderboardAfterOneSecondAndLogFpsAfterFive) {
    // Frames of 1/64 s add up exactly; the delays count from the start in the first frame.
    constexpr double FRAME = 1.0 / 64;
    Testing::LogRecorder log;
    Build(false);
    // The start falls in the first frame, so after 64 frames just 63/64 s have passed since then.
    // The 65th frame is the one at exactly 1 s.
    Step(64, FRAME);
    EXPECT_EQ(log.Find(Engine::LogLevel::Info, "Leaderboard"), "");
    Step(1, FRAME);
    EXPECT_NE(log.Find(Engine::LogLevel::Info, "Leaderboard"), "") << "the board starts loading at 1 s";
    // This brings the total to 320 frames, or 319/64 s since the start, one frame short of five
    // seconds. The next Step lands on 5 s exactly.
    Step(4 * 64 - 1, FRAME);
    EXPECT_EQ(Logged("fps"), 0);
    EXPECT_TRUE(Metrics::FPSController::Enabled);
    Step(1, FRAME);
    ASSERT_EQ(Logged("fps"), 1);
    EXPECT_EQ(logs->Events().back().value, std::to_string(static_cast<int>(Metrics::FPSController::FPS)));
    EXPECT_FALSE(Metrics::FPSController::Enabled) << "the meter is off once logged";
}

TEST_F(CoreReducerTest, ManualSceneQueuesNothing) {
    Raw().SetInt("Oil", 7);
    SaveRaw();
    Build(true);
    // Far more frames than the start-up jobs need, so a job queued by mistake would have run and
    // left a trace in one of the checks below.
    Step(400);
    EXPECT_EQ(Game().state, State::None);
    EXPECT_EQ(ShownName(), "none") << "no loading screen";
    EXPECT_EQ(Game().Oil(), 0) << "no profile loaded";
    EXPECT_EQ(logs->Events().size(), 0u) << "neither config_var nor fps";
    EXPECT_EQ(Common::Jobs::Pending(), 0u);
}

// --- Scene parts ---------------------------------------------------------------------------------

namespace {

// A scene part that counts the state requests it hears while it is enabled.
class Listening : public Engine::Component {
public:
    // One count for all instances, so two live parts would add 2 for a single request. It is
    // static and keeps its value, so a test sets it to 0 before counting.
    static inline int heard = 0;

protected:
    // Adding and removing are paired on enable and disable, so a part that is destroyed or
    // switched off leaves the bus.
    void OnEnable() override { Core::EventEmitter::OnStateChange.Add(this, &Listening::Hear); }
    void OnDisable() override { Core::EventEmitter::OnStateChange.Remove(this, &Listening::Hear); }

private:
    void Hear(State) { ++heard; }
};

}  // namespace

TEST_F(CoreReducerTest, MakingAPartAgainReplacesTheLiveOneInsteadOfLeakingIt) {
    // A Ref turns false once its object is destroyed, so the test can ask about the earlier lobby
    // without touching freed memory.
    std::vector<Engine::Ref<GameObject>> lobbies;
    Engine::Templates::Register("Lobby", [&](GameObject& root) {
        root.AddComponent<Listening>();
        lobbies.emplace_back(&root);
    });
    Build(true);
    Step();
    // Asked for again before the lobby is made (a second tap, a development key): both chains make
    // it at the end of the frame, while LobbyInit is still current.
    Request(State::LobbyInit);
    // Going through Menu is needed: a second LobbyInit request while LobbyInit is current would
    // run no action and make no second lobby.
    Request(State::Menu);
    Request(State::LobbyInit);
    Step();
    ASSERT_EQ(lobbies.size(), 2u);
    // Both lobbies were made in the frame before; the replaced one is gone only after this further
    // frame.
    Step();
    EXPECT_FALSE(lobbies[0]) << "the earlier lobby is destroyed";
    ASSERT_TRUE(lobbies[1]);
    EXPECT_EQ(reducer->Part("Lobby"), lobbies[1].Get());
    Listening::heard = 0;
    Request(State::Store);
    EXPECT_EQ(Listening::heard, 1) << "exactly one lobby listens";
}

TEST_F(CoreReducerTest, DestroyingAPartThatDoesNotExistDoesNothing) {
    Build(true);
    Step();
    // PrevExp reaching 12 below shows that the two transitions did their other work even though
    // there was no lobby to destroy.
    Game().SetExp(12);
    Request(State::Lobby);  // without LobbyInit: no lobby made
    Request(State::Menu);
    EXPECT_EQ(Game().PrevExp, 12);
    EXPECT_EQ(reducer->Part("Lobby"), nullptr);
    EXPECT_EQ(Game().state, State::Menu);
}

// --- The main scene's start, as the executable runs it headless ----------------------------------

namespace {

// Unlike the fixture above, this one builds no scene by hand: Boot runs the game's own boot and
// main scenes, with their real screens and buttons.
class MainSceneStartTest : public Testing::GameHarness {};

}  // namespace

TEST_F(MainSceneStartTest, EmptyProfileStartsInTheMenuOnTheThirdFrameOfTheMainScene) {
    Boot();
    Frames(2);  // the boot scene loads the main scene by key; it replaces it at the end of frame 2
    ASSERT_EQ(Engine::SceneManager::ActiveSceneName(), "Main");
    Frames();
    // State() calls the harness, while State::Loading names the enum. The two can share a name
    // because C++ skips functions when it looks up a name before "::".
    EXPECT_EQ(State(), State::Loading);
    EXPECT_EQ(ShownName(), "Loading");
    EXPECT_EQ(Game().Var(), 0) << "profile not loaded yet";
    Frames();
    EXPECT_EQ(State(), State::Loading);
    Frames();
    EXPECT_EQ(State(), State::Menu);
    EXPECT_EQ(ShownName(), "Menu");
    const int var = Game().Var();
    EXPECT_TRUE(var == 43 || var == 44) << var;
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"config_var var=" + std::to_string(var)}));
    // The limit is five seconds at 60 frames a second plus ten spare frames, so a missing fps
    // event fails the test instead of running forever.
    ASSERT_TRUE(FramesUntil([] { return Analytics().size() == 2; }, 5 * 60 + 10));
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the measured number open.
    EXPECT_EQ(Analytics()[1].rfind("fps value=", 0), 0u);
    // The clock also counts the two boot frames, so the event is due at about 2/60 + 5 = 5.033 s.
    EXPECT_NEAR(Engine::Time::timeAsDouble(), 2.0 / 60 + 5.0, 0.02) << "five seconds after the main scene started";

    // Starts the game again over the saved profile. The variant is either 43 or 44, so it must be
    // read back rather than chosen anew.
    Reopen();
    ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
    EXPECT_EQ(Game().Var(), var) << "a second start keeps the variant";
}

// A locked character bought on the unlock screen is introduced on its own stage, and the
// introduction's Next takes it into the lobby.
TEST_F(MainSceneStartTest, ACharacterUnlockedFromTheMenuIsIntroducedAndTakenIntoTheLobby) {
    Boot();
    ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
    // Enough for the unlock, which takes 10: 25 before, 15 after.
    Game().SetOil(25);
    // Two steps along the carousel from the first character reach Eg, which is still locked and so
    // offers UnlockButton.
    for (const char* button : {"Next", "Next"}) ASSERT_TRUE(Tap(button)) << button;
    ASSERT_EQ(Game().Character, Types::CharacterName::Eg);
    ASSERT_TRUE(Tap("UnlockButton"));
    ASSERT_EQ(ShownName(), "CharacterUnlock");
    ASSERT_TRUE(Tap("Unlock"));
    EXPECT_EQ(State(), State::CharacterIntroScene);
    EXPECT_EQ(Game().Oil(), 15);
    // The state changes at once with the tap, but the introduction screen appears later. Its Next
    // button can be tapped only after that, so the test waits up to three seconds.
    ASSERT_TRUE(FramesUntil([] { return ShownName() == "CharacterIntro"; }, 3 * 60)) << "the glide ends";
    ASSERT_TRUE(Tap("Next"));
    EXPECT_TRUE(FramesUntil([] { return State() == State::Lobby; }));
    EXPECT_EQ(Game().Character, Types::CharacterName::Eg);
    EXPECT_TRUE(Common::Helper::IsCharacterUnlocked(Game()));
}

TEST_F(MainSceneStartTest, MenuButtonsAreTappableGoLeadsToTheLobbyAndTheCarouselShowsOnlyOnMenuScreens) {
    Boot();
    ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
    // The carousel is searched for by name because the scene is loaded, not built by the test. The
    // cast gives both returns the same type, without which the lambda's return type could not be
    // deduced.
    auto* carousel = [] {
        for (auto* object : Engine::World::Current().Objects()) {
            if (object->name() == "CharacterPickScene") return object;
        }
        return static_cast<GameObject*>(nullptr);
    }();
    ASSERT_NE(carousel, nullptr);
    EXPECT_TRUE(carousel->activeSelf());
    // The arrows page the carousel and stay on the menu.
    for (const char* button : {"Next", "Prev"}) EXPECT_TRUE(Tap(button)) << button;
    EXPECT_EQ(State(), State::Menu);
    // Shows that Tap can fail, which gives the successful taps around it their meaning.
    EXPECT_FALSE(Tap("NoSuchButton"));
    // Go goes into the game, by way of the lobby.
    EXPECT_TRUE(Tap("Go"));
    // The lobby is not reached within the tap itself, so frames run until the state arrives.
    EXPECT_TRUE(FramesUntil([] { return State() == State::Lobby; }));
    // Asks for Store over the bus instead of through a button. The carousel must be hidden within
    // the same call, since no frame runs before the check.
    Request(State::Store);
    EXPECT_FALSE(carousel->activeSelf());
    EXPECT_EQ(ShownName(), "Store");
}
