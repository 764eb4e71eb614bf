// Conversions between the engine's vector types and GLM, and the transform matrices the
// renderers and cameras share. Internal to engine/render.
//
// The world is left-handed (x right, y up, z forward) and so is view space: a camera looks along
// its +z. Projections map view depth [near, far] to GL's clip depth [-1, 1] with no flip.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace Engine::RenderMath {

inline glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline glm::vec4 ToGlm(Color c) { return {c.r, c.g, c.b, c.a}; }

glm::mat4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
// Object to world through the parent chain (exact for any scales and rotations).
glm::mat4 LocalToWorld(const Transform& transform);
// The matrix that turns normals: inverse transpose of the upper 3x3. An axis scaled to zero
// (a flat sprite) is treated as unscaled, so normals in that plane keep their direction.
glm::mat3 NormalMatrix(const glm::mat4& model);
// The world-aligned box around `local` moved by `model`.
Bounds TransformBounds(const Bounds& local, const glm::mat4& model);
// Left-handed perspective: vertical field of view in degrees, width / height, near and far in
// metres (0 < near < far).
glm::mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
// Left-handed box projection, `halfHeight` metres above and below the axis, as wide as `aspect`
// says, from near to far metres ahead.
glm::mat4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);

// The six planes (inward normals, xyz; distance, w) of the volume a view-projection sees.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& viewProjection);
    bool Intersects(const Bounds& worldBounds) const;
};

}  // namespace Engine::RenderMath
