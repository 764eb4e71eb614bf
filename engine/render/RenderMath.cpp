#include "engine/render/internal/RenderMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace Engine::RenderMath {

glm::mat4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    glm::mat4 m = glm::mat4_cast(ToGlm(rotation));
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
    return m;
}

namespace {

// The matrix of `transform`, multiplied out again only when a stamp up its chain moved; `stamp` is
// set to its pose stamp. The product is formed in the same order as without the cache (the parent's
// world matrix times the local one), so the result is the same to the bit.
const float* CachedLocalToWorld(const Transform& transform, uint64_t& stamp) {
    Transform::WorldMatrixCache& cache = transform.worldMatrixCache();
    const Transform* parent = transform.parent();
    const float* parentWorld = nullptr;
    stamp = transform.localStamp();
    if (parent) {
        uint64_t parentStamp = 0;
        parentWorld = CachedLocalToWorld(*parent, parentStamp);
        stamp = std::max(stamp, parentStamp);
    }
    if (cache.stamp == stamp) return cache.m;
    glm::mat4 world = TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
    if (parentWorld) world = glm::make_mat4(parentWorld) * world;
    std::memcpy(cache.m, glm::value_ptr(world), sizeof cache.m);
    cache.stamp = stamp;
    return cache.m;
}

}  // namespace

glm::mat4 LocalToWorld(const Transform& transform) {
    uint64_t stamp = 0;
    return glm::make_mat4(CachedLocalToWorld(transform, stamp));
}

glm::mat3 NormalMatrix(const glm::mat4& model) {
    glm::mat3 m(model);
    if (std::fabs(glm::determinant(m)) > 1e-12f) return glm::transpose(glm::inverse(m));
    // A flat axis: rebuild the basis with unit length where a column collapsed, then invert.
    glm::vec3 cols[3] = {m[0], m[1], m[2]};
    float lengths[3];
    for (int i = 0; i < 3; ++i) lengths[i] = glm::length(cols[i]);
    for (int i = 0; i < 3; ++i) {
        if (lengths[i] > 1e-6f) continue;
        glm::vec3 a = cols[(i + 1) % 3], b = cols[(i + 2) % 3];
        glm::vec3 n = glm::cross(a, b);
        if (glm::length(n) < 1e-12f) return glm::mat3(1.0f);
        cols[i] = glm::normalize(n);
    }
    glm::mat3 fixed(cols[0], cols[1], cols[2]);
    if (std::fabs(glm::determinant(fixed)) < 1e-12f) return glm::mat3(1.0f);
    return glm::transpose(glm::inverse(fixed));
}

Bounds TransformBounds(const Bounds& local, const glm::mat4& model) {
    glm::vec3 center = glm::vec3(model * glm::vec4(ToGlm(local.center), 1.0f));
    glm::vec3 e = ToGlm(local.extents);
    glm::vec3 extents(0.0f);
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) extents[row] += std::fabs(model[col][row]) * e[col];
    }
    Bounds b;
    b.center = FromGlm(center);
    b.extents = FromGlm(extents);
    return b;
}

glm::mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fovDegrees), aspect, nearPlane, farPlane);
}

glm::mat4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane) {
    float halfWidth = halfHeight * aspect;
    return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
}

Frustum::Frustum(const glm::mat4& vp) {
    glm::mat4 t = glm::transpose(vp);  // rows of vp as columns
    planes[0] = t[3] + t[0];           // left
    planes[1] = t[3] - t[0];           // right
    planes[2] = t[3] + t[1];           // bottom
    planes[3] = t[3] - t[1];           // top
    planes[4] = t[3] + t[2];           // near
    planes[5] = t[3] - t[2];           // far
    for (auto& p : planes) {
        float len = glm::length(glm::vec3(p));
        if (len > 0) p /= len;
    }
}

bool Frustum::Intersects(const Bounds& b) const {
    glm::vec3 c = ToGlm(b.center), e = ToGlm(b.extents);
    for (const auto& p : planes) {
        glm::vec3 n(p);
        float reach = e.x * std::fabs(n.x) + e.y * std::fabs(n.y) + e.z * std::fabs(n.z);
        if (glm::dot(n, c) + p.w + reach < 0) return false;
    }
    return true;
}

}  // namespace Engine::RenderMath
