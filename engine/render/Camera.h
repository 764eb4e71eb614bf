// A view into the 3D scene: where it looks from, its lens, how it clears, and the order in which
// cameras are drawn; with the conversions between world points and screen pixels.
//
// Screen positions are pixels of the drawable with the origin at the bottom-left and y up (as
// engine/input reports touches). The aspect ratio follows the screen unless set.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

// A half-line: `direction` has unit length.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags {
    Skybox,      // the sky material of RenderSettings (the background colour without one)
    SolidColor,  // backgroundColor
    Depth,       // keeps the colour of the cameras drawn before, clears depth
    Nothing,     // draws over what is there
};

class Camera final : public Component {
public:
    Camera() = default;
    ~Camera() override;

    float fieldOfView = 60;      // vertical, degrees, 1..179
    float nearClipPlane = 0.3f;  // metres, above 0
    float farClipPlane = 1000;   // metres, above nearClipPlane
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Lower depths draw first; the later cameras draw over them. Ties keep creation order.
    float depth = 0;
    // Bit i set: objects on layer i are drawn.
    uint32_t cullingMask = 0xFFFFFFFFu;

    // Width / height: the screen's unless SetAspect gave one.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect();

    // Pixels of the view (the screen's drawable; 1 x 1 at the least).
    static int pixelWidth();
    static int pixelHeight();

    // Camera space is left-handed: x right, y up, z along the view.
    Vector3 WorldToScreenPoint(Vector3 world) const;    // x, y pixels; z metres in front (negative behind)
    Vector3 WorldToViewportPoint(Vector3 world) const;  // x, y 0..1 across the view; z as above
    Vector3 ScreenToWorldPoint(Vector3 screen) const;   // z: metres in front of the camera
    Ray ScreenPointToRay(Vector2 screen) const;         // from the near plane, through the pixel
    Ray ViewportPointToRay(Vector2 viewport) const;

    // Callbacks around this camera's drawing in each frame it is drawn (also headless, where nothing
    // is drawn; not while a later camera that clears the colour hides it): for a look that differs
    // per camera, set it before and restore it after. Returns an id for RemoveRenderCallback.
    int AddPreRender(std::function<void()> callback);
    int AddPostRender(std::function<void()> callback);
    void RemoveRenderCallback(int id);
    void RunPreRender();
    void RunPostRender();

    // The enabled cameras of active objects, in drawing order.
    static std::vector<Camera*> allCameras();
    // The first enabled camera tagged "MainCamera", else null.
    static Camera* main();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Callback {
        int id;
        bool pre;
        std::function<void()> fn;
    };
    void Run(bool pre);
    float _aspect = 0;  // 0: follow the screen
    std::vector<Callback> _callbacks;
    int _nextCallback = 1;
};

}  // namespace Engine
