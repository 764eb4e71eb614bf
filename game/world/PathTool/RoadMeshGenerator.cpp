/*
 * Builds a box-shaped road mesh along the path points found among this object's children. Each
 * pair of neighbouring points forms a cubic Bezier segment, which is cut into cross-sections
 * joined by quads; caps close the two ends of the path. All vertices are worked out in world
 * space, and the result goes onto a newly created child object. The order in which the child
 * search returns the points is the order of the path.
 */
#include "game/world/PathTool/RoadMeshGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/PathTool/SymmetricHandleController.h"

namespace PathTool {

using Engine::Vector2;
using Engine::Vector3;

namespace {

// How far past a step the tangent looks.
constexpr float TANGENT_LOOKAHEAD = 0.01f;

struct Side {
    Vector3 direction;  // unit, or zero when the side handle sits on its anchor
    float halfWidth = 0;
};

// The direction is taken in world space but the width from the local position, so scaling a parent
// of the handle does not widen the road.
Side SideOf(const BezierAnchor& point) {
    return {(point.handle3->position() - point.anchor->position()).Normalized(),
            point.handle3->localPosition().Magnitude()};
}

// The cap closing the road at one point, facing along its outgoing handle.
std::array<Vector3, 4> Cap(const BezierAnchor& point, Side side) {
    const Vector3 a = point.anchor->position();
    const Vector3 tangent = (point.handle2->position() - a).Normalized();
    // Perpendicular to both side and tangent. The height of 0.5 must match the offset in cutAt, or
    // the cap would not meet the road's faces.
    const Vector3 n = Vector3::Cross(side.direction, tangent).Normalized();
    const Vector3 s = side.direction * side.halfWidth;
    return {a - s + n * 0.5f, a + s + n * 0.5f, a - s, a + s};
}

}  // namespace

// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. A t slightly above 1 is
// valid and carries the curve on, which the tangent at a segment's end relies on.
Vector3 RoadMeshGenerator::Bezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

void RoadMeshGenerator::AddQuad(std::vector<Vector3>& verts, std::vector<int>& tris, std::vector<Vector2>& uvs,
                                const std::array<Vector3, 4>& points, bool flipNormal) {
    // Index of this quad's first vertex. Quads share no vertices, so faces that meet at an edge
    // can have different normals.
    const int b = static_cast<int>(verts.size());
    verts.insert(verts.end(), points.begin(), points.end());
    uvs.insert(uvs.end(), {Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1}});
    // Both branches split the quad along the same diagonal and differ only in winding. For b = 4
    // the plain order is 4, 6, 5 and 5, 6, 7; the flipped one is 4, 5, 6 and 5, 7, 6.
    if (flipNormal) {
        tris.insert(tris.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
    } else {
        tris.insert(tris.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
    }
}

void RoadMeshGenerator::AddQuad(std::vector<Vector3>& verts, std::vector<int>& tris, std::vector<Vector2>& uvs,
                                Vector3 startLeft, Vector3 startRight, Vector3 endLeft, Vector3 endRight,
                                bool flipNormal) {
    AddQuad(verts, tris, uvs, {startLeft, startRight, endLeft, endRight}, flipNormal);
}

void RoadMeshGenerator::GenerateRoadMesh() {
    std::vector<BezierAnchor> points;
    for (SymmetricHandleController* controller : gameObject().GetComponentsInChildren<SymmetricHandleController>()) {
        if (!controller->point.complete()) {
            Engine::Log::Warning("RoadMeshGenerator on '" + gameObject().name() +
                                 "': a path point without all its handles is left out");
            continue;
        }
        points.push_back(controller->point);
    }
    // One segment needs two complete points; on this return generatedMesh keeps its earlier value.
    if (points.size() < 2) {
        Engine::Log::Warning("Need at least 2 Bezier points.");
        return;
    }

    std::vector<Vector3> verts;
    std::vector<int> tris;
    std::vector<Vector2> uvs;
    const int segments = Segments;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const BezierAnchor& a = points[k];
        const BezierAnchor& b = points[k + 1];
        const Side sideA = SideOf(a), sideB = SideOf(b);
        const Vector3 p0 = a.anchor->position(), p1 = a.handle2->position();
        const Vector3 p2 = b.handle1->position(), p3 = b.anchor->position();

        struct Cut {
            Vector3 left, right, offset;
        };
        // Gives the cross-section at t: the two lower edge points and the offset up to the top
        // face.
        auto cutAt = [&](float t) {
            const Vector3 c = Bezier(p0, p1, p2, p3, t);
            const Vector3 tangent = (Bezier(p0, p1, p2, p3, t + TANGENT_LOOKAHEAD) - c).Normalized();
            const float clamped = Engine::Mathf::Clamp01(t);
            // The blended direction is normalized again because a mix of two unit vectors is
            // shorter than 1, which would narrow the road in bends. The width is blended apart
            // from it: 2 and 4 give 3 halfway.
            const Vector3 s = (sideA.direction + (sideB.direction - sideA.direction) * clamped).Normalized() *
                              (sideA.halfWidth + (sideB.halfWidth - sideA.halfWidth) * clamped);
            const Vector3 n = Vector3::Cross(s, tangent).Normalized();
            return Cut{c - s, c + s, n * 0.5f};
        };
        // The end cut of one step uses the same t as the start cut of the next, so the pieces
        // meet. With Segments at zero or below, only the caps are added.
        for (int i = 0; i < segments; ++i) {
            const Cut start = cutAt(static_cast<float>(i) / segments);
            const Cut end = cutAt(static_cast<float>(i + 1) / segments);
            // Bottom, top, left and right in turn; the flip flags make each face wind outward.
            AddQuad(verts, tris, uvs, start.left, start.right, end.left, end.right, false);
            AddQuad(verts, tris, uvs, start.left + start.offset, start.right + start.offset, end.left + end.offset,
                    end.right + end.offset, true);
            AddQuad(verts, tris, uvs, start.left, start.left + start.offset, end.left, end.left + end.offset, true);
            AddQuad(verts, tris, uvs, start.right, start.right + start.offset, end.right, end.right + end.offset,
                    false);
        }
        if (k == 0) AddQuad(verts, tris, uvs, Cap(a, sideA), false);
        // With just two points the single segment is both first and last and gets both caps.
        if (k + 2 == points.size()) AddQuad(verts, tris, uvs, Cap(b, sideB), true);
    }

    auto mesh = Engine::Mesh::Create("RoadMesh");
    mesh->SetVertices(std::move(verts));
    mesh->SetTriangles(tris);
    mesh->SetUVs(std::move(uvs));
    // Comes last because normals are derived from the vertices and triangles set above.
    mesh->RecalculateNormals();
    generatedMesh = mesh;

    // At the world origin with no rotation, so the world-space vertices land where they were worked out.
    Engine::GameObject* road = Engine::GameObject::Create("GeneratedRoad");
    road->transform().SetParent(&transform(), true);
    road->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
    road->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(Engine::Material::Create("Standard"));
    Engine::Log::Info("Road mesh generated!");
}

}  // namespace PathTool
