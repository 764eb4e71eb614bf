// The floor's light switch: a use in the light turns the lights off for LIGHT_OFF_TIME seconds,
// counted down on the simulation tick through the shared ISwitchState, which switches the lights
// at both edges; a use in the dark does nothing. The lever follows OnLightToggle, turned in its
// parent's frame, so a switch stands the same way on whichever wall it is put.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/world/Interactable/IInteractable.h"

namespace Engine {
class GameObject;
}

namespace Interactable {

class ISwitchState;

class Switch : public IInteractable {
public:
    static constexpr float LIGHT_OFF_TIME = 15;  // seconds

    // Authored. The angles are the lever's local rotation (Euler, degrees).
    Engine::Ref<ISwitchState> State;
    Engine::Ref<Engine::GameObject> Handle;
    Engine::Vector3 LightOnAngles;
    Engine::Vector3 LightOffAngles;

    void RunnerUpdate(float deltaTime) override;
    InteractParams StartInteract() override;
    bool IsProcessFinished() override { return true; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleLightToggle();
};

}  // namespace Interactable
