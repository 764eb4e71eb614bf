/*
 * Hands the mesh of the object's MeshFilter to the draw collector and reports its box in world
 * space. Both paths go through two lazy caches: Model() keeps the local-to-world matrix for one
 * pose stamp, and WorldBounds() keeps the box placed by it. CreatePrimitive assembles an object
 * with the filter and renderer that this needs.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/internal/RenderFrame.h"
#include "engine/render/internal/RenderMath.h"

namespace Engine {

const glm::mat4& MeshRenderer::Model() const {
    const uint64_t stamp = transform().poseStamp();
    if (stamp != _modelStamp) {
        _model = RenderMath::LocalToWorld(transform());
        _modelStamp = stamp;
    }
    return _model;
}

const Bounds& MeshRenderer::WorldBounds(const Mesh& mesh) const {
    // Called first because it brings _modelStamp up to date; compared earlier, _boundsStamp could
    // match a stale pose and the old box would be returned.
    const glm::mat4& model = Model();
    // Keyed on the mesh's own bounds rather than on which mesh it is: equal bounds under an equal
    // pose place the same.
    const Bounds& local = mesh.bounds();
    auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    if (_boundsStamp != _modelStamp || !same(_localBounds.center, local.center) ||
        !same(_localBounds.extents, local.extents)) {
        _worldBounds = RenderMath::TransformBounds(local, model);
        _boundsStamp = _modelStamp;
        _localBounds = local;
    }
    return _worldBounds;
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return Renderer::bounds();
    return WorldBounds(*filter->sharedMesh());
}

void MeshRenderer::Collect(DrawCollector& collector) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    const Mesh& mesh = *filter->sharedMesh();
    // Model() and WorldBounds() may be evaluated in either order, since each refreshes the matrix
    // before using it.
    CollectMesh(collector, mesh, Model(), WorldBounds(mesh));
}

GameObject* CreatePrimitive(PrimitiveType type, std::string name, Transform* parent,
                            std::shared_ptr<Material> material) {
    auto mesh = Mesh::Primitive(type);
    GameObject* go = GameObject::Create(name.empty() ? mesh->name() : std::move(name), parent);
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>(material ? std::move(material) : Material::Default());
    return go;
}

}  // namespace Engine
