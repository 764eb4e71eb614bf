// A spray of star particles where a star was claimed: on OnStarEffect it moves there and emits
// a burst.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class ParticleSystem;
}

namespace Props {

class StarEffect : public Engine::Component {
public:
    static constexpr int BURST = 30;  // particles

    // Authored.
    Engine::Ref<Engine::ParticleSystem> ParticleSystem;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleStarEffect(Engine::Vector3 position);
};

}  // namespace Props
