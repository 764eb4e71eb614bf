// The statistics screen on the scene's own copy: the run's statistics and earned experience
// counted up to their values, the ways on, and the upload offered only while a board was loaded
// and the run is in its top five, with today's rows around the run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Common/Timestamp.h"
#include "game/online/External/AuthController.h"
#include "game/online/External/LeaderboardController.h"
#include "game/progression/Stats/StatsController.h"
#include "game/screens/UIComponents/StatsComponent.h"
#include "tests/game/screens/RunScreenSupport.h"

using External::LeaderboardController;
using Stats::StatsController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Key = Types::Stats;

namespace {

constexpr int64_t NOW = 1'700'000'000;  // 2023-11-14, UTC
constexpr const char* TODAY = "2023-11-14";

class StatsComponentTest : public Testing::RunScreenFixture<UIComponents::StatsComponent> {
protected:
    void SetUp() override {
        RunScreenFixture::SetUp();
        Common::Timestamp::SetClockForTests(NOW);
        Engine::GameObject* kept = Engine::GameObject::Create("Kept");
        board = kept->AddComponent<LeaderboardController>();
        kept->AddComponent<External::AuthController>();
    }
    void TearDown() override {
        Common::Timestamp::SetClockForTests(std::nullopt);
        RunScreenFixture::TearDown();
    }

    // Today's board of these floors, best first.
    void Board(std::vector<int> floors) {
        board->score.list.clear();
        for (int floor : floors) {
            const int place = static_cast<int>(board->score.list.size()) + 1;
            board->score.list.push_back({place, TODAY, "P" + std::to_string(place), floor});
        }
    }
    // The shown rows as "name:floor", places 1 to 6 in order, once the count-up has landed.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (const char* row : UIComponents::StatsComponent::ROWS) {
            if (Displayed(row))
                rows.push_back(Text(std::string(row) + "Name") + ":" + Text(std::string(row) + "Floor"));
        }
        return rows;
    }
    // Whether the element is in this showing's tree at all.
    bool InTree(const char* name) { return shown->Root()->Q(name) != nullptr; }
    // Past the one second the count-up takes.
    static void Landed() { Step(70); }

    LeaderboardController* board = nullptr;
};

}  // namespace

TEST_F(StatsComponentTest, TheRunsStatisticsAndItsExperienceCountUpToTheirValues) {
    StatsController::Set(Key::Playtime, 3725);
    StatsController::Set(Key::Floors, 4);
    StatsController::Set(Key::MachinesCompleted, 7);
    StatsController::Set(Key::NeuthCollected, 140);
    StatsController::Set(Key::MindCollected, 8);
    // No item was ever counted.
    Game().SetExp(510);
    Game().PrevExp = 360;
    Show();
    Step();
    EXPECT_EQ(Text("Floors"), "0") << "the count starts from nothing";
    Step(30);
    const int halfway = std::stoi(Text("Neuth"));
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 140);
    Landed();
    EXPECT_EQ(Text("Time"), "01:02:05");
    EXPECT_EQ(Text("Floors"), "4");
    EXPECT_EQ(Text("Machines"), "7");
    EXPECT_EQ(Text("Neuth"), "140");
    EXPECT_EQ(Text("Mind"), "8");
    EXPECT_EQ(Text("Items"), "0");
    EXPECT_EQ(Text("Exp"), "150");
}

TEST_F(StatsComponentTest, NextAndTheTapAnywhereLeadToTheNextRide) {
    Show();
    Tap("Next");
    Tap("BigButton");
    Tap("Report");  // a tap on the report card falls through to the tap anywhere
    EXPECT_THAT(Requests(), ElementsAre("Init", "Init", "Init"));
}

TEST_F(StatsComponentTest, TheUploadIsOfferedOnlyForARunInTheTopFiveOfALoadedBoardNotYetSubmitted) {
    struct Case {
        const char* what;
        bool hasScoreboard;
        bool hasSubmit;
        std::vector<int> floors;
        int runFloor;
        bool offered;
        std::vector<std::string> rows;  // empty: the board is not shown
    };
    const Case cases[] = {
        // An empty copy would take any run; uploading it would replace the day's board.
        {"no board loaded, an empty copy", false, false, {}, 3, false, {}},
        {"no board loaded, an old copy", false, false, {9, 2}, 3, false, {}},
        {"a run in the top five", true, false, {12, 9, 9, 5, 3}, 9, true, {"P1:12", "You:9", "P2:9", "P3:9", "P4:5"}},
        {"a run below a full top five",
         true,
         false,
         {12, 9, 9, 5, 3},
         2,
         false,
         {"P1:12", "P2:9", "P3:9", "P4:5", "P5:3", "You:2"}},
        {"a board with room left", true, false, {7}, 1, true, {"P1:7", "You:1"}},
        {"the run submitted or declined", true, true, {12, 9}, 10, false, {"P1:12", "P2:9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board(c.floors);
        Game().HasScoreboard = c.hasScoreboard;
        Game().HasSubmit = c.hasSubmit;
        Game().RoomIndex = c.runFloor - 1;
        Show();
        Landed();
        EXPECT_EQ(E("Submit")->resolvedStyle().visibility == Engine::UI::Visibility::Visible, c.offered);
        EXPECT_EQ(InTree("BigButton"), !c.offered) << "the tap anywhere would skip the offer";
        EXPECT_EQ(Displayed("Top"), !c.rows.empty());
        if (!c.rows.empty()) {
            EXPECT_EQ(Rows(), c.rows);
        }
        Tap("Next");
        EXPECT_EQ(Requests().back(), "Init");
    }
}

TEST_F(StatsComponentTest, SubmitStartsTheSignInOfTheUpload) {
    Board({8});
    Game().HasScoreboard = true;
    Game().RoomIndex = 9;
    Show();
    EXPECT_TRUE(HasClass("Place1", "mine")) << "the run's own row stands out";
    EXPECT_FALSE(HasClass("Place2", "mine"));
    // The sign-in's state hides this screen from inside Submit's own click.
    Content::BuildStateMachine(true);
    Step();
    Tap("Submit");
    EXPECT_THAT(Analytics(), ElementsAre("score_submit_start"));
    EXPECT_THAT(Requests(), ElementsAre("ScoreboardAuth"));
    EXPECT_EQ(UI::UIController::Current()->Shown()->UIName, Types::UIName::ScoreboardAuth);
    Step(3);
}

TEST_F(StatsComponentTest, ASecondEntryForAPlaceIsSkippedAndLoggedOncePerShowing) {
    board->score.list = {{1, TODAY, "First", 9}, {1, TODAY, "Twin", 8}, {2, TODAY, "Other", 7}, {2, TODAY, "Again", 6}};
    Game().HasScoreboard = true;
    Game().HasSubmit = true;
    Show();
    Landed();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"First:9", "Other:7"}));
    ASSERT_EQ(External::LogsController::Current()->Events().size(), 1u) << ::testing::PrintToString(Analytics());
    // The board's size and the place met twice, and none of the other players' names.
    EXPECT_EQ(Analytics()[0], R"(bad_leaderboard(value={"size":4,"place":1}))");
    Show();
    EXPECT_EQ(External::LogsController::Current()->Events().size(), 2u) << "and again for the next showing";
}
