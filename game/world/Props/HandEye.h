// An eye on a hand prop that looks out every ten seconds: its animator plays the state "LookOut"
// on layer 0 from its start.
#pragma once

#include "engine/core/Object.h"
#include "game/core/Common/TimerBehaviour.h"

namespace Engine {
class Animator;
}

namespace Props {

class HandEye : public Common::TimerBehaviour {
public:
    static constexpr const char* TIMER = "Play";
    static constexpr float PERIOD = 10;  // seconds
    static constexpr const char* STATE = "LookOut";

    // Authored.
    Engine::Ref<Engine::Animator> Animator;

protected:
    void Awake() override;
};

}  // namespace Props
