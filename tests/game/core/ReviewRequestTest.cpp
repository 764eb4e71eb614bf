// The in-app review is asked for when the battle-pass screen opens at level 3, and only then.
#include <gtest/gtest.h>

#include <string>

#include "game/core/Core/GameState.h"
#include "game/online/External/ReviewController.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/progression/Battlepass/BpAttributes.h"
#include "tests/support/GameHarness.h"

using Types::State;

namespace {

class ReviewRequestTest : public Testing::GameHarness {
protected:
    // Opens the battle pass from the menu, as its button does, and comes back to the menu.
    void VisitBattlepass() {
        Request(State::BattlepassInit);
        ASSERT_TRUE(FramesUntil([] { return State() == State::Battlepass; }));
        Frames(3);  // the screen, then the review, are queued jobs
        ASSERT_EQ(ShownName(), "Battlepass");
        Request(State::Menu);
        ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
    }
};

}  // namespace

TEST_F(ReviewRequestTest, OpeningTheBattlepassAtLevelThreeAsksForAReviewEveryTime) {
    struct Case {
        int level;
        int visits;
        int requests;
    };
    const Case cases[] = {{2, 2, 0}, {3, 1, 1}, {3, 2, 2}, {4, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.visits) + " visits");
        Boot();
        ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
        Game().SetExp(Battlepass::BpAttributes::GetLevelToExpMap().at(static_cast<size_t>(c.level)));
        ASSERT_EQ(Battlepass::BattlepassController::GetLevel(), c.level);
        for (int visit = 0; visit < c.visits; ++visit) VisitBattlepass();
        EXPECT_EQ(External::ReviewController::Requests(), c.requests);
    }
}
