#include "engine/navigation/internal/ColliderSource.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/internal/LocalToWorld.h"
#include "engine/navigation/internal/SceneComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

bool Resting(const Collider& c, const NavMeshCollectRequest& request) {
    // Whether the request wants it first: most colliders a build meets belong to another request (a
    // piece's to the piece's own, not to the rest's), and finding a body costs a look through the
    // object's components.
    if (!request.Live(c) || c.isTrigger() || !request.Accepts(c.transform(), c.gameObject().layer())) return false;
    if (dynamic_cast<const CharacterController*>(&c)) return false;
    const Rigidbody* body = c.attachedRigidbody();
    return !body || body->isKinematic();
}

}  // namespace

void CollectColliderGeometry(const NavMeshCollectRequest& request, const std::vector<Component*>& candidates,
                             NavMeshSource& source) {
    for (BoxCollider* box : OfKind<BoxCollider>(candidates)) {
        if (!Resting(*box, request)) continue;
        const Transform& t = box->transform();
        Vector3 scale = t.lossyScale();
        Vector3 size = Vector3::Scale(box->size(), {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        source.AddBox(t.TransformPoint(box->center()), size, t.rotation());
    }
    for (MeshCollider* mesh : OfKind<MeshCollider>(candidates)) {
        if (!Resting(*mesh, request)) continue;
        const Transform& t = mesh->transform();
        std::vector<Vector3> world = LocalToWorld(t).Points(mesh->vertices());
        std::vector<int> indices(mesh->indices().begin(), mesh->indices().end());
        source.AddMesh(world, indices);
    }
}

}  // namespace Engine
