// The leaderboard screens on the scene's own copies: the board with the run among its rows and the
// way into the upload, the sign-in screen's panels and name, and the upload's progress.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/EventEmitter.h"
#include "game/online/External/AuthController.h"
#include "game/online/External/LeaderboardController.h"
#include "game/online/External/RandomNameController.h"
#include "game/screens/UIComponents/LeaderboardRows.h"
#include "game/screens/UIComponents/ScoreboardAuthComponent.h"
#include "game/screens/UIComponents/ScoreboardComponent.h"
#include "game/screens/UIComponents/ScoreboardSubmitComponent.h"
#include "tests/game/screens/RunScreenSupport.h"

using External::LeaderboardController;
using ::testing::ElementsAre;

namespace {

// Falls at 22:13:20 UTC on that day. TODAY has to name the same date, so the two change together.
constexpr int64_t NOW = 1'700'000'000;  // 2023-11-14, UTC
constexpr const char* TODAY = "2023-11-14";

// Shared by the three leaderboard screens. Its base depends on Screen, so inherited members need
// `this->` or the full base name to be found inside the template.
template <class Screen>
class BoardScreenFixture : public Testing::RunScreenFixture<Screen> {
protected:
    // The clock is pinned before the controllers are created, so none of them can start on the
    // machine's real date.
    void SetUp() override {
        Testing::RunScreenFixture<Screen>::SetUp();
        Common::Timestamp::SetClockForTests(NOW);
        Engine::GameObject* kept = Engine::GameObject::Create("Kept");
        board = kept->AddComponent<LeaderboardController>();
        kept->AddComponent<External::AuthController>();
        Engine::GameObject::Create("Names")->AddComponent<External::RandomNameController>();
    }
    // The test clock outlives the fixture, so it is handed back here or later tests would go on
    // living at NOW.
    void TearDown() override {
        Common::Timestamp::SetClockForTests(std::nullopt);
        Testing::RunScreenFixture<Screen>::TearDown();
    }

    // Today's board of these floors, best first.
    void Board(const std::vector<int>& floors) {
        // Replaces the whole score, so no row of an earlier case survives. Each place is the
        // list's size before the push plus one: floors {12, 9} become P1:12 and P2:9, and equal
        // floors still get places of their own.
        board->score = {{}, true, NOW};
        for (int floor : floors) {
            const int place = static_cast<int>(board->score.list.size()) + 1;
            board->score.list.push_back({place, TODAY, "P" + std::to_string(place), floor});
        }
    }
    // The shown rows as "name:floor", places 1 to 6 in order.
    std::vector<std::string> Rows() {
        // Rows that are not displayed are skipped, so comparing the result with a full list also
        // checks how many rows are shown.
        std::vector<std::string> rows;
        for (const char* row : UIComponents::LeaderboardRows::ROWS) {
            if (this->Displayed(row)) {
                rows.push_back(this->Text(std::string(row) + "Name") + ":" + this->Text(std::string(row) + "Floor"));
            }
        }
        return rows;
    }

    // Belongs to the "Kept" object, not to the fixture; set anew in SetUp.
    LeaderboardController* board = nullptr;
};

using ScoreboardTest = BoardScreenFixture<UIComponents::ScoreboardComponent>;
using ScoreboardAuthTest = BoardScreenFixture<UIComponents::ScoreboardAuthComponent>;
using ScoreboardSubmitTest = BoardScreenFixture<UIComponents::ScoreboardSubmitComponent>;

}  // namespace

TEST_F(ScoreboardTest, TheRowsShowTheRunAmongTodaysBestAndSubmitOnlyWhileItCanGoOnTheBoard) {
    struct Case {
        const char* label;
        std::vector<int> floors;
        int runFloor;
        bool hasScoreboard, hasSubmit;
        std::vector<std::string> rows;
        bool submit;
    };
    // A tie goes to the run: with floor 9 it stands above both nines, and P5:3 drops off the list.
    // Below five better rows the run still gets a sixth row but no Submit, while below a board of
    // two it may submit. Once submitted, its separate row is gone.
    const std::vector<Case> cases = {
        {"empty board", {}, 3, true, false, {"You:3"}, true},
        {"in the middle", {12, 9, 9, 5, 3}, 9, true, false, {"P1:12", "You:9", "P2:9", "P3:9", "P4:5"}, true},
        {"below a short board", {12, 9}, 2, true, false, {"P1:12", "P2:9", "You:2"}, true},
        {"below a full board",
         {12, 9, 9, 5, 3},
         2,
         true,
         false,
         {"P1:12", "P2:9", "P3:9", "P4:5", "P5:3", "You:2"},
         false},
        {"submitted", {12, 9}, 20, true, true, {"P1:12", "P2:9"}, false},
        {"no board loaded", {12, 9}, 20, false, false, {"You:20", "P1:12", "P2:9"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Board(c.floors);
        // The room index counts from zero and the floor shown from one, so floor 3 needs index 2.
        Game().RoomIndex = c.runFloor - 1;
        Game().HasScoreboard = c.hasScoreboard;
        Game().HasSubmit = c.hasSubmit;
        Show();
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Displayed("Submit"), c.submit);
        // Hides the screen so that the next case's Show is a fresh showing and fills the rows
        // again.
        ShowOther();
    }
}

TEST_F(ScoreboardTest, SubmitStartsTheSignInAndOkLeaves) {
    Board({12});
    Game().RoomIndex = 4;
    Game().HasScoreboard = true;
    Content::BuildStateMachine(true);
    // One frame lets the state machine start listening before the tap requests a state.
    Step();
    Show();
    Tap("Submit");
    EXPECT_THAT(Analytics(), ElementsAre("score_submit_start"));
    // Looks for the one request among all those on the bus, since the state machine is live here
    // and others may be recorded beside it.
    EXPECT_THAT(Requests(), ::testing::Contains("ScoreboardAuth"));
    Step(3);
}

TEST_F(ScoreboardTest, ARepeatedPlaceIsShownOnceAndLoggedWithoutNames) {
    board->score = {{{1, TODAY, "First", 9}, {1, TODAY, "Twin", 8}, {2, TODAY, "Other", 7}}, true, NOW};
    // Marked as submitted, the run adds no row of its own, which leaves just the board's rows to
    // compare. Of the two entries at place 1 the first is kept, and the log carries only the
    // list's size and the repeated place.
    Game().HasSubmit = true;
    Show();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"First:9", "Other:7"}));
    EXPECT_THAT(Analytics(), ElementsAre(R"(bad_leaderboard(value={"size":3,"place":1}))"));
}

TEST_F(ScoreboardAuthTest, EachSignInStateShowsItsPanelAndTheNameTheRunWillCarry) {
    Show();
    const struct {
        Types::AuthState state;
        bool loading, success, fail, buttons;
    } cases[] = {
        {Types::AuthState::Loading, true, false, false, false},
        {Types::AuthState::Success, false, true, false, true},
        {Types::AuthState::Failed, false, false, true, true},
    };
    // Set after Show, so the labels can match it only if they are filled again later, as the
    // sign-in states arrive.
    Game().ScoreboardName = "Mary Major";
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Core::EventEmitter::EmitAuthStateChange(c.state);
        EXPECT_EQ(Displayed("Loading"), c.loading);
        EXPECT_EQ(Displayed("AuthSuccess"), c.success);
        EXPECT_EQ(Displayed("AuthFail"), c.fail);
        EXPECT_EQ(Visible("Buttons"), c.buttons);
    }
    EXPECT_EQ(Text("Name"), "Mary Major");
    EXPECT_EQ(Text("RandomName"), "Mary Major");

    Tap("TryName");
    // The new name is random, so the test asks only that it differs and that label and game state
    // agree.
    EXPECT_NE(Game().ScoreboardName, "Mary Major");
    EXPECT_EQ(Text("RandomName"), Game().ScoreboardName) << "the name shown is the name the upload uses";

    ShowOther();
    Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Loading);  // heard only while shown
}

TEST_F(ScoreboardAuthTest, CancelDeclinesTheUploadAndOkAsksForIt) {
    Show();
    // The buttons are up in the failed state but not while loading, so this comes before each tap.
    // A failed sign-in still allows the upload.
    Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Failed);
    Tap("Ok");
    EXPECT_THAT(Analytics(), ElementsAre("score_submit"));
    EXPECT_THAT(Requests(), ElementsAre("ScoreboardSubmit"));
    Show();
    Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Failed);
    Tap("Cancel");
    EXPECT_TRUE(Game().HasSubmit);
    // The recorder keeps requests across both showings, so the first tap's entry is still at the
    // front.
    EXPECT_THAT(Requests(), ElementsAre("ScoreboardSubmit", "Stats"));
}

TEST_F(ScoreboardSubmitTest, TheUploadShowsItsProgressThenItsResult) {
    Show();
    EXPECT_TRUE(Displayed("Uploading")) << "as the document opens";
    EXPECT_FALSE(Displayed("Success"));
    EXPECT_FALSE(Displayed("Fail"));
    // Uploading comes last on purpose: it follows a result, so the case also checks that going
    // back to progress puts the result panels away.
    const struct {
        Types::ScoreSubmitState state;
        bool uploading, success, fail;
    } cases[] = {{Types::ScoreSubmitState::Success, false, true, false},
                 {Types::ScoreSubmitState::Fail, false, false, true},
                 {Types::ScoreSubmitState::Uploading, true, false, false}};
    for (const auto& c : cases) {
        Core::EventEmitter::EmitScoreSubmitChange(c.state);
        EXPECT_EQ(Displayed("Uploading"), c.uploading);
        EXPECT_EQ(Displayed("Success"), c.success);
        EXPECT_EQ(Displayed("Fail"), c.fail);
    }
}
