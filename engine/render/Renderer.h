// Base of everything drawn in the 3D scene: an enable switch (the component's own) and material
// slots, with shared materials and per-renderer copies.
//
// sharedMaterial() is the material as given, possibly shown by many renderers; material() is
// this renderer's own copy of it, made on first use (and again after the slot is given another
// material), so two objects with the same effect material can step their frames independently.
// A renderer draws while it is enabled and its object is active; a slot without a material is
// skipped.
#pragma once

#include <memory>
#include <vector>

#include <glm/fwd.hpp>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace Engine {

class Material;
class DrawCollector;

class Renderer : public Component {
public:
    ~Renderer() override;

    // Slot 0 as given (null when empty).
    std::shared_ptr<Material> sharedMaterial() const;
    // Puts `material` in slot 0 (making the slot if there is none); this renderer's copy of the
    // old one, if any, is dropped.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of slot 0, made from the shared material on first use; null when
    // slot 0 is empty.
    std::shared_ptr<Material> material();

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    // Replaces every slot. A slot that keeps this renderer's own copy stays its own.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copies of every slot (made as material() makes slot 0's).
    std::vector<std::shared_ptr<Material>> materials();

    // One slot by index: a TV's screen, a lamp's bulb. Null for an empty or missing slot.
    std::shared_ptr<Material> sharedMaterialAt(int slot) const;
    // Puts `material` in slot `slot`, adding empty slots before it where the list is shorter; this
    // renderer's copy of the old one, if any, is dropped. A negative slot is refused with a log
    // error.
    void SetSharedMaterialAt(int slot, std::shared_ptr<Material> material);

    // World-space box around what it draws (empty at its position when it draws nothing).
    virtual Bounds bounds() const;

    // Adds this renderer's draws for the view being gathered. Called only while it is active and
    // enabled, once per camera per frame.
    virtual void Collect(DrawCollector& collector) = 0;

protected:
    Renderer() = default;
    void OnEnable() final;
    void OnDisable() final;
    // Called from OnEnable / OnDisable, for subclasses.
    virtual void OnRendererEnable() {}
    virtual void OnRendererDisable() {}

    // Adds each slot's draw of `mesh`: slot i draws sub-mesh i, and slots past the last
    // sub-mesh draw the last one again (an outline over the whole mesh, say).
    void CollectMesh(DrawCollector& collector, const Mesh& mesh, const glm::mat4& model) const;
    // The same with the mesh's bounds already placed by `model`.
    void CollectMesh(DrawCollector& collector, const Mesh& mesh, const glm::mat4& model, const Bounds& world) const;

private:
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _ownCopy;  // per slot: the material is this renderer's own copy
};

}  // namespace Engine
