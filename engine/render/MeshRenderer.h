// Draws the mesh of its object's MeshFilter with its materials, one per sub-mesh.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>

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

private:
    // The object's local-to-world matrix, made again only when a pose up its chain changed (most of a
    // scene stands still, and every camera of every frame asks).
    const glm::mat4& Model() const;
    mutable glm::mat4 _model{1.0f};
    mutable uint64_t _modelStamp = 0;  // the pose stamp _model was made at; 0: never made
    // The mesh's bounds placed by _model, kept while the pose and the mesh's bounds stay.
    const Bounds& WorldBounds(const Mesh& mesh) const;
    mutable Bounds _worldBounds;
    mutable Bounds _localBounds;
    mutable uint64_t _boundsStamp = 0;  // the pose stamp _worldBounds was made at; 0: never made
};

// A new object with a MeshFilter holding the shared built-in `type` mesh and a MeshRenderer with
// `material` (the shared default white Lit material when null).
GameObject* CreatePrimitive(PrimitiveType type, std::string name = {}, Transform* parent = nullptr,
                            std::shared_ptr<Material> material = nullptr);

}  // namespace Engine
