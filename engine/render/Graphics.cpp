#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/RenderDevice.h"
#include "engine/render/internal/RenderMath.h"
#include "engine/render/internal/RenderRegistry.h"

namespace Engine {
namespace {

struct State {
    NullRenderDevice nullDevice;
    RenderDevice* device = nullptr;
    FrameStats stats;
    Subscription hook;
};

State& S() {
    static State state;
    return state;
}

void CollectLights(ViewData& view) {
    std::vector<Light*> lights = Light::allLights();
    // Directional first, then by brightness; instance ids break ties so the choice is stable.
    std::sort(lights.begin(), lights.end(), [](const Light* a, const Light* b) {
        bool ad = a->type == LightType::Directional, bd = b->type == LightType::Directional;
        if (ad != bd) return ad;
        if (a->intensity != b->intensity) return a->intensity > b->intensity;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    for (Light* light : lights) {
        if (static_cast<int>(view.lights.size()) >= Graphics::MAX_LIGHTS) break;
        if (light->intensity <= 0) continue;
        LightData data;
        data.directional = light->type == LightType::Directional;
        data.position = RenderMath::ToGlm(light->transform().position());
        data.direction = RenderMath::ToGlm(light->transform().forward());
        data.color = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
        data.range = std::max(1e-3f, light->range);
        view.lights.push_back(data);
    }
}

void SortDraws(ViewData& view) {
    std::sort(view.opaque.begin(), view.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        auto sa = a.material->shader().id(), sb = b.material->shader().id();
        if (sa != sb) return sa < sb;
        if (a.material != b.material) return a.material < b.material;
        if (a.viewDepth != b.viewDepth) return a.viewDepth < b.viewDepth;
        return a.order < b.order;
    });
    std::sort(view.transparent.begin(), view.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
        return a.order < b.order;
    });
}

}  // namespace

void Graphics::Install() {
    S().hook = World::Current().OnPhase(FramePhase::Render, [] { RenderFrame(); });
}

RenderDevice& Graphics::device() { return S().device ? *S().device : S().nullDevice; }
void Graphics::SetDevice(RenderDevice* device) { S().device = device; }
bool Graphics::hasGpu() { return S().device != nullptr; }
const FrameStats& Graphics::lastFrame() { return S().stats; }

void Graphics::RenderFrame() {
    RenderDevice& dev = device();
    FrameStats stats;
    int width = Camera::pixelWidth(), height = Camera::pixelHeight();
    dev.BeginFrame(width, height);

    for (Camera* camera : Camera::allCameras()) {
        Ref<Camera> alive(camera);
        camera->RunPreRender();
        if (!alive || !camera->isActiveAndEnabled()) continue;

        ViewData view;
        view.camera = camera;
        view.width = width;
        view.height = height;
        Vector3 position = camera->transform().position();
        Quaternion rotation = camera->transform().rotation();
        float nearPlane = std::max(1e-4f, camera->nearClipPlane);
        float farPlane = std::max(nearPlane * 1.001f, camera->farClipPlane);
        view.view = glm::inverse(RenderMath::TRS(position, rotation, Vector3::One()));
        view.projection = RenderMath::Perspective(Mathf::Clamp(camera->fieldOfView, 1e-3f, 179.0f), camera->aspect(), nearPlane, farPlane);
        view.viewProjection = view.projection * view.view;
        view.cameraPosition = RenderMath::ToGlm(position);
        view.clearFlags = camera->clearFlags;
        view.background = camera->backgroundColor;
        auto sky = RenderSettings::skybox();
        view.sky = camera->clearFlags == CameraClearFlags::Skybox ? sky.get() : nullptr;
        view.ambientSky = RenderSettings::ambientSkyColor();
        view.ambientEquator = RenderSettings::ambientEquatorColor();
        view.ambientGround = RenderSettings::ambientGroundColor();
        view.fog = RenderSettings::fog() && RenderSettings::fogDensity() > 0;
        view.fogColor = RenderSettings::fogColor();
        view.fogDensity = RenderSettings::fogDensity();
        CollectLights(view);

        DrawCollector collector(view, position, rotation);
        // A copy: collecting must not see the list change under it.
        std::vector<Renderer*> renderers = RenderRegistry<Renderer>::Items();
        for (Renderer* r : renderers) {
            if (!(camera->cullingMask & (1u << static_cast<unsigned>(r->gameObject().layer())))) continue;
            r->Collect(collector);
        }
        SortDraws(view);
        dev.DrawView(view);

        ++stats.cameras;
        stats.draws += static_cast<int>(view.opaque.size() + view.transparent.size());
        stats.culled += collector.culled();
        stats.lights = static_cast<int>(view.lights.size());
        camera->RunPostRender();
    }

    const auto& batches = Overlay2D::Pending();
    dev.DrawOverlay(batches, width, height);
    stats.overlayBatches = static_cast<int>(batches.size());
    for (const auto& b : batches) stats.overlayTriangles += static_cast<int>(b.indices.size() / 3);
    Overlay2D::Clear();
    dev.EndFrame();
    S().stats = stats;
}

std::shared_ptr<Texture> Graphics::CaptureScreen() {
    auto pixels = device().ReadPixels();
    if (!pixels) Log::Error("screen capture: nothing is drawn (no GL context: headless or no display)");
    return pixels;
}

}  // namespace Engine
