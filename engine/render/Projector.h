// Casts its material onto the opaque surfaces in front of it, along its object's forward: a blob
// shadow under a character, a pool of light on the floor.
//
// The projection is a box (orthographic, the default) or a pyramid (perspective) from
// nearClipPlane to farClipPlane metres ahead. Every opaque draw whose bounds reach into it, and
// whose layer is not in ignoreLayers, is drawn once more with the projector's material, which
// multiplies what is there (the "Projector" shader): surfaces facing away from the projector and
// the parts outside its volume are left alone. Transparent draws receive nothing. Headless the
// same draws are gathered and counted (FrameStats::projected), only not drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class Material;

class Projector final : public Component {
public:
    Projector() = default;
    explicit Projector(std::shared_ptr<Material> material_) : material(std::move(material_)) {}
    ~Projector() override;

    // What is cast; null casts nothing. Meant for the "Projector" shader (see Shader.h).
    std::shared_ptr<Material> material;
    float nearClipPlane = 0.1f;  // metres ahead, above 0
    float farClipPlane = 10;     // metres ahead, above nearClipPlane
    bool orthographic = true;
    float orthographicSize = 0.5f;  // half the height of the box, metres
    float fieldOfView = 30;         // vertical, degrees, perspective only
    float aspectRatio = 1;          // width / height
    // Bit i set: objects on layer i receive nothing (the caster itself, usually).
    uint32_t ignoreLayers = 0;

    // The enabled projectors of active objects.
    static const std::vector<Projector*>& allProjectors();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
