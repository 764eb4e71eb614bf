/*
 * Registers a repeating timer without a per-frame step; each completed period restarts the
 * animation.
 */
#include "game/world/Props/HandEye.h"

#include "engine/animation/Animator.h"

namespace Props {

void HandEye::Awake() {
    AddTimerAction(
        TIMER, nullptr,
        [this] {
            if (Animator) Animator->Play(STATE, 0, 0);
        },
        PERIOD, true);
}

}  // namespace Props
