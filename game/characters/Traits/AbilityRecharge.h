// The recharge of a character's special: seconds kept in GameState, counted down on the fixed step
// of the trait that owns it while that trait is enabled.
#pragma once

#include "game/core/Core/EventEmitter.h"

namespace Traits {

// One step of `deltaTime` seconds; the buttons are told the moment the special is ready again.
inline void CountDownSpecial(float& delay, float deltaTime) {
    if (delay <= 0.0f) return;
    delay -= deltaTime;
    if (delay <= 0.0f) Core::EventEmitter::EmitSpecialAvailableSet();
}

}  // namespace Traits
