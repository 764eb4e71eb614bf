// A light in the 3D scene: a directional light (sun) shining along its object's forward, or a
// point light reaching `range` metres around its position.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace Engine {

enum class LightType { Directional, Point };

class Light final : public Component {
public:
    Light() = default;
    explicit Light(LightType type_) : type(type_) {}
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;  // multiplies color, 0 and above
    float range = 10;     // metres, point lights only; nothing is lit beyond it

    // The enabled lights of active objects.
    static const std::vector<Light*>& allLights();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
