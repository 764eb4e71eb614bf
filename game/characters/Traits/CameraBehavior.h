// A player character's third-person camera rig: a pivot that follows the character, turns with the
// player's drag and holds the camera behind it; it also gives the flattened axes that make the
// stick move the character relative to the view.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/characters/Traits/ToggleBehavior.h"
#include "game/core/Types/State.h"

namespace Traits {

class CameraBehavior : public Engine::Component {
public:
    // The states in which a drag turns the rig.
    static constexpr std::array<Types::State, 6> WORK_STATES = {Types::State::Play,     Types::State::Wardrobe,
                                                                Types::State::Lobby,    Types::State::ZurezorChallenge,
                                                                Types::State::Prologue, Types::State::TutorialV3};
    // The states in which the camera clears to the sky.
    static constexpr std::array<Types::State, 3> SKYBOX_STATES = {Types::State::LobbyInit, Types::State::Lobby,
                                                                  Types::State::ZurezorChallenge};
    // A full drag turns the view this far from where the drag began.
    static constexpr float YAW_PER_DRAG = 80.0f;
    static constexpr float PITCH_PER_DRAG = -30.0f;
    static constexpr float MAX_PITCH = 45.0f;

    // The character followed.
    Engine::Ref<Engine::GameObject> Parent;
    Engine::Ref<Traits::ToggleBehavior> ToggleBehavior;
    Engine::Ref<Engine::Camera> Camera;
    // True: a drag turns the rig by its offset from the touch start; false: by relative steps.
    // Read when the rig is enabled.
    bool StandartInput = true;
    // Metres above the followed object's origin.
    float Offset = 0.4f;

    // The pivot's forward and right axes without their vertical part, normalised; zero when the
    // axis points straight up or down.
    Engine::Vector3 GetForward() const;
    Engine::Vector3 GetRight() const;
    // The camera's local z (negative: behind the pivot).
    void SetDistance(float value);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void LateUpdate() override;

    void HandleRotationStart();
    void HandleRotation(Engine::Vector3 value);
    void HandleRotationContinuous(Engine::Vector3 value);
    void HandleStateChange(Types::State state);
    void Turn(Engine::Vector3 value);
    void SetCameraActive(bool active);

    Engine::Quaternion _rotationFrom;
    Engine::Quaternion _quaternionHD;
    Engine::Quaternion _quaternionVD;
    bool _listensToDrags = true;
};

}  // namespace Traits
