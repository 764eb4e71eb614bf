// The session start of the online scene: the start arguments the elevator's flags make, the key's
// checks and identifier, the shutdown's exit reasons, the region choice; and, against the services
// in this process, starts that fail, repeat or make the private key.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/services/Services.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Common/RegionSelector.h"
#include "game/online/Common/SessionKey.h"
#include "game/online/Multiplayer/ConnectionController.h"
#include "game/online/Multiplayer/Register.h"
#include "game/online/Multiplayer/SessionRunner.h"
#include "game/online/Multiplayer/SessionStarter.h"
#include "services/backend/Server.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/PlainScreens.h"

namespace {

using Core::EventEmitter;
using Core::GameState;
using Engine::GameObject;
using Engine::Wire::ShutdownReason;
using Multiplayer::SessionRunner;
using Multiplayer::SessionStarter;
using Types::MpExitReason;
using Types::State;

class SessionStartTest : public Testing::ProfileFixture {
protected:
    // The profile is opened by the base first, and GameState is made afresh for each test, so
    // flags and keys set by one test do not reach the next.
    void SetUp() override {
        ProfileFixture::SetUp();
        game = GameObject::Create("GameState")->AddComponent<GameState>();
    }

    // Frames until `done`, with the services' threads given real time to answer.
    bool Until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
        // The limit is in real time, not in frames, because the answers come from other threads.
        // The condition is tested before the clock on each pass, so one that already holds returns
        // without a step, and the effect of the last step is still seen before giving up.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    GameState* game = nullptr;
};

TEST_F(SessionStartTest, StartArgumentsFollowTheElevatorFlags) {
    struct Case {
        bool joining, isPrivate;
        const char* key;
        std::optional<std::string> name;
        bool mayCreate, hidden;
        const char* region;
    };
    // The region is the part before the first hyphen, lower-cased: "EU-0A1B2C3D-123" gives "eu",
    // while the session name keeps the typed capitals. A key that starts with a hyphen gives an
    // empty region. No session name at all, as on a public ride, is nullopt and not an empty
    // string.
    const Case cases[] = {
        {false, false, "", std::nullopt, true, false, ""},
        {false, false, "EU-0A1B2C3D-123", std::nullopt, true, false, ""},  // a public ride ignores the key
        {true, false, "EU-0A1B2C3D-123", "EU-0A1B2C3D-123", false, false, "eu"},
        {false, true, "usw-0A1B2C3D-000", "usw-0A1B2C3D-000", true, true, "usw"},
        {true, true, "asia-0A1B2C3D-808", "asia-0A1B2C3D-808", false, false, "asia"},  // the join is tested first
        {false, true, "-0A1B2C3D-123", "-0A1B2C3D-123", true, true, ""},               // the default region
    };
    for (const Case& c : cases) {
        game->IsJoiningSession = c.joining;
        game->IsPrivateSession = c.isPrivate;
        game->SessionKey = c.key;
        // The scene number is passed straight through to the arguments, and the check below
        // expects the same -1 back. The player limit and the two properties do not depend on the
        // flags, so they are compared for each row.
        const Engine::SessionStartArgs args = SessionStarter::BuildArgs(-1);
        SCOPED_TRACE(c.key);
        EXPECT_EQ(args.sessionName, c.name);
        EXPECT_EQ(args.mayCreate, c.mayCreate);
        EXPECT_EQ(args.hidden, c.hidden);
        EXPECT_EQ(args.fixedRegion, c.region);
        EXPECT_EQ(args.playerLimit, 3);
        EXPECT_EQ(args.scene, -1);
        const Engine::Wire::CustomProperties properties = {{"VERSION", int32_t{35}}, {"IS_OPEN", true}};
        EXPECT_EQ(args.properties, properties);
    }
    // The region setting is lower-cased in the same way as the region taken from a key, and an
    // empty one stays empty.
    EXPECT_EQ(SessionStarter::BuildSetting("EU").FixedRegion, "eu");
    EXPECT_EQ(SessionStarter::BuildSetting("").FixedRegion, "");
}

TEST_F(SessionStartTest, TypedKeysAreCheckedBeforeUse) {
    struct Case {
        std::string key;
        bool usable;
    };
    // The length limit lies between two rows: "eu-" with 61 digits is 64 characters and passes,
    // while 65 letters fail. The region part is held to a stricter form than the rest, so a blank
    // inside it or 22 letters are refused. A line break or bytes outside ASCII make a key unusable
    // wherever they stand.
    const Case cases[] = {
        {"eu-0A1B2C3D-123", true},
        {"EU-0A1B2C3D-123", true},  // looked up lower-cased
        {"-0A1B2C3D-123", true},    // no region part: the default region
        {"nohyphen", true},         // all region
        {"", false},
        {std::string(65, 'a'), false},
        {"eu-" + std::string(61, '1'), true},
        {"e u-0A1B2C3D-123", false},  // a region part that is no region code
        {"thisregioniswaytoolong-1-1", false},
        {"eu-0A1B\n2C3D-123", false},
        {"eu-0A1B2C3D-12\xc3\xa9", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Common::SessionKey::IsUsable(c.key), c.usable) << c.key;
}

TEST_F(SessionStartTest, InstallationIdentifierIsMadeOnceAndKeptInTheProfile) {
    const std::string id = Common::SessionKey::InstallationId();
    // Eight upper-case hexadecimal digits, the same form as the middle part of the keys in the
    // tables above.
    ASSERT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}"))) << id;
    EXPECT_EQ(Raw().GetString(Common::SessionKey::INSTALLATION_ENTRY, ""), id);
    // Another process on the same profile reads the same one.
    Common::SessionKey::ResetForTests();
    EXPECT_EQ(Common::SessionKey::InstallationId(), id);
    EXPECT_TRUE(Common::SessionKey::GetKey("eu").starts_with("eu-" + id + "-"));

    // A stored entry is checked for its form before it is used. This one does not match, so a new
    // identifier is made and written over it, which the last comparison reads back from the
    // profile.
    Raw().SetString(Common::SessionKey::INSTALLATION_ENTRY, "not-an-id");
    Common::SessionKey::ResetForTests();
    const std::string remade = Common::SessionKey::InstallationId();
    EXPECT_TRUE(std::regex_match(remade, std::regex("[0-9A-F]{8}"))) << remade;
    EXPECT_EQ(Raw().GetString(Common::SessionKey::INSTALLATION_ENTRY, ""), remade);
}

TEST_F(SessionStartTest, ShutdownReasonsBecomeExitReasons) {
    struct Case {
        MpExitReason before;
        ShutdownReason reason;
        MpExitReason after;
    };
    // Only a full game and a game not found write an exit reason of their own. Other reasons leave
    // what is there, so a Success or Fail set before the session was closed survives the shutdown
    // that follows it.
    const Case cases[] = {
        {MpExitReason::None, ShutdownReason::GameIsFull, MpExitReason::GameIsFull},
        {MpExitReason::None, ShutdownReason::GameNotFound, MpExitReason::GameNotFound},
        {MpExitReason::Success, ShutdownReason::Ok, MpExitReason::Success},  // after a return exit
        {MpExitReason::Fail, ShutdownReason::Ok, MpExitReason::Fail},        // after every player is downed
        {MpExitReason::None, ShutdownReason::ConnectionTimeout, MpExitReason::None},
        {MpExitReason::Success, ShutdownReason::Disconnected, MpExitReason::Success},
    };
    auto* controller = GameObject::Create("Connection")->AddComponent<Multiplayer::ConnectionController>();
    for (const Case& c : cases) {
        // Made anew for each row, so its texts hold this one shutdown's events and the comparison
        // means exactly one exit event, even where the exit reason did not change.
        Testing::BusRecorder bus(EventEmitter::OnSessionExit);
        game->MpExitReason = c.before;
        controller->OnShutdown(c.reason);
        EXPECT_EQ(game->MpExitReason, c.after) << Engine::ToString(c.reason);
        EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnSessionExit()"}) << "on every shutdown";
    }
    ExpectLogError("ConnectionController: the scene has no session runner");
    controller->OnDisconnectedFromServer(ShutdownReason::ConnectionTimeout);
    controller->OnConnectFailed(ShutdownReason::ConnectionRefused);
    EXPECT_EQ(Logged().Count("OnDisconnectedFromServer ConnectionTimeout", Engine::LogLevel::Info), 1);
    EXPECT_EQ(Logged().Count("OnConnectFailed ConnectionRefused", Engine::LogLevel::Info), 1);
}

TEST_F(SessionStartTest, BestRegionIsTheLowestPingTheFirstListedOfEqualOnes) {
    struct Case {
        std::vector<Engine::RegionPing> regions;
        const char* best;
    };
    // A later region replaces the best one only with a strictly lower ping. In the fourth row "us"
    // at 20 beats "asia" at 90, and "eu", also at 20, does not displace it. An empty list gives an
    // empty name.
    const Case cases[] = {
        {{{"eu", "", 40}, {"us", "", 20}, {"asia", "", 90}}, "us"},
        {{{"eu", "", 20}, {"us", "", 20}}, "eu"},
        {{{"us", "", 20}, {"eu", "", 20}}, "us"},
        {{{"asia", "", 90}, {"us", "", 20}, {"eu", "", 20}}, "us"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Multiplayer::RegionSelector::Best(c.regions), c.best);
}

// The online scene's session object over the services in this process (their session server has
// the one region "local").
class LiveSessionStartTest : public SessionStartTest {
protected:
    // The base comes first because the services keep their database in the directory it provides.
    // The address is checked before connecting, so a session server that did not start stops the
    // test here and not in a later wait.
    void SetUp() override {
        SessionStartTest::SetUp();
        services = std::make_unique<Services::EmbeddedServices>((Directory() / "services.db").string());
        ASSERT_FALSE(services->SessionAddress().empty());
        Engine::Services::Connection::Connect(services->BaseUrl());
    }
    // The reverse of the set-up: the engine's objects go while the services are still running, and
    // the services are stopped last.
    void TearDown() override {
        SessionStartTest::TearDown();
        services.reset();
    }

    // The session object stays inactive until both components have been given their runner, so
    // neither wakes without one. The recorder, the shutdown list and the subscription are all
    // renewed, which lets a test call this once per row and count from zero.
    SessionRunner* BuildSession() {
        GameObject* session = GameObject::Create("Session", nullptr, false);
        runner = session->AddComponent<SessionRunner>();
        session->AddComponent<SessionStarter>()->Runner = runner;
        session->AddComponent<Multiplayer::ConnectionController>()->Runner = runner;
        session->SetActive(true);
        exits = std::make_unique<Testing::BusRecorder>(EventEmitter::OnSessionExit);
        shutdowns.clear();
        listening = runner->OnShutdown.Subscribe([this](ShutdownReason r) { shutdowns.push_back(r); });
        return runner;
    }

    std::unique_ptr<Services::EmbeddedServices> services;
    SessionRunner* runner = nullptr;
    std::unique_ptr<Testing::BusRecorder> exits;
    std::vector<ShutdownReason> shutdowns;
    Engine::Subscription listening;
};

TEST_F(LiveSessionStartTest, FailedStartsEndInAShutdownWithTheirReason) {
    struct Case {
        bool joining, isPrivate;
        std::string key;
        ShutdownReason reason;
        MpExitReason exit;
    };
    // "local" is a region the server has, so the first row fails only because no such session
    // exists, and it alone sets an exit reason. The next three keys are refused for their form:
    // empty, holding a control character, or 200 characters long. "mars" has the form of a region
    // code, so it passes that check and is refused as a region.
    const Case cases[] = {
        {true, false, "local-0A1B2C3D-123", ShutdownReason::GameNotFound, MpExitReason::GameNotFound},
        {true, false, "", ShutdownReason::InvalidArguments, MpExitReason::None},
        {false, true, "bad\x01key", ShutdownReason::InvalidArguments, MpExitReason::None},
        {true, false, std::string(200, 'k'), ShutdownReason::InvalidArguments, MpExitReason::None},
        {false, true, "mars-0A1B2C3D-123", ShutdownReason::InvalidRegion, MpExitReason::None},  // passed on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        BuildSession();
        game->IsJoiningSession = c.joining;
        game->IsPrivateSession = c.isPrivate;
        game->SessionKey = c.key;
        // The first row leaves GameNotFound behind, and an InvalidArguments shutdown does not
        // overwrite it, so without this reset the later rows would not read None.
        game->MpExitReason = MpExitReason::None;
        EventEmitter::EmitStateChange(State::MultiplayerStart);
        ASSERT_TRUE(Until([&] { return !shutdowns.empty(); }));
        EXPECT_EQ(shutdowns, std::vector<ShutdownReason>{c.reason});
        EXPECT_EQ(exits->Texts(), std::vector<std::string>{"OnSessionExit()"});
        EXPECT_EQ(game->MpExitReason, c.exit);
        EXPECT_FALSE(runner->IsActive());
        // The old session must be gone before the next is built. Otherwise its starter would still
        // be there to answer the next row's MultiplayerStart beside the new one.
        Engine::Destroy(&runner->gameObject());
        Step();
    }
}

TEST_F(LiveSessionStartTest, RepeatedStartJoinsTheOneOnItsWayAndEndsARunningSession) {
    BuildSession();
    EventEmitter::EmitStateChange(State::MultiplayerStart);
    EventEmitter::EmitStateChange(State::MultiplayerStart);
    // A shutdown also ends the wait, so a failed start is reported by the next line straight away
    // instead of after ten seconds.
    ASSERT_TRUE(Until([&] { return runner->IsRunning() || !shutdowns.empty(); }));
    ASSERT_TRUE(runner->IsRunning());
    // Further frames give a second start, had one been made, the time to show itself as a
    // shutdown.
    Step(10);
    EXPECT_TRUE(shutdowns.empty()) << "the repeated request made no second start";
    EXPECT_EQ(services->SessionAddress().empty(), false);

    // Asked for again inside the session: its loading screen would stay, so the session ends.
    EventEmitter::EmitStateChange(State::MultiplayerStart);
    ASSERT_TRUE(Until([&] { return !shutdowns.empty(); }));
    EXPECT_EQ(shutdowns, std::vector<ShutdownReason>{ShutdownReason::Ok});
    EXPECT_EQ(exits->Texts(), std::vector<std::string>{"OnSessionExit()"});
}

// MultiplayerGenerateKey on a state machine of the online scene.
class GenerateKeyTest : public LiveSessionStartTest {
protected:
    // The registration comes before the state machine is built, and IsManual is set while that
    // object is still inactive, so it is in force when the reducer wakes. The closing step lets
    // the new objects run a frame before a test emits its first state.
    void Build() {
        Game::RegisterMultiplayer();
        GameObject::Create("Jobs")->AddComponent<Common::Jobs>();
        Testing::BuildPlainScreens()->gameObject().SetActive(true);
        GameObject* go = GameObject::Create("CoreReducer", nullptr, false);
        go->AddComponent<Core::CoreReducer>()->IsManual = true;
        go->SetActive(true);
        BuildSession();
        Step();
    }
};

TEST_F(GenerateKeyTest, KeyNamesTheBestRegionThenTheKeyIsShown) {
    Build();
    // Created after Build, so the list starts with the state the test emits itself, and the second
    // entry is the one the key's completion brings.
    Testing::BusRecorder states(EventEmitter::OnStateChange);
    EventEmitter::EmitStateChange(State::MultiplayerGenerateKey);
    ASSERT_TRUE(Until([&] { return game->state == State::ElevatorKey; }));
    EXPECT_TRUE(
        std::regex_match(game->SessionKey, std::regex("local-" + Common::SessionKey::InstallationId() + "-[0-8]{3}")))
        << game->SessionKey;
    EXPECT_EQ(states.Texts(),
              (std::vector<std::string>{"OnStateChange(MultiplayerGenerateKey)", "OnStateChange(ElevatorKey)"}));
    EXPECT_TRUE(exits->Texts().empty());
}

TEST_F(GenerateKeyTest, NoRegionEndsThePrivateRideInsteadOfLeavingTheLoadingScreen) {
    // Undoes the connection made in SetUp, and does so before Build, so no component of the scene
    // sees the services as present.
    Engine::Services::Connection::GoOffline("the test's services are away");
    Build();
    EventEmitter::EmitStateChange(State::MultiplayerGenerateKey);
    ASSERT_TRUE(Until([&] { return !exits->Texts().empty(); }));
    // The failure takes the same path as a failed start: a shutdown with a reason, then the exit
    // event. The key stays empty and the state does not move on to ElevatorKey.
    EXPECT_EQ(shutdowns, std::vector<ShutdownReason>{ShutdownReason::InvalidRegion});
    EXPECT_EQ(game->SessionKey, "");
    EXPECT_EQ(game->state, State::MultiplayerGenerateKey);
}

TEST_F(GenerateKeyTest, AnswerAfterTheStateWasLeftChangesNothing) {
    Build();
    EventEmitter::EmitStateChange(State::MultiplayerGenerateKey);
    // Emitted with no frame in between, so whatever answer the first state asked for can only
    // arrive once that state has been left.
    EventEmitter::EmitStateChange(State::ElevatorSelect);
    // Long enough for the directory and the probe on loopback to answer.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < end) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(game->state, State::ElevatorSelect);
    EXPECT_EQ(game->SessionKey, "");
}

}  // namespace
