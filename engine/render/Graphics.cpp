/*
 * Draws a frame: for each camera whose picture can be seen, it gathers lights and draw items into
 * a ViewData, sorts them, adds the projected draws and hands the view to the device. The overlay
 * follows once, over all the views. Install ties RenderFrame to the Render phase, and S() holds
 * the device, quality and statistics shared by the calls. Without a device the null one takes the
 * calls, so collecting and counting still run. Projected draws must be made after sorting, because
 * they are copied from the opaque list in its order.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/RenderDevice.h"
#include "engine/render/internal/RenderMath.h"
#include "engine/render/internal/RenderRegistry.h"

namespace Engine {
namespace {

// device is a borrowed pointer, so whoever sets it must keep it alive until it is replaced or set
// to null. Null selects nullDevice.
struct State {
    NullRenderDevice nullDevice;
    RenderDevice* device = nullptr;
    FrameStats stats;
    GraphicsQuality quality;
    Subscription hook;
};

State& S() {
    static State state;
    return state;
}

// Picks at most MAX_LIGHTS lights for a view. Distance from the camera plays no part, so a bright
// light far away can displace a dim one close by.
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
        // Lights without brightness are skipped before they take up a slot.
        if (light->intensity <= 0) continue;
        LightData data;
        data.directional = light->type == LightType::Directional;
        data.position = RenderMath::ToGlm(light->transform().position());
        data.direction = RenderMath::ToGlm(light->transform().forward());
        // Intensity is folded into the colour, so it is not passed on separately.
        data.color = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
        // The falloff divides distance by the range, so the range must stay above zero.
        data.range = std::max(1e-3f, light->range);
        view.lights.push_back(data);
    }
}

// Builds the matrix from world space to the projector's clip space, replacing settings that would
// break it. A far plane must lie beyond the near one: near 0.1 with far 0.05 gives 0.1001, and a
// far plane that is not finite becomes 100. The transform enters with unit scale, so scaling the
// object does not stretch the picture.
glm::mat4 ProjectorViewProjection(const Projector& projector) {
    float nearPlane = std::isfinite(projector.nearClipPlane) ? std::max(1e-4f, projector.nearClipPlane) : 0.1f;
    float farPlane = std::isfinite(projector.farClipPlane) ? std::max(nearPlane * 1.001f, projector.farClipPlane)
                                                           : nearPlane * 1000.0f;
    float aspect = std::isfinite(projector.aspectRatio) && projector.aspectRatio > 0 ? projector.aspectRatio : 1.0f;
    glm::mat4 projection;
    if (projector.orthographic) {
        float size = std::isfinite(projector.orthographicSize) ? std::max(1e-4f, projector.orthographicSize) : 0.5f;
        projection = RenderMath::Orthographic(size, aspect, nearPlane, farPlane);
    } else {
        projection =
            RenderMath::Perspective(Mathf::Clamp(projector.fieldOfView, 1e-3f, 179.0f), aspect, nearPlane, farPlane);
    }
    const Transform& t = projector.transform();
    return projection * glm::inverse(RenderMath::TRS(t.position(), t.rotation(), Vector3::One()));
}

// Each projector's draws over the opaque surfaces it reaches, in the opaque order.
void CollectProjected(ViewData& view) {
    std::vector<Projector*> projectors = Projector::allProjectors();
    // Sorting by instance id keeps the order of overlapping projectors the same from frame to
    // frame.
    std::sort(projectors.begin(), projectors.end(),
              [](const Projector* a, const Projector* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    for (const Projector* projector : projectors) {
        if (!projector->material) continue;
        ProjectorData data;
        data.material = projector->material.get();
        data.viewProjection = ProjectorViewProjection(*projector);
        data.direction = RenderMath::ToGlm(projector->transform().forward());
        RenderMath::Frustum volume(data.viewProjection);
        // The index this projector will have if it is kept. One that reaches nothing is not
        // pushed, so the next projector gets the same index and the stored indices stay matched to
        // view.projectors.
        int index = static_cast<int>(view.projectors.size());
        bool reaches = false;
        for (const DrawItem& item : view.opaque) {
            // One bit per layer: a mask of 8 skips layer 3. The layer must be from 0 to 31 for the
            // shift to be valid.
            if (projector->ignoreLayers & (1u << static_cast<unsigned>(item.layer))) continue;
            // A coarse test on the bounds of the whole mesh; the projector's shader drops the
            // single fragments that lie outside the volume.
            if (!volume.Intersects(RenderMath::TransformBounds(item.mesh->bounds(), item.model))) continue;
            // The copy keeps the mesh and its placement, so the same surface is drawn again with
            // the projector's material.
            DrawItem cast = item;
            cast.material = data.material;
            cast.projector = index;
            view.projected.push_back(cast);
            reaches = true;
        }
        if (reaches) view.projectors.push_back(data);
    }
}

// Opaque draws are grouped by shader and material to save state changes, then run near to far so
// that hidden fragments can fail the depth test early. Transparent draws run far to near, because
// blending needs what lies behind to be there first. std::sort is not stable, so order settles
// equal depths; without it, such draws could swap places between frames. Materials compare by
// address, so their order can differ between runs.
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

bool ClearsColour(const Camera& camera) {
    return camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
}

// The cameras whose picture can be seen: from the last one that clears the colour on (every camera
// covers the whole screen), the number left out set in `hidden`.
std::vector<Camera*> VisibleCameras(int& hidden) {
    std::vector<Camera*> cameras = Camera::allCameras();
    size_t first = 0;
    // With cameras A, B and C of which only B clears the colour, first becomes 1: A is hidden, B
    // and C are drawn. If none clears it, first stays 0 and all are kept. Lowering i inside the
    // condition lets the unsigned index reach 0 and stop.
    for (size_t i = cameras.size(); i-- > 0;) {
        if (ClearsColour(*cameras[i])) {
            first = i;
            break;
        }
    }
    hidden = static_cast<int>(first);
    cameras.erase(cameras.begin(), cameras.begin() + static_cast<std::ptrdiff_t>(first));
    return cameras;
}

}  // namespace

void Graphics::Install() {
    // The hook belongs to the world that is current at this call.
    S().hook = World::Current().OnPhase(FramePhase::Render, [] { RenderFrame(); });
}

// Callers get a usable device even before SetDevice or after it was given null.
RenderDevice& Graphics::device() { return S().device ? *S().device : S().nullDevice; }
void Graphics::SetDevice(RenderDevice* device) { S().device = device; }
bool Graphics::hasGpu() { return S().device != nullptr; }
const FrameStats& Graphics::lastFrame() { return S().stats; }

// Only renderScale is adjusted: 3 becomes 1, 0 becomes 0.25, and NaN or infinity becomes 1. NaN is
// tested first because comparisons in a clamp cannot catch it.
void Graphics::SetQuality(const GraphicsQuality& quality) {
    S().quality = quality;
    S().quality.renderScale =
        Mathf::Clamp(std::isfinite(quality.renderScale) ? quality.renderScale : 1.0f, 0.25f, 1.0f);
}
const GraphicsQuality& Graphics::quality() { return S().quality; }

void Graphics::RenderFrame() {
    RenderDevice& dev = device();
    FrameStats stats;
    int width = Camera::pixelWidth(), height = Camera::pixelHeight();
    const GraphicsQuality& quality = S().quality;
    // Views use the scaled size while the overlay keeps the full one: 1920 x 1080 at 0.75 gives
    // views of 1440 x 810. The minimum of 1 keeps a view from having an empty side.
    const int viewWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * quality.renderScale)));
    const int viewHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * quality.renderScale)));
    stats.viewWidth = viewWidth;
    stats.viewHeight = viewHeight;
    dev.BeginFrame(width, height);

    for (Camera* camera : VisibleCameras(stats.hidden)) {
        // RunPreRender may destroy or disable the camera, so alive is checked before the pointer
        // is used again.
        Ref<Camera> alive(camera);
        camera->RunPreRender();
        if (!alive || !camera->isActiveAndEnabled()) continue;

        ViewData view;
        view.camera = camera;
        view.width = viewWidth;
        view.height = viewHeight;
        Vector3 position = camera->transform().position();
        Quaternion rotation = camera->transform().rotation();
        // A perspective projection needs a near plane above zero and a far plane beyond it, or its
        // matrix breaks down.
        float nearPlane = std::max(1e-4f, camera->nearClipPlane);
        float farPlane = std::max(nearPlane * 1.001f, camera->farClipPlane);
        view.view = glm::inverse(RenderMath::TRS(position, rotation, Vector3::One()));
        view.projection = RenderMath::Perspective(Mathf::Clamp(camera->fieldOfView, 1e-3f, 179.0f), camera->aspect(),
                                                  nearPlane, farPlane);
        view.viewProjection = view.projection * view.view;
        view.cameraPosition = RenderMath::ToGlm(position);
        view.clearFlags = camera->clearFlags;
        view.background = camera->backgroundColor;
        // view.sky is a bare pointer, so this local keeps its own hold on the material until the
        // view has been drawn.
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
            // Skipped before Collect, so particle systems that are switched off count neither as
            // drawn nor as culled.
            if (!quality.particles && dynamic_cast<ParticleSystem*>(r)) continue;
            collector.SetLayer(r->gameObject().layer());
            r->Collect(collector);
        }
        SortDraws(view);
        if (quality.projectors) CollectProjected(view);
        dev.DrawView(view);

        ++stats.cameras;
        stats.drawnCameras.push_back(camera->GetInstanceID());
        stats.draws += static_cast<int>(view.opaque.size() + view.transparent.size());
        stats.culled += collector.culled();
        stats.projected += static_cast<int>(view.projected.size());
        // Set, not added up: with several cameras it ends as the light count of the last one
        // drawn.
        stats.lights = static_cast<int>(view.lights.size());
        camera->RunPostRender();
    }

    // The overlay is drawn even when no camera was. Batches are drawn and counted before Clear
    // drops them, so each is shown for one frame.
    const auto& batches = Overlay2D::Pending();
    dev.DrawOverlay(batches, width, height);
    stats.overlayBatches = static_cast<int>(batches.size());
    for (const auto& b : batches) stats.overlayTriangles += static_cast<int>(b->indices.size() / 3);
    Overlay2D::Clear();
    dev.EndFrame();
    // Stored only when complete, so lastFrame called during rendering still gives the previous
    // frame.
    S().stats = std::move(stats);
}

// Returns null, after logging an error, when the device has no pixels to give, so callers must
// check the result.
std::shared_ptr<Texture> Graphics::CaptureScreen() {
    auto pixels = device().ReadPixels();
    if (!pixels) Log::Error("screen capture: nothing is drawn (no GL context: headless or no display)");
    return pixels;
}

}  // namespace Engine
