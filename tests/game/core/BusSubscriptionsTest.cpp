// A listener's list of bus subscriptions: subscribing and unsubscribing go over the same list,
// once each however often they are asked, and nothing stays on the bus after the list goes.
#include <gtest/gtest.h>

#include <optional>

#include "game/core/Core/BusSubscriptions.h"
#include "tests/support/EngineFixture.h"

using Core::BusSubscriptions;
using Core::EventEmitter;

namespace {

class BusSubscriptionsTest : public Testing::EngineFixture {};

struct Screen {
    int jumps = 0;
    int oil = 0;
    void HandleJump() { ++jumps; }
    void HandleOil() { ++oil; }
};

}  // namespace

TEST_F(BusSubscriptionsTest, EachListenerIsOnTheBusOnceWhileSubscribedAndNeverAfter) {
    Screen screen;
    std::optional<BusSubscriptions> bus(std::in_place);
    bus->Follow(&screen, EventEmitter::OnJump, &Screen::HandleJump);
    bus->Follow(&screen, EventEmitter::OnOilChange, &Screen::HandleOil);

    bus->Subscribe();
    bus->Subscribe();
    EventEmitter::EmitJump();
    EventEmitter::EmitOilChange();
    EXPECT_EQ(screen.jumps, 1);
    EXPECT_EQ(screen.oil, 1);

    bus->Unsubscribe();
    bus->Unsubscribe();
    EventEmitter::EmitJump();
    EXPECT_EQ(screen.jumps, 1);
    EXPECT_FALSE(EventEmitter::OnOilChange.HasListeners());

    // Shown again, then dropped while shown: its owner's listeners go with it.
    bus->Subscribe();
    EXPECT_EQ(EventEmitter::OnJump.ListenerCount(), 1u);
    bus.reset();
    EXPECT_FALSE(EventEmitter::OnJump.HasListeners());
    EXPECT_FALSE(EventEmitter::OnOilChange.HasListeners());
}

TEST_F(BusSubscriptionsTest, AListenerListedWhileSubscribedIsAddedAtOnceAndRemovedWithTheRest) {
    Screen screen;
    BusSubscriptions bus;
    bus.Subscribe();
    bus.Follow(&screen, EventEmitter::OnJump, &Screen::HandleJump);
    EventEmitter::EmitJump();
    EXPECT_EQ(screen.jumps, 1);
    bus.Unsubscribe();
    EXPECT_FALSE(EventEmitter::OnJump.HasListeners());
}
