/*
 * Turns a list of points into a drawn guide in three steps. GetBezierPoints gives the points
 * handles along the way, the mesh builders sample the curve between neighbouring anchors and lay a
 * separate quad on each sample, and Render hangs the meshes under a new object. The band and the
 * upright strip are built from equal chains, so they follow one line at different sample
 * densities. Vertices hold world positions, so objects must keep their world pose when they are
 * given a parent.
 */
#include "game/progression/Guide/GuideRenderer.h"

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/progression/Tutorial/TutorialTrace.h"

namespace Guide {

using Engine::Vector3;

namespace {

constexpr Vector3 UP{0, 1, 0};
constexpr const char* MESH_NAME = "GuideMesh";

// Being perpendicular to UP, the result is level, so the band does not tilt across its width even
// on a slope. A way along +z gives +x.
Vector3 Side(Vector3 direction) { return Vector3::Cross(UP, direction).Normalized(); }

// Segment `i` of the chain: from anchor i, leaving along its end handle, to anchor i + 1.
Vector3 OnSegment(const std::vector<GuideRenderer::BezierPoint>& chain, size_t i, float t) {
    // The two inner control points come from different entries, so `i + 1` must be a valid index;
    // the builders' loops stop one short of the end for this.
    return GuideRenderer::Bezier(chain[i].Anchor, chain[i].EndHandle, chain[i + 1].StartHandle, chain[i + 1].Anchor, t);
}

// How many samples segment `i` gets at `perMetre` (truncated, as a partial sample has no end).
int Samples(const std::vector<GuideRenderer::BezierPoint>& chain, size_t i, float perMetre) {
    // The length is the straight distance between the anchors, not that of the curve. At 5 per
    // metre, 2.3 m gives 11 samples and 0.15 m gives 0, which leaves the segment out.
    return static_cast<int>((chain[i + 1].Anchor - chain[i].Anchor).Magnitude() * perMetre);
}

// The order matches the builders' vertices, two at the start of the sample and then two at its
// end, so each quad shows the whole texture once.
void AddQuadUVs(std::vector<Engine::Vector2>& uvs) { uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}}); }

std::shared_ptr<Engine::Mesh> MakeMesh(std::vector<Vector3> vertices, const std::vector<uint32_t>& triangles,
                                       std::vector<Engine::Vector2> uvs) {
    auto mesh = Engine::Mesh::Create(MESH_NAME);
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(triangles);
    mesh->SetUVs(std::move(uvs));
    mesh->RecalculateNormals();
    return mesh;
}

void AddChild(Engine::GameObject& guide, const char* name, std::shared_ptr<Engine::Mesh> mesh,
              const std::shared_ptr<Engine::Material>& material) {
    Engine::GameObject* child = Engine::GameObject::Create(name);
    child->AddComponent<Engine::MeshFilter>(std::move(mesh));
    child->AddComponent<Engine::MeshRenderer>(material);
    // Keeping the world pose matters here: a pose taken over from a moved guide would shift the
    // vertices a second time.
    child->transform().SetParent(&guide.transform(), true);
}

}  // namespace

// The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. At 0 and 1 the
// curve meets p0 and p3 exactly.
Vector3 GuideRenderer::Bezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

std::vector<GuideRenderer::BezierPoint> GuideRenderer::GetBezierPoints(const std::vector<Vector3>& points,
                                                                       float handleDist) {
    std::vector<BezierPoint> chain;
    const size_t n = points.size();
    chain.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Vector3 direction;
        // Also keeps points[1] from being read when there is a single point.
        if (n >= 2) {
            if (i == 0) {
                direction = (points[1] - points[0]).Normalized();
            } else if (i == n - 1) {
                direction = (points[i] - points[i - 1]).Normalized();
            } else {
                // An inner point takes the direction between its neighbours for both of its
                // handles, so the curve passes through without a kink. For (0,0,0), (0,0,2),
                // (2,0,2) the middle direction is (0.707, 0, 0.707), and handles at 0.1 lie about
                // 0.071 away on x and z.
                direction = (points[i + 1] - points[i - 1]).Normalized();
            }
        }
        const Vector3 side = Side(direction);
        chain.push_back({points[i] - direction * handleDist, points[i], points[i] + direction * handleDist,
                         points[i] + side * handleDist});
    }
    return chain;
}

std::shared_ptr<Engine::Mesh> GuideRenderer::GetHorizontalMesh(const std::vector<Vector3>& points) {
    const auto chain = GetBezierPoints(points, HANDLE_DIST);
    std::vector<Vector3> vertices;
    std::vector<Engine::Vector2> uvs;
    std::vector<uint32_t> triangles;
    // Adding to `i` rather than subtracting from the unsigned size keeps an empty chain from
    // wrapping to a huge bound.
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        const int count = Samples(chain, i, SEG_PER_M);
        for (int j = 0; j < count; ++j) {
            const float t0 = static_cast<float>(j) / static_cast<float>(count);
            // The next quad starts at this same t, so neighbouring quads meet without a gap though
            // they share no vertices.
            const float t1 = static_cast<float>(j + 1) / static_cast<float>(count);
            const Vector3 f = OnSegment(chain, i, t0);
            const Vector3 g = OnSegment(chain, i, t1);
            // The direction of travel is estimated from a short step ahead. At t1 = 1 the step
            // reads the curve at 1.01, which Bezier continues past the anchor.
            const Vector3 s1 = Side((OnSegment(chain, i, t0 + DERIVATIVE_STEP) - f).Normalized());
            const Vector3 s2 = Side((OnSegment(chain, i, t1 + DERIVATIVE_STEP) - g).Normalized());
            // Taken before the insert, so it is the index of this quad's first vertex: the second
            // quad has b = 4 and the triangles 4, 6, 5 and 5, 6, 7.
            const auto b = static_cast<uint32_t>(vertices.size());
            vertices.insert(vertices.end(),
                            {f - s1 * HALF_WITDTH, f + s1 * HALF_WITDTH, g - s2 * HALF_WITDTH, g + s2 * HALF_WITDTH});
            AddQuadUVs(uvs);
            triangles.insert(triangles.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
        }
    }
    return MakeMesh(std::move(vertices), triangles, std::move(uvs));
}

std::pair<std::shared_ptr<Engine::Mesh>, std::shared_ptr<Engine::Mesh>> GuideRenderer::GetVerticalMeshes(
    const std::vector<Vector3>& points) {
    const auto chain = GetBezierPoints(points, HANDLE_DIST);
    std::vector<Vector3> vertices;
    std::vector<Engine::Vector2> uvs;
    std::vector<uint32_t> front;
    std::vector<uint32_t> back;
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        const int count = Samples(chain, i, UPRIGHT_SEG_PER_M);
        for (int j = 0; j < count; ++j) {
            const Vector3 a = OnSegment(chain, i, static_cast<float>(j) / static_cast<float>(count));
            const Vector3 e = OnSegment(chain, i, static_cast<float>(j + 1) / static_cast<float>(count));
            const auto b = static_cast<uint32_t>(vertices.size());
            vertices.insert(vertices.end(), {a, a + UP * UPRIGHT_HEIGHT, e, e + UP * UPRIGHT_HEIGHT});
            AddQuadUVs(uvs);
            front.insert(front.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
            // The same corners as `front` in the opposite turn, so this face points the other way.
            back.insert(back.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
        }
    }
    // Braces evaluate from left to right, so the first mesh copies the vertices and UVs before the
    // second moves them away.
    return {MakeMesh(vertices, front, uvs), MakeMesh(std::move(vertices), back, std::move(uvs))};
}

Engine::GameObject* GuideRenderer::Render(const std::vector<Vector3>& points, Engine::Transform* parent,
                                          std::shared_ptr<Engine::Material> material) {
    Engine::GameObject* guide = Engine::GameObject::Create(MESH_NAME);
    if (parent) guide->transform().SetParent(parent, true);
    // An empty list is not stopped here: the loops add nothing, and the guide gets three children
    // with empty meshes.
    if (points.size() == 1) {
        Engine::Log::Warning("GuideRenderer: a guide needs two points or more to lead anywhere; given one at (" +
                             std::to_string(points[0].x) + ", " + std::to_string(points[0].y) + ", " +
                             std::to_string(points[0].z) + "), nothing is drawn");
        Tutorial::TutorialTrace::Emit("guide", {Engine::Field("points", 1), Engine::Field("drawn", false)});
        return guide;
    }
    auto [left, right] = GetVerticalMeshes(points);
    AddChild(*guide, "GuideMeshHorizontal", GetHorizontalMesh(points), material);
    AddChild(*guide, "GuideMeshVerticalLeft", std::move(left), material);
    AddChild(*guide, "GuideMeshVerticalRight", std::move(right), material);
    if (Tutorial::TutorialTrace::Enabled()) {
        std::vector<Engine::TraceField> fields{Engine::Field("points", static_cast<int>(points.size())),
                                               Engine::Field("drawn", !points.empty())};
        if (!points.empty()) {
            fields.push_back(Engine::Field("fromX", points.front().x));
            fields.push_back(Engine::Field("fromZ", points.front().z));
            fields.push_back(Engine::Field("toX", points.back().x));
            fields.push_back(Engine::Field("toZ", points.back().z));
        }
        Tutorial::TutorialTrace::Emit("guide", std::move(fields));
    }
    return guide;
}

}  // namespace Guide
