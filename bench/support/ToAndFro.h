// The stick held forward, a little to the side, and turned round every `ticks` frames, so that the
// player characters walk to and fro and stay where they were put.
#pragma once

#include "engine/core/World.h"
#include "game/core/Core/EventEmitter.h"

namespace Bench {

class ToAndFro {
public:
    explicit ToAndFro(int ticks) : _ticks(ticks) { Core::EventEmitter::EmitMovement({0.3f, 0, 1}); }

    // One frame of `step` seconds, the stick turned first when its time has come.
    void Frame(double step) {
        if (++_tick == _ticks) {
            _tick = 0;
            _direction = -_direction;
            Core::EventEmitter::EmitMovement({0.3f * _direction, 0, _direction});
        }
        Engine::World::Current().RunFrame(step);
    }

private:
    int _ticks;
    int _tick = 0;
    float _direction = 1;
};

}  // namespace Bench
