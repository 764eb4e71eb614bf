// A carousel horse bobbing up and down: one sine wave of D_Y metres per TIME seconds, over and
// over, about the local position it had when it was made.
#pragma once

#include "engine/core/Math.h"
#include "game/core/Common/TimerBehaviour.h"

namespace Props {

class CarouselHorse : public Common::TimerBehaviour {
public:
    static constexpr const char* TIMER = "run";

    // Authored.
    float D_Y = 0;   // metres
    float TIME = 1;  // seconds a wave
    int Sign = 1;    // +1 rises first, -1 sinks first

protected:
    void Awake() override;

private:
    Engine::Vector3 _origin;
};

}  // namespace Props
