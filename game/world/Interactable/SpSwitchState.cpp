/*
 * Keeps the seconds of darkness left and announces each change between light and dark.
 */
#include "game/world/Interactable/SpSwitchState.h"

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Interactable {

void SpSwitchState::SetLightsOffTime(float value) {
    Core::GameState* game = Core::GameState::Current();
    if (value > 0 && _lightsOffTime <= 0) {
        // Written before the event because Switch reads it in its handler to pose the lever.
        if (game) game->IsLightOn = false;
        Core::EventEmitter::EmitLightToggle();
        Core::EventEmitter::EmitSound(Types::SClip::LightsOff);
    } else if (value <= 0 && _lightsOffTime > 0) {
        if (game) game->IsLightOn = true;
        Core::EventEmitter::EmitLightToggle();
    }
    // Stored last, since the tests above compare against the previous time.
    _lightsOffTime = value;
}

}  // namespace Interactable
