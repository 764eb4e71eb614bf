// Celestia's special: saves where she stands and later takes her back there, the view closing to
// nothing and opening again around the jump; the return costs a minute of recharge.
#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/core/Common/TimerBehaviour.h"

namespace Traits {

class CelestiaSpecialBehavior : public Common::TimerBehaviour {
public:
    ENGINE_NAMED_NESTED_ENUM(Actions, ShutterMove = 0, LoadStart = 1, LoadEnd = 2);

    static constexpr float SHUTTER_MOVE_TIME = 0.25f;
    static constexpr float LOAD_START_TIME = 0.5f;
    static constexpr float LOAD_END_TIME = 0.5f;
    // The saved spot sits this far above where she stood, so the return does not sink her feet.
    static constexpr float SAVE_LIFT = 0.05f;

    // Authored: the view whose field of view closes and opens, and the shutter that clicks on a save.
    Engine::Ref<Engine::Camera> Camera;
    Engine::Ref<Engine::GameObject> Shutter;
    Engine::Vector3 ShutterFrom;
    Engine::Vector3 ShutterTo;
    // The shutter's travel over the click, 0 at rest and 1 closed.
    Engine::AnimationCurve Curve;

    bool IsLoading() const { return _loadStarted; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void ListenCelestiaSave(int id);
    void ListenCelestiaLoad(int id);
    void PlaceShutter(float travel);
    void SetFov(float fov);
    void StartLoad();
    void FinishLoad();

    Engine::Vector3 _savedPosition;
    Engine::Quaternion _savedRotation = Engine::Quaternion::Identity();
    bool _loadStarted = false;
    float _cameraOriginalFov = 0;
};

}  // namespace Traits
