/*
 * Keeps a renderer registered while it is enabled and manages its material slots. Two parallel
 * lists carry the slots: the materials, and a flag telling whether each is this renderer's own
 * copy, so every change must keep both the same length. Reading through material() or materials()
 * clones a shared material once and stores the clone in the slot, where CollectMesh then picks it
 * up for drawing.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/internal/RenderFrame.h"
#include "engine/render/internal/RenderMath.h"
#include "engine/render/internal/RenderRegistry.h"

namespace Engine {

Renderer::~Renderer() { RenderRegistry<Renderer>::Remove(this); }

void Renderer::OnEnable() {
    // Registered before the subclass hook runs, so the hook already finds this renderer in the
    // registry.
    RenderRegistry<Renderer>::Add(this);
    OnRendererEnable();
}

void Renderer::OnDisable() {
    RenderRegistry<Renderer>::Remove(this);
    OnRendererDisable();
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return _materials.empty() ? nullptr : _materials[0]; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _ownCopy.push_back(false);
        return;
    }
    _materials[0] = std::move(material);
    // Cleared even when the material given is the copy already in the slot, so the next material()
    // call clones it again.
    _ownCopy[0] = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (_materials.empty() || !_materials[0]) return nullptr;
    if (!_ownCopy[0]) {
        _materials[0] = _materials[0]->Clone();
        _ownCopy[0] = true;
    }
    return _materials[0];
}

// Ownership survives only where the same pointer stays at the same index. With an own copy A in
// slot 0, passing {A, B} keeps A as own, while {B, A} marks both as shared and a later materials()
// call clones them.
void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    std::vector<bool> own(materials.size(), false);
    for (size_t i = 0; i < materials.size() && i < _materials.size(); ++i) {
        own[i] = _ownCopy[i] && materials[i] == _materials[i];
    }
    _materials = std::move(materials);
    _ownCopy = std::move(own);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < _materials.size(); ++i) {
        if (_materials[i] && !_ownCopy[i]) {
            _materials[i] = _materials[i]->Clone();
            _ownCopy[i] = true;
        }
    }
    return _materials;
}

std::shared_ptr<Material> Renderer::sharedMaterialAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(_materials.size())) return nullptr;
    return _materials[static_cast<size_t>(slot)];
}

void Renderer::SetSharedMaterialAt(int slot, std::shared_ptr<Material> material) {
    if (slot < 0) {
        Log::Error("SetSharedMaterialAt on '" + gameObject().name() + "': there is no material slot " +
                   std::to_string(slot) + "; slots count from 0");
        return;
    }
    auto index = static_cast<size_t>(slot);
    if (index >= _materials.size()) {
        // Grows both lists together: slot 3 on a renderer with one slot gives four, with 1 and 2
        // null and skipped when drawing.
        _materials.resize(index + 1);
        _ownCopy.resize(index + 1, false);
    }
    _materials[index] = std::move(material);
    _ownCopy[index] = false;
}

Bounds Renderer::bounds() const { return Bounds(transform().position(), Vector3::Zero()); }

void Renderer::CollectMesh(DrawCollector& collector, const Mesh& mesh, const glm::mat4& model) const {
    // Places the bounds once here, so that the slots share one box instead of transforming it per
    // draw.
    CollectMesh(collector, mesh, model, RenderMath::TransformBounds(mesh.bounds(), model));
}

void Renderer::CollectMesh(DrawCollector& collector, const Mesh& mesh, const glm::mat4& model,
                           const Bounds& world) const {
    int submeshes = mesh.subMeshCount();
    for (size_t slot = 0; slot < _materials.size(); ++slot) {
        if (!_materials[slot]) continue;
        // With two sub-meshes and three materials, the slots draw sub-meshes 0, 1 and 1. A
        // sub-mesh beyond the last slot is not drawn.
        int submesh = std::min(static_cast<int>(slot), submeshes - 1);
        collector.Add(mesh, submesh, *_materials[slot], model, world);
    }
}

}  // namespace Engine
