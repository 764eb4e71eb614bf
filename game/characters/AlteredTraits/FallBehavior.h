// Fells the character for a while when it steps on a banana peel.
#pragma once

#include "game/characters/AlteredTraits/IHandOver.h"
#include "game/core/Common/RunnerTimerBehaviour.h"

namespace AlteredTraits {

class FallBehavior : public Common::RunnerTimerBehaviour, public IHandOver {
public:
    static constexpr const char* GET_UP = "GET_UP";

    // Peels do nothing while set (the flight sets it).
    bool Disabled = false;
    bool HasFallen = false;

    void Toggle(bool value) { Disabled = !value; }

    void OnTriggerEnter(Engine::Collider& other) override;
    // Stands up at once.
    void HandOver() override;

protected:
    void Awake() override;
};

}  // namespace AlteredTraits
