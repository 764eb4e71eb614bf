// The online services as the rest of the game calls them before the online backend exists: the
// analytics funnel, rewarded ads, the leaderboard, the sign-in, regions, reviews and session keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Common/RegionSelector.h"
#include "game/online/Common/SessionKey.h"
#include "game/online/External/AdsController.h"
#include "game/online/External/AuthController.h"
#include "game/online/External/LeaderboardController.h"
#include "game/online/External/LogsController.h"
#include "game/online/External/ReviewController.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using External::LogsController;
using ::testing::ElementsAre;
using Event = External::LogsController::LoggedEvent;

namespace {

// Drives the online services through their components, static Current() accessors and routines,
// and checks what can be observed: the funnel's list of sent events, trace lines, callback counts
// and surviving objects. MakeFunnel puts a fresh funnel on its own object, and a test reads back
// through Events() what it sent through it. Destruction, scene loads and routines take effect over
// frames, so a test calls Step() before it asserts on them. The session key tests need no objects,
// since they call static functions and match the returned text.
class OnlineServicesTest : public Testing::EngineFixture {
protected:
    static LogsController* MakeFunnel(const std::string& name = "Logs") {
        return GameObject::Create(name)->AddComponent<LogsController>();
    }
};

// Starts routines for a test.
struct Host : Engine::Component {};

}  // namespace

TEST_F(OnlineServicesTest, FunnelSendsEveryEventWithItsParameterAsText) {
    LogsController* logs = MakeFunnel();
    logs->LogEvent("death");
    logs->LogIntEvent("win_return", "room", 3);
    logs->LogIntEvent("fps", "value", -1);
    logs->LogStringEvent("item_used", "item", "Banana");
    logs->LogEvent("death");  // the plain forms send every time
    EXPECT_THAT(logs->Events(),
                ElementsAre(Event{"death", "", ""}, Event{"win_return", "room", "3"}, Event{"fps", "value", "-1"},
                            Event{"item_used", "item", "Banana"}, Event{"death", "", ""}));
}

TEST_F(OnlineServicesTest, OnceOnlyEventsAreSentOncePerFunnelAndAgainByTheNextScenesFunnel) {
    LogsController* first = MakeFunnel("First");
    // The funnel is current as soon as the component is added, with no frame in between.
    EXPECT_EQ(LogsController::Current(), first);
    first->LogEvent("rotate");      // a plain send does not mark the name
    first->LogEventOnce("rotate");  // so this one is the first once-only send
    first->LogEventOnce("rotate");
    first->LogEventOnce("move");
    EXPECT_THAT(first->Events(), ElementsAre(Event{"rotate", "", ""}, Event{"rotate", "", ""}, Event{"move", "", ""}));

    Engine::Destroy(&first->gameObject());
    // Destroy takes effect during the step, and only then is Current() expected to be null.
    Step();
    EXPECT_EQ(LogsController::Current(), nullptr);
    LogsController* next = MakeFunnel("Next");
    EXPECT_EQ(LogsController::Current(), next);
    // The once-only marks belong to the funnel object, so a name the first funnel already sent
    // goes out again here.
    next->LogEventOnce("rotate");
    EXPECT_THAT(next->Events(), ElementsAre(Event{"rotate", "", ""}));
}

TEST_F(OnlineServicesTest, AnalyticsTraceShowsEachEventAsReceivedOnlyWhileSwitchedOn) {
    // Declared before the capture, so it is destroyed after it and the output callback never holds
    // a pointer to a dead vector.
    std::vector<std::string> lines;
    struct Capture {
        explicit Capture(std::vector<std::string>* lines) {
            Engine::Trace::SetOutput([lines](std::string_view line) { lines->emplace_back(line); });
        }
        // Trace settings are shared by the process. Undoing them in a destructor also covers an
        // ASSERT that leaves the test early.
        ~Capture() {
            Engine::Trace::DisableAll();
            Engine::Trace::SetOutput(nullptr);
        }
    } capture(&lines);
    LogsController::RegisterTrace();
    ASSERT_TRUE(Engine::Trace::IsRegistered("analytics"));
    LogsController* logs = MakeFunnel();

    logs->LogEvent("death");
    // Registering the category does not switch it on: the event was sent but left no line.
    EXPECT_TRUE(lines.empty());

    Engine::Trace::Enable("analytics");
    logs->LogEvent("mp_enter");
    logs->LogIntEvent("config_var", "var", 43);
    logs->LogStringEvent("check_grade", "value", "A");
    logs->LogEventOnce("machine_check");
    logs->LogEventOnce("machine_check");  // not sent, so not traced
    // An ASSERT, because the checks below index the vector. Five calls give four lines, as the
    // repeated once-only send is dropped.
    ASSERT_EQ(lines.size(), 4u);
    // The closing brace in the expected text shows that a plain event ends after its name, with no
    // empty param or value fields.
    EXPECT_THAT(lines[0], ::testing::HasSubstr(R"("cat":"analytics","event":"mp_enter"})"));
    // The trace keeps the number unquoted, as received, whereas Events() holds it as text.
    EXPECT_THAT(lines[1], ::testing::HasSubstr(R"("event":"config_var","param":"var","value":43})"));
    EXPECT_THAT(lines[2], ::testing::HasSubstr(R"("event":"check_grade","param":"value","value":"A"})"));
    EXPECT_THAT(lines[3], ::testing::HasSubstr(R"("event":"machine_check"})"));
}

TEST_F(OnlineServicesTest, RewardedAdRewardRunsOnlyInADevelopmentBuild) {
    LogsController* logs = MakeFunnel();
    auto* ads = GameObject::Create("Ads")->AddComponent<External::AdsController>();
    EXPECT_EQ(External::AdsController::Current(), ads);
    ads->Init();
    int rewards = 0;
    ads->ShowRewardedAd([&] { ++rewards; });
    // Outside a development build this call still counts as a request, which is why two events are
    // expected below.
    ads->ShowRewardedAd(nullptr);  // no reward to run is fine too
#ifdef HALVANE_DEV_BUILD
    EXPECT_EQ(rewards, 1);  // at once, as in the editor
    EXPECT_TRUE(logs->Events().empty());
#else
    // Gives a delayed reward some frames in which to run before the count is checked.
    Step(3);
    EXPECT_EQ(rewards, 0);  // no ad is ever watched, so no reward
    EXPECT_THAT(logs->Events(),
                ElementsAre(Event{"ad_request_rewarded", "", ""}, Event{"ad_request_rewarded", "", ""}));
#endif
}

TEST_F(OnlineServicesTest, ProcessWideServicesOutliveSceneLoadsAndLaterCopiesRemoveThemselves) {
    // The scene to load is empty, so whatever is found after the load was carried over from before
    // it.
    Engine::SceneManager::Register("Next", [] {});
    // The service type is a template parameter of the lambda that no argument can deduce, hence
    // the explicit operator() calls below. A failed ASSERT inside returns from the lambda only, so
    // the second service is still checked.
    auto check = [&]<class Service>(const char* label) {
        SCOPED_TRACE(label);
        auto* first = GameObject::Create("First")->AddComponent<Service>();
        ASSERT_EQ(Service::Current(), first);
        Engine::SceneManager::LoadScene("Next");
        Step();
        ASSERT_EQ(Service::Current(), first);
        // A Ref can be asked whether its object still exists, which a raw pointer could not answer
        // once the copy has removed itself.
        Engine::Ref<GameObject> copy = GameObject::Create("Copy");
        copy->AddComponent<Service>();
        Step();
        EXPECT_FALSE(copy);
        EXPECT_EQ(Service::Current(), first);
    };
    check.operator()<External::LeaderboardController>("leaderboard");
    check.operator()<External::AuthController>("sign-in");
}

TEST_F(OnlineServicesTest, RegionAndReviewRequestsEndWithoutAnswering) {
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    int regions = 0;
    host->StartRoutine(Multiplayer::RegionSelector::GetRegion([&](const std::string&) { ++regions; }));
    host->StartRoutine(External::ReviewController::RequestReview());
    // Both routines get three frames to finish, so a callback made a little late would be counted
    // too.
    Step(3);
    EXPECT_EQ(regions, 0);
    EXPECT_EQ(External::ReviewController::Requests(), 1) << "the request itself is counted";
}

TEST_F(OnlineServicesTest, SessionKeyNamesItsRegionThisInstallationAndThreeDigitsBelowNine) {
    const std::string id = Common::SessionKey::InstallationId();
    // Besides checking the form, this ensures the id holds only hex digits, so it can be pasted
    // into the next pattern without escaping.
    ASSERT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}"))) << id;
    const std::regex shape("eu-" + id + "-([0-8])([0-8])([0-8])");
    std::set<char> digits;
    // 2000 keys give 6000 digits. If the nine values are equally likely, the chance of missing one
    // is negligible, so the exact set comparison at the end does not fail by luck.
    for (int i = 0; i < 2000; ++i) {
        const std::string key = Common::SessionKey::GetKey("eu");
        // The match refers to characters inside key, so key has to be a named string that lives at
        // least as long.
        std::smatch match;
        ASSERT_TRUE(std::regex_match(key, match, shape)) << key;
        for (int group = 1; group <= 3; ++group) digits.insert(match[group].str()[0]);
    }
    EXPECT_EQ(digits, (std::set<char>{'0', '1', '2', '3', '4', '5', '6', '7', '8'}));  // 0 to 8, all reachable
}

TEST_F(OnlineServicesTest, SessionKeyRegionIsEverythingBeforeTheFirstHyphen) {
    struct Case {
        const char* key;
        const char* region;
    };
    // Later hyphens do not matter, a leading hyphen gives an empty region, and a key without a
    // hyphen is returned whole.
    const Case cases[] = {
        {"EU-0A1B2C3D-123", "EU"}, {"usw-x-y-000", "usw"}, {"-0A1B2C3D-123", ""}, {"", ""}, {"asia", "asia"},
    };
    for (const Case& c : cases) EXPECT_EQ(Common::SessionKey::GetRegion(c.key), c.region) << c.key;
}
