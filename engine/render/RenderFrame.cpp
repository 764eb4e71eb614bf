/*
 * Turns placed meshes into the draw items of one view. A sub-mesh without triangles or with bounds
 * outside the view's frustum is turned down; the rest join the view's opaque or transparent list
 * by their material's blend mode. Items hold plain pointers, so mesh and material must outlive
 * their use in the lists.
 */
#include "engine/render/internal/RenderFrame.h"

#include "engine/render/Material.h"

namespace Engine {

DrawCollector::DrawCollector(ViewData& view, Vector3 position, Quaternion rotation)
    : _view(view), _position(position), _rotation(rotation), _frustum(view.viewProjection) {}

bool DrawCollector::Add(const Mesh& mesh, int submesh, const Material& material, const glm::mat4& model) {
    if (mesh.triangles(submesh).empty()) return false;
    return Add(mesh, submesh, material, model, RenderMath::TransformBounds(mesh.bounds(), model));
}

bool DrawCollector::Add(const Mesh& mesh, int submesh, const Material& material, const glm::mat4& model,
                        const Bounds& world) {
    if (mesh.triangles(submesh).empty()) return false;
    if (!_frustum.Intersects(world)) {
        // Counts frustum rejections only; a sub-mesh without triangles has already returned above.
        ++_culled;
        return false;
    }
    DrawItem item;
    item.mesh = &mesh;
    item.submesh = submesh;
    item.material = &material;
    item.model = model;
    item.normalMatrix = RenderMath::NormalMatrix(model);
    // Depth along the camera's forward, taken from the centre of the bounds rather than the mesh's
    // origin.
    item.viewDepth = Vector3::Dot(world.center - _position, cameraForward());
    item.order = _order++;
    item.layer = _layer;
    if (material.blendMode() == BlendMode::Opaque) {
        _view.opaque.push_back(item);
    } else {
        _view.transparent.push_back(item);
    }
    return true;
}

}  // namespace Engine
