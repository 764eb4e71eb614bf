// Wraps a button's action so that pressing it first raises a sound.
#pragma once

#include <functional>

#include "game/core/Types/SClip.h"

namespace Sound {

class Sfx {
public:
    static std::function<void()> WithSfx(Types::SClip sClip, std::function<void()> action);
};

}  // namespace Sound
