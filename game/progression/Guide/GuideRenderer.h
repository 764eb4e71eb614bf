// Builds the ground guide ribbon that leads new players along a list of points: a flat band with a
// low upright strip along its middle, drawn along a smooth chain of cubic Bezier segments through
// the points. Stateless: every call makes new meshes and objects. Units are metres, y up.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace Engine

namespace Guide {

class GuideRenderer {
public:
    GuideRenderer() = delete;

    static constexpr float SEG_PER_M = 5.0f;    // samples per metre of the flat band
    static constexpr float HALF_WITDTH = 0.1f;  // the band is 0.2 m wide
    static constexpr float HANDLE_DIST = 0.1f;  // how far a point's handles sit from it
    static constexpr float DERIVATIVE_STEP = 0.01f;
    static constexpr float UPRIGHT_SEG_PER_M = 2.0f;
    static constexpr float UPRIGHT_HEIGHT = 0.5f;

    struct BezierPoint {
        Engine::Vector3 StartHandle;
        Engine::Vector3 Anchor;
        Engine::Vector3 EndHandle;
        Engine::Vector3 RightHandle;
    };

    // A new object "GuideMesh", made at the world origin and put under `parent` (may be null)
    // keeping that pose, with the children "GuideMeshHorizontal", "GuideMeshVerticalLeft" and
    // "GuideMeshVerticalRight" drawing the ribbon through the world points `points` with
    // `material`. The caller owns it and destroys it to remove the guide. A single point makes
    // no ribbon (there is no way to go): the object comes without children and a warning is logged.
    static Engine::GameObject* Render(const std::vector<Engine::Vector3>& points, Engine::Transform* parent,
                                      std::shared_ptr<Engine::Material> material);

    // The flat band: one quad of four vertices per sample, SEG_PER_M samples per metre of each
    // segment; a segment too short for one sample adds nothing. Vertices are world positions.
    static std::shared_ptr<Engine::Mesh> GetHorizontalMesh(const std::vector<Engine::Vector3>& points);
    // The upright strip wound both ways (first for the left child, second for the right), so it
    // is seen from either side.
    static std::pair<std::shared_ptr<Engine::Mesh>, std::shared_ptr<Engine::Mesh>> GetVerticalMeshes(
        const std::vector<Engine::Vector3>& points);
    // One entry per point: its handles `handleDist` before and after it along the way, and to its
    // right. Fewer than two points have no way along them: their handles sit on the point.
    static std::vector<BezierPoint> GetBezierPoints(const std::vector<Engine::Vector3>& points, float handleDist);
    // The cubic Bezier curve's point at `t` (values outside 0..1 extend the same polynomial).
    static Engine::Vector3 Bezier(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2, Engine::Vector3 p3,
                                  float t);
};

}  // namespace Guide
