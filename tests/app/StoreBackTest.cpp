// The coin store's Back in the real game: it returns to the screen the store was opened from (the
// menu, the lobby set up again, the cards with their hand, the death screen with its price), so a
// ride that looks in at the store goes on where it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/BusRecorder.h"
#include "tests/support/GameHarness.h"

using Types::State;

namespace {

class StoreBackTest : public Testing::GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Boot();
        ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
    }
    // Into a ride's first floor from the menu.
    void StartRide() {
        Request(State::LobbyInit);
        ASSERT_TRUE(FramesUntil([] { return State() == State::Lobby; }));
        Request(State::BpNext);
        ASSERT_TRUE(FramesUntil([] { return State() == State::Play; }));
    }
    // Taps `button` on the shown screen and then the store's Back.
    void ThroughTheStore(const std::string& button) {
        ASSERT_TRUE(Tap(button)) << button << " on " << ShownName();
        ASSERT_TRUE(FramesUntil([] { return State() == State::Store; })) << ShownName();
        EXPECT_EQ(ShownName(), "Store");
        ASSERT_TRUE(Tap("Back"));
    }
};

}  // namespace

TEST_F(StoreBackTest, BackReturnsToTheMenu) {
    Request(State::Store);
    Frames(1);
    ASSERT_TRUE(Tap("Back"));
    EXPECT_TRUE(FramesUntil([] { return State() == State::Menu && ShownName() == "Menu"; })) << ShownName();
}

TEST_F(StoreBackTest, BackFromTheCardsKeepsTheHandDrawn) {
    StartRide();
    Request(State::Cards);
    ASSERT_TRUE(FramesUntil([] { return ShownName() == "Cards"; }));
    const auto hand = Game().HandCards;
    ASSERT_FALSE(hand.empty());
    Testing::BusRecorder draws(Core::EventEmitter::OnCardsDraw);
    ThroughTheStore("Plus");
    EXPECT_TRUE(FramesUntil([] { return State() == State::Cards && ShownName() == "Cards"; })) << ShownName();
    EXPECT_EQ(Game().HandCards, hand);
    EXPECT_TRUE(draws.Entries().empty()) << "no second draw";
}

TEST_F(StoreBackTest, BackFromTheDeathScreenKeepsThePrice) {
    Game().SetSpSessionsCount(1);
    StartRide();
    ASSERT_GE(Game().SpSessionsCount(), 2) << "a later run, which shows the way to the store";
    Request(State::Death);
    ASSERT_TRUE(FramesUntil([] { return ShownName() == "Death"; }));
    const int price = Game().CurrentRespawnPrice;
    ThroughTheStore("Plus");
    EXPECT_TRUE(FramesUntil([] { return State() == State::Death && ShownName() == "Death"; })) << ShownName();
    EXPECT_EQ(Game().CurrentRespawnPrice, price);
}
