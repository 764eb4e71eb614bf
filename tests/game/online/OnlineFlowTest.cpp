// The analytics funnel, the sign-in and the ads against a fake of the online services and the
// desktop's ad and review services.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/AdService.h"
#include "engine/platform/ReviewService.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/External/AdsController.h"
#include "game/online/External/AuthController.h"
#include "game/online/External/CloudController.h"
#include "game/online/External/LogsController.h"
#include "game/online/External/RandomNameController.h"
#include "game/online/External/ReviewController.h"
#include "tests/game/online/FakeBackend.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using External::CloudController;
using ::testing::ElementsAre;

namespace {

class OnlineFlowTest : public Testing::EngineFixture {
protected:
    // The fake is put in place after the engine's own set-up. A test that calls ResetEngine has to
    // call Use again, as the sign-in table does for each row.
    void SetUp() override {
        EngineFixture::SetUp();
        backend.Use();
    }

    // Writes an event as "name" or "name(param=value)". The value is read as a string, which holds
    // for the funnel's events, whose numbers are turned to text before sending. An event carrying
    // a double, such as ad_impression, would make std::get throw here.
    static std::vector<std::string> Names(const std::vector<CloudController::Event>& events) {
        std::vector<std::string> names;
        for (const auto& e : events) {
            std::string text = e.name;
            if (e.paramName) text += "(" + *e.paramName + "=" + std::get<std::string>(e.paramValue) + ")";
            names.push_back(text);
        }
        return names;
    }
    // Joins the batches in the order they arrived, so tests compare the order of events without
    // depending on how they were split into requests.
    std::vector<std::string> Sent() const {
        std::vector<std::string> all;
        for (const auto& batch : backend.batches) {
            for (const auto& name : Names(batch)) all.push_back(name);
        }
        return all;
    }

    Testing::FakeBackend backend;
};

// Adds nothing to Component; it is there because a routine needs a component to run on.
struct Host : Engine::Component {};

}  // namespace

TEST_F(OnlineFlowTest, EventsAreHeldBackUntilTheServicesAnswerThenSentInTheirOrder) {
    // Set before the components exist, so the health check they send is already left without an
    // answer.
    backend.hold = true;
    GameObject* services = GameObject::Create("Services");
    auto* logs = services->AddComponent<External::LogsController>();
    auto* cloud = services->AddComponent<CloudController>();
    Step();  // the health check goes out
    logs->LogEvent("death");
    logs->LogIntEvent("win_return", "room", 3);
    // Seven events are logged from here on up to the ratio, counting the two before, and five are
    // kept. The once variants go by the event's name alone: the second "move" is dropped, and so
    // is the second "check_grade" although its value differs.
    logs->LogEventOnce("move");
    logs->LogEventOnce("move");
    logs->LogStringEventOnce("check_grade", "value", "A");
    logs->LogStringEventOnce("check_grade", "value", "B");
    logs->LogFloatEventOnce("ratio", "value", 0.25f);
    Step(3);
    EXPECT_TRUE(backend.batches.empty()) << "nothing before the services answered";
    EXPECT_FALSE(cloud->InitDone());
    backend.hold = false;
    // Frames for the released answer to arrive and for the held-back events to be sent. "win" is
    // logged only after that, so its place at the end of the list shows that the older events did
    // not fall behind a newer one.
    Step(2);
    EXPECT_TRUE(cloud->InitDone());
    logs->LogEvent("win");
    Step();
    EXPECT_THAT(Sent(),
                ElementsAre("death", "win_return(room=3)", "move", "check_grade(value=A)", "ratio(value=0.25)", "win"));
}

TEST_F(OnlineFlowTest, AnEventLoggedWhileTheQueueIsFlushedIsSentOnceAfterTheHeldBackOnes) {
    // Readiness may come from another thread: every event either goes with the flush or after it.
    for (int round = 0; round < 20; ++round) {
        auto* cloud = GameObject::Create("Services")->AddComponent<CloudController>();
        constexpr int EVENTS = 400;
        // Marks the services ready from a second thread while this one is still logging. The yield
        // and the 20 rounds vary the point at which the flush falls among the 400 events, since a
        // single round might hit no overlap at all.
        std::thread ready([cloud] {
            std::this_thread::yield();
            cloud->MarkReady();
        });
        for (int i = 0; i < EVENTS; ++i) cloud->LogIntEvent("n", "i", i);
        ready.join();
        // Read after the join, so both threads are done, and without a step, so the queue has not
        // been sent yet. Event i must stand at place i, which checks the order across the flush as
        // well as the count.
        const std::vector<CloudController::Event> out = cloud->Outgoing();
        ASSERT_EQ(out.size(), static_cast<size_t>(EVENTS)) << "none lost, none twice";
        for (int i = 0; i < EVENTS; ++i) ASSERT_EQ(std::get<std::string>(out[i].paramValue), std::to_string(i));
        EXPECT_TRUE(cloud->HeldBack().empty());
        // The object is destroyed and a frame run, so the next round starts without this
        // controller.
        Engine::Destroy(&cloud->gameObject());
        Step();
    }
}

TEST_F(OnlineFlowTest, WithoutAnAnswerTheHeldBackEventsAreBoundedAndNeverSent) {
    backend.healthy = false;
    auto* cloud = GameObject::Create("Services")->AddComponent<CloudController>();
    Step(2);
    EXPECT_TRUE(cloud->Unavailable());
    EXPECT_EQ(Logged().Count("Could not resolve all cloud service dependencies: Unavailable"), 1);
    const size_t extra = 5;
    // Events 0 to MAX_HELD_BACK + 4 are logged. The first five are pushed out, so the oldest left
    // carries the number 5. Five drops give one warning, not five.
    for (size_t i = 0; i < CloudController::MAX_HELD_BACK + extra; ++i) {
        cloud->LogIntEvent("n", "i", static_cast<int>(i));
    }
    const auto held = cloud->HeldBack();
    ASSERT_EQ(held.size(), CloudController::MAX_HELD_BACK);
    EXPECT_EQ(std::get<std::string>(held.front().paramValue), std::to_string(extra)) << "the oldest went";
    EXPECT_EQ(Logged().Count("the oldest events held back are dropped"), 1) << "one warning";
    Step(3);
    EXPECT_TRUE(backend.batches.empty());
}

TEST_F(OnlineFlowTest, AVerboseControllerWritesEachEventToTheConsoleAndSendsNothing) {
    auto* cloud = GameObject::Create("Services")->AddComponent<CloudController>();
    // Set before the first event and before any frame, so all three events take the console path
    // and none is queued for sending.
    cloud->IsVerbose = true;
    cloud->LogBaseEvent("move");
    cloud->LogIntEvent("win_return", "room", 3);
    cloud->LogFloatEvent("ratio", "value", 1.5f);
    Step(3);
    // An event without a parameter still writes the blanks before its name and its value, hence
    // the two at the end.
    EXPECT_NE(Logged().Find(Engine::LogLevel::Info, "LOGS move  "), "");
    EXPECT_EQ(Logged().Find(Engine::LogLevel::Info, "LOGS win_return"), "LOGS win_return room 3");
    EXPECT_EQ(Logged().Find(Engine::LogLevel::Info, "LOGS ratio"), "LOGS ratio value 1.5");
    EXPECT_TRUE(backend.batches.empty());
}

TEST_F(OnlineFlowTest, FloatsAreWrittenWithAPointWhateverTheLocale) {
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the string setlocale returns may be overwritten by the calls that
    // follow.
    const std::string saved = before ? before : "C";
    // A locale with a decimal comma, where the system has one.
    for (const char* comma : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C"}) {
        if (std::setlocale(LC_NUMERIC, comma)) break;
    }
    const struct {
        float value;
        // The shortest usual form is expected: 3.0 without a decimal part, 0.1f without the digits
        // of its binary rounding, and 1e10 with an exponent.
        const char* text;
    } cases[] = {{0.5f, "0.5"}, {-2.25f, "-2.25"}, {3.0f, "3"}, {0.1f, "0.1"}, {1e10f, "1e+10"}};
    for (const auto& c : cases) EXPECT_EQ(CloudController::FloatText(c.value), c.text);
    // The locale belongs to the whole process, so it has to be put back for the tests that follow.
    // The checks above are EXPECT and not ASSERT, so a failing one does not skip this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(OnlineFlowTest, SignInTable) {
    struct Case {
        const char* label;
        bool healthy, signInWorks, hold;
        int seconds;
        std::vector<std::string> bus;
        bool randomName;
    };
    // The last two rows differ only in their length and enclose the time limit: after 9 seconds
    // the attempt is still Loading, after 11 it has become Failed. A refusal, absent services and
    // a missed answer all end in the same events and a drawn name.
    const std::vector<Case> cases = {
        {"signed in",
         true,
         true,
         false,
         1,
         {"OnStateChange(ScoreboardAuth)", "OnAuthStateChange(Loading)", "OnAuthStateChange(Success)"},
         false},
        {"refused",
         true,
         false,
         false,
         1,
         {"OnStateChange(ScoreboardAuth)", "OnAuthStateChange(Loading)", "OnAuthStateChange(Failed)"},
         true},
        {"services away",
         false,
         true,
         false,
         1,
         {"OnStateChange(ScoreboardAuth)", "OnAuthStateChange(Loading)", "OnAuthStateChange(Failed)"},
         true},
        {"no answer for 9 s",
         true,
         true,
         true,
         9,
         {"OnStateChange(ScoreboardAuth)", "OnAuthStateChange(Loading)"},
         false},
        {"no answer for 11 s",
         true,
         true,
         true,
         11,
         {"OnStateChange(ScoreboardAuth)", "OnAuthStateChange(Loading)", "OnAuthStateChange(Failed)"},
         true},
    };
    External::AuthController::SetPlayerName("Mary Major");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row needs an engine without the previous controllers and their sign-in state. The
        // reset also makes it necessary to install the fake and set the player's name again.
        ResetEngine();
        backend.Use();
        External::AuthController::SetPlayerName("Mary Major");
        backend.healthy = c.healthy;
        backend.signInWorks = c.signInWorks;
        backend.hold = c.hold;
        auto* game = GameObject::Create("GameState")->AddComponent<Core::GameState>();
        GameObject* services = GameObject::Create("Services");
        services->AddComponent<CloudController>();
        services->AddComponent<External::RandomNameController>();
        auto* auth = GameObject::Create("Auth")->AddComponent<External::AuthController>();
        Step();
        Testing::BusRecorder bus(Core::EventEmitter::OnStateChange, Core::EventEmitter::OnAuthStateChange);
        auth->TryAuthenticate();
        // Sixty steps count as one second, so the rows run for 60, 540 or 660 frames.
        Step(60 * c.seconds);
        EXPECT_EQ(bus.Texts(), c.bus);
        if (c.randomName) {
            const std::string& name = game->ScoreboardName;
            // A drawn name is an adjective and a noun with one blank between them. The text on
            // either side must come from the controller's own lists.
            const size_t blank = name.find(' ');
            ASSERT_NE(blank, std::string::npos) << name;
            EXPECT_THAT(External::RandomNameController::ADJECTIVES, ::testing::Contains(name.substr(0, blank)));
            EXPECT_THAT(External::RandomNameController::NOUNS, ::testing::Contains(name.substr(blank + 1)));
        } else if (c.bus.size() == 3) {
            EXPECT_EQ(game->ScoreboardName, "Mary Major");
        }
    }
}

TEST_F(OnlineFlowTest, AfterASignInLaterAttemptsSucceedAtOnceAndAfterAFailureTheyTryAgain) {
    auto* game = GameObject::Create("GameState")->AddComponent<Core::GameState>();
    GameObject::Create("Services")->AddComponent<CloudController>();
    auto* auth = GameObject::Create("Auth")->AddComponent<External::AuthController>();
    External::AuthController::SetPlayerName("Mary");
    Step();
    backend.signInWorks = false;
    auth->TryAuthenticate();
    Step(5);
    // The failed attempt has put a drawn name in place, so the later "Mary" can only come from the
    // second sign-in.
    const std::string random = game->ScoreboardName;
    EXPECT_NE(random, "Mary");

    Testing::BusRecorder bus(Core::EventEmitter::OnAuthStateChange);
    backend.signInWorks = true;
    auth->TryAuthenticate();
    auth->TryAuthenticate();  // joins the attempt in flight
    Step(5);
    EXPECT_THAT(bus.Texts(),
                ElementsAre("OnAuthStateChange(Loading)", "OnAuthStateChange(Loading)", "OnAuthStateChange(Success)"))
        << "the failure is not taken for a success, and one answer serves both";
    // One request from the failed attempt and one from the two calls that shared an attempt. Each
    // of those calls announces Loading, but a single Success follows for both.
    EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "signin Mary"), 2);
    EXPECT_EQ(game->ScoreboardName, "Mary");

    game->ScoreboardName = "Drawn Since";
    bus.Clear();
    // No step comes after this call: both events are out before it returns, so a remembered
    // sign-in waits for no answer. The name set just above also shows that this path does not
    // write the scoreboard name again.
    auth->TryAuthenticate();
    EXPECT_THAT(bus.Texts(), ElementsAre("OnAuthStateChange(Loading)", "OnAuthStateChange(Success)"));
    EXPECT_EQ(game->ScoreboardName, "Drawn Since") << "the name in place stays";
    EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "signin Mary"), 2) << "no new sign-in";
}

TEST_F(OnlineFlowTest, TheInstallKeyIsMadeOnceAndKept) {
    const std::string key = External::AuthController::InstallKey();
    EXPECT_GE(key.size(), 32u);
    EXPECT_EQ(External::AuthController::InstallKey(), key);
    // Forgets the stored key as well as the one in use; otherwise the next call would return the
    // same key.
    External::AuthController::ResetForTests();
    EXPECT_NE(External::AuthController::InstallKey(), key) << "a new install, a new key";
}

TEST_F(OnlineFlowTest, ARewardRunsOnceAtTheEndOfTheFrameOfAWatchedAd) {
    GameObject* services = GameObject::Create("Services");
    auto* logs = services->AddComponent<External::LogsController>();
    auto* ads = services->AddComponent<External::AdsController>();
    // With this off a reward depends on the ad being shown and finished, which is the path under
    // test.
    ads->RewardAtOnce = false;
    GameObject* overlay = GameObject::Create("Overlay", nullptr, false);
    ads->Overlay = overlay;

    std::vector<std::string> rewards;
    // Refused before Init: no request event, no ad in the next frame, and the callback is not kept
    // for later either, since "early" never turns up among the rewards.
    ads->ShowRewardedAd([&] { rewards.push_back("early"); });
    EXPECT_TRUE(logs->Events().empty()) << "before Init nothing happens";
    EXPECT_EQ(Logged().Count("before the ads were set up"), 1);
    Step();
    EXPECT_FALSE(Engine::AdService::IsShowing());

    ads->Init();
    ads->ShowRewardedAd([&] { rewards.push_back("first"); });
    // One callback is held at a time, so this one takes the place of "first". Both calls still log
    // a request, and only one ad opens at the end of the frame.
    ads->ShowRewardedAd([&] { rewards.push_back("second"); });  // replaces the first
    EXPECT_FALSE(Engine::AdService::IsShowing()) << "asked for at the end of the frame";
    Step();
    EXPECT_TRUE(Engine::AdService::IsShowing());
    EXPECT_TRUE(overlay->activeSelf());

    // Closing at once is closing early: no reward.
    const double shown = Engine::Time::unscaledTimeAsDouble();
    // One second after opening is short of the time an ad must run, so the report counts as an
    // early close and the callback is dropped unpaid.
    Engine::AdService::Finish(shown + 1.0);
    Step(2);
    EXPECT_TRUE(rewards.empty());

    ads->ShowRewardedAd([&] { rewards.push_back("third"); });
    Step();
    // The ad opened no later than now, so adding SKIP_AFTER to the current time is long enough to
    // count as watched. The callback still waits for the end of the frame, which is why the list
    // is empty on the next line and filled after one step.
    Engine::AdService::Finish(Engine::Time::unscaledTimeAsDouble() + Engine::AdService::SKIP_AFTER);
    EXPECT_TRUE(rewards.empty()) << "never inside the service's report";
    Step();
    EXPECT_THAT(rewards, ElementsAre("third"));
    // A stray second report of the same ad pays nothing more.
    ads->CompleteRewardedAd(true);
    Step(2);
    EXPECT_THAT(rewards, ElementsAre("third"));
    // "first", "second" and "third" make three. The replaced request and the one closed early
    // count too, while "early" came before Init and does not.
    EXPECT_EQ(std::count(logs->Events().begin(), logs->Events().end(),
                         External::LogsController::LoggedEvent{"ad_request_rewarded", "", ""}),
              3)
        << "one per request after Init";
}

TEST_F(OnlineFlowTest, ImpressionsWithAPriceAreReportedStraightToTheServices) {
    using Impression = Engine::AdService::Impression;
    using Accuracy = Engine::AdService::PriceAccuracy;
    const struct {
        Accuracy accuracy;
        bool reported;
    } cases[] = {{Accuracy::Undisclosed, false}, {Accuracy::Estimated, true}, {Accuracy::Exact, true}};
    // The price is the same 0.02 in each row, so only its accuracy decides: an undisclosed one is
    // not reported, an estimate or an exact one is.
    for (const auto& c : cases) {
        EXPECT_EQ(External::AdsController::ReportsImpression(Impression{"net", "unit", {}, 0.02, c.accuracy}),
                  c.reported);
    }
    // Not held back with the funnel's events: the services have not answered here.
    backend.hold = true;
    auto* ads = GameObject::Create("Ads")->AddComponent<External::AdsController>();
    ads->RewardAtOnce = false;
    ads->Overlay = GameObject::Create("Overlay", nullptr, false);
    ads->Init();
    // Shown through the service itself with no frame run afterwards, so the batch checked next was
    // sent from inside the impression's callback while the health check is still unanswered.
    ASSERT_TRUE(Engine::AdService::Show(Engine::AdService::Format::Rewarded, 0));
    ASSERT_EQ(backend.batches.size(), 1u);
    ASSERT_EQ(backend.batches[0].size(), 1u);
    EXPECT_EQ(backend.batches[0][0].name, "ad_impression");
    EXPECT_EQ(backend.batches[0][0].paramName, "value");
    // The price travels as a number, unlike the funnel's parameters, which go out as text.
    EXPECT_TRUE(std::holds_alternative<double>(backend.batches[0][0].paramValue));
}

TEST_F(OnlineFlowTest, AReviewOnTheDesktopOpensNothingAndSaysSo) {
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    // The request is a routine and does its work only once a component runs it, hence the bare
    // host and the step that follows.
    host->StartRoutine(External::ReviewController::RequestReview());
    Step();
    EXPECT_EQ(External::ReviewController::Requests(), 1);
    EXPECT_EQ(Engine::ReviewService::Launches(), 1);
    EXPECT_NE(Logged().Find(Engine::LogLevel::Info, "nothing opens"), "");
}
