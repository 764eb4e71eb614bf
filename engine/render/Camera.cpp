/*
 * Converts points between world, viewport and pixel space, and registers enabled cameras so that
 * allCameras can sort them into drawing order. The conversions share HalfExtent, which keeps
 * projecting and unprojecting inverse to each other. They read the transform and screen size on
 * each call, so a moved camera or resized screen needs no update step. Render callbacks share one
 * list, split by a flag.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/internal/RenderRegistry.h"

namespace Engine {

Camera::~Camera() { RenderRegistry<Camera>::Remove(this); }

void Camera::OnEnable() { RenderRegistry<Camera>::Add(this); }
void Camera::OnDisable() { RenderRegistry<Camera>::Remove(this); }

int Camera::pixelWidth() { return std::max(1, Input::ScreenWidth()); }
int Camera::pixelHeight() { return std::max(1, Input::ScreenHeight()); }

float Camera::aspect() const {
    if (_aspect > 0) return _aspect;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// Zero, negative, NaN and infinite values all store 0, which makes aspect follow the screen again.
void Camera::SetAspect(float aspect) { _aspect = aspect > 0 && std::isfinite(aspect) ? aspect : 0; }
void Camera::ResetAspect() { _aspect = 0; }

namespace {

// Half the view's size at one metre in front: (tan(fov/2) * aspect, tan(fov/2)).
Vector2 HalfExtent(const Camera& camera) {
    // The clamp keeps the half angle below 90 degrees, where tan has no finite value. A field of
    // view of 60 gives t = tan(30 degrees), about 0.577.
    float t = std::tan(Mathf::Clamp(camera.fieldOfView, 1e-3f, 179.9f) * Mathf::DEG2RAD * 0.5f);
    return {t * camera.aspect(), t};
}

}  // namespace

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    Vector2 half = HalfExtent(*this);
    // A point level with the camera has no projection; it gets the view's centre instead of a
    // division by zero.
    if (std::fabs(local.z) < 1e-12f) return {0.5f, 0.5f, 0};
    // Dividing by a signed z mirrors points behind the camera, so check z before using x and y.
    // With half.x 1, local x 1 gives 0.75 at z 2 but 0.25 at z -2.
    float x = local.x / (local.z * half.x);
    float y = local.y / (local.z * half.y);
    return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 half = HalfExtent(*this);
    float x = (screen.x / static_cast<float>(pixelWidth())) * 2.0f - 1.0f;
    float y = (screen.y / static_cast<float>(pixelHeight())) * 2.0f - 1.0f;
    // Depth is measured along the view axis, not along the ray; at z 0 every pixel gives the
    // camera's position.
    Vector3 local{x * half.x * screen.z, y * half.y * screen.z, screen.z};
    return transform().position() + transform().rotation() * local;
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    Vector2 half = HalfExtent(*this);
    Vector3 local{(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, 1.0f};
    Quaternion rotation = transform().rotation();
    Ray ray;
    // local.z is 1, so scaling by nearClipPlane lands exactly on the near plane; normalizing first
    // would fall short off-centre.
    ray.origin = transform().position() + rotation * (local * nearClipPlane);
    ray.direction = (rotation * local).Normalized();
    return ray;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay(
        {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight())});
}

int Camera::AddPreRender(std::function<void()> callback) {
    _callbacks.push_back({_nextCallback, true, std::move(callback)});
    return _nextCallback++;
}

int Camera::AddPostRender(std::function<void()> callback) {
    _callbacks.push_back({_nextCallback, false, std::move(callback)});
    return _nextCallback++;
}

void Camera::RemoveRenderCallback(int id) {
    std::erase_if(_callbacks, [id](const Callback& c) { return c.id == id; });
}

void Camera::Run(bool pre) {
    // A copy: a callback may add or remove callbacks.
    std::vector<std::function<void()>> due;
    for (auto& c : _callbacks) {
        if (c.pre == pre) due.push_back(c.fn);
    }
    for (auto& fn : due) fn();
}

void Camera::RunPreRender() { Run(true); }
void Camera::RunPostRender() { Run(false); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras = RenderRegistry<Camera>::Items();
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        // std::sort is not stable, so equal depths need this tie-break for a fixed order.
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return cameras;
}

Camera* Camera::main() {
    for (Camera* camera : allCameras()) {
        if (camera->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

}  // namespace Engine
