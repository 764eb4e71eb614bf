// Leans the body sideways into turns, by how far the heading turned since the last fixed step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace AlteredTraits {

class TiltBehavior : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> TiltTarget;
    float AngleM = 1;     // degrees of lean per degree of turn
    float AngleT = 0.1f;  // share of the way to the wanted lean taken each step, 0..1

    float DiffY() const { return _diffY; }

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    float _prevY = 0;
    float _diffY = 0;
};

}  // namespace AlteredTraits
