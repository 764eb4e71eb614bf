// The reward of a rewarded ad that a screen asked for: it pays at most once, and only while the
// showing that asked for it lasts and the game is still in the screen's state, so a reward that
// arrives late (the player moved on, the screen was left or destroyed) does nothing. The ad keeps
// a flag, never the screen. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "game/core/Types/State.h"

namespace UIComponents {

class ShowingReward {
public:
    ShowingReward() = default;
    ShowingReward(const ShowingReward&) = delete;
    ShowingReward& operator=(const ShowingReward&) = delete;
    ~ShowingReward() { Expire(); }

    // Asks the scene's ads for an ad (nothing without them); `pay` runs when its reward comes,
    // under the rules above. A second ask drops the first one's reward.
    void Ask(Types::State state, std::function<void()> pay);
    // The showing ended: a pending reward will not pay.
    void Expire();

private:
    std::shared_ptr<bool> _pending;
};

}  // namespace UIComponents
