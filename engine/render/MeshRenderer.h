// Draws the mesh of its object's MeshFilter with its materials, one per sub-mesh.
#pragma once

#include <memory>
#include <string>

#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace Engine {

class GameObject;
class Transform;

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    Bounds bounds() const override;
    void Collect(DrawCollector& collector) override;
};

// A new object with a MeshFilter holding the shared built-in `type` mesh and a MeshRenderer with
// `material` (the shared default white Lit material when null).
GameObject* CreatePrimitive(PrimitiveType type, std::string name = {}, Transform* parent = nullptr,
                            std::shared_ptr<Material> material = nullptr);

}  // namespace Engine
