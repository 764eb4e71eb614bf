// What one camera's view hands the device: matrices, environment, lights and the sorted draw
// lists, gathered from the scene by Graphics. Internal to engine/render (renderers, devices).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/internal/RenderMath.h"

namespace Engine {

class Camera;
class Material;
enum class CameraClearFlags;

struct DrawItem {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    float viewDepth = 0;  // metres along the camera's forward, for sorting
    uint64_t order = 0;   // submission order, to keep ties stable
    int layer = 0;        // of the renderer's object
    int projector = -1;   // projected draws: index into ViewData::projectors
};

// A projector casting onto this view's surfaces.
struct ProjectorData {
    const Material* material = nullptr;
    glm::mat4 viewProjection{1.0f};         // world to the projector's clip space
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // where it casts (unit)
};

struct LightData {
    bool directional = true;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // where the light travels (directional)
    glm::vec3 color{1.0f};                  // colour times intensity
    float range = 10;                       // metres (point)
};

struct ViewData {
    const Camera* camera = nullptr;
    int width = 1, height = 1;  // pixels of the target
    glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    CameraClearFlags clearFlags{};
    Color background;
    const Material* sky = nullptr;
    Color ambientSky, ambientEquator, ambientGround;
    bool fog = false;
    Color fogColor;
    float fogDensity = 0;
    std::vector<LightData> lights;
    std::vector<DrawItem> opaque;       // sorted front to back, grouped by material
    std::vector<DrawItem> transparent;  // sorted back to front
    std::vector<ProjectorData> projectors;
    // Opaque surfaces again, each with the material of the projector that reaches it; drawn after
    // the opaque ones and before the transparent ones, grouped by projector.
    std::vector<DrawItem> projected;
};

// Handed to each renderer while a view is gathered: where the camera is, and Add for what the
// renderer wants drawn (culled against the view and filed by the material's blend mode).
class DrawCollector {
public:
    DrawCollector(ViewData& view, Vector3 position, Quaternion rotation);

    Vector3 cameraPosition() const { return _position; }
    Quaternion cameraRotation() const { return _rotation; }
    Vector3 cameraRight() const { return _rotation * Vector3::Right(); }
    Vector3 cameraUp() const { return _rotation * Vector3::Up(); }
    Vector3 cameraForward() const { return _rotation * Vector3::Forward(); }

    // The layer of the renderer whose draws follow.
    void SetLayer(int layer) { _layer = layer; }

    // Submesh `submesh` of `mesh` with `material`, placed by `model`. False when culled.
    bool Add(const Mesh& mesh, int submesh, const Material& material, const glm::mat4& model);
    // The same with the mesh's bounds already placed by `model` (`world`).
    bool Add(const Mesh& mesh, int submesh, const Material& material, const glm::mat4& model, const Bounds& world);

    int culled() const { return _culled; }

private:
    ViewData& _view;
    Vector3 _position;
    Quaternion _rotation;
    RenderMath::Frustum _frustum;
    uint64_t _order = 0;
    int _culled = 0;
    int _layer = 0;
};

}  // namespace Engine
