/*
 * Builds a callback that emits a sound on the bus and then runs the wrapped action; an empty
 * action still sounds.
 */
#include "game/core/Sound/Sfx.h"

#include "game/core/Core/EventEmitter.h"

namespace Sound {

std::function<void()> Sfx::WithSfx(Types::SClip sClip, std::function<void()> action) {
    return [sClip, action = std::move(action)] {
        Core::EventEmitter::EmitSound(sClip);
        if (action) action();
    };
}

}  // namespace Sound
