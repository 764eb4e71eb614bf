/*
 * Runs a camera rig that follows a character's position and turns by player input. Start moves the
 * rig out from under the character and sets its first angles; LateUpdate then keeps it at the
 * character and destroys it once the character is gone. Rotation events pass through Turn, which
 * limits the pitch and removes roll. State changes switch the camera object on for Play and off
 * for Vending.
 */
#include "game/characters/Traits/CameraBehavior.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"

namespace Traits {

namespace {

constexpr float START_PITCH = 25.0f;
constexpr float START_YAW = 180.0f;
constexpr float CAMERA_RAISE = 0.05f;

// Zero when the axis is within 1e-5 of the vertical.
Engine::Vector3 Flatten(Engine::Vector3 axis) { return Engine::Vector3(axis.x, 0, axis.z).Normalized(); }

template <size_t N>
bool IsOneOf(const std::array<Types::State, N>& states, Types::State state) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

// None stands in when there is no current game, so callers need no null test.
Types::State CurrentState() {
    const Core::GameState* game = Core::GameState::Current();
    return game ? game->state : Types::State::None;
}

}  // namespace

// Removing the height and normalizing gives a ground direction of length 1 whatever the pitch: (0,
// -0.8, 0.6) becomes (0, 0, 1).
Engine::Vector3 CameraBehavior::GetForward() const { return Flatten(transform().forward()); }

Engine::Vector3 CameraBehavior::GetRight() const { return Flatten(transform().right()); }

void CameraBehavior::SetDistance(float value) {
    if (!Camera) return;
    Engine::Transform& camera = Camera->transform();
    Engine::Vector3 position = camera.localPosition();
    // Only the depth changes; the sideways offset and the height, with the raise added in Start,
    // stay as they are.
    position.z = value;
    camera.SetLocalPosition(position);
}

void CameraBehavior::OnEnable() {
    // The choice is stored so that OnDisable removes exactly the handlers added here.
    _listensToDrags = StandartInput;
    if (_listensToDrags) {
        Core::EventEmitter::OnRotationStart.Add(this, &CameraBehavior::HandleRotationStart);
        Core::EventEmitter::OnRotation.Add(this, &CameraBehavior::HandleRotation);
    } else {
        Core::EventEmitter::OnRotationContinuous.Add(this, &CameraBehavior::HandleRotationContinuous);
    }
    Core::EventEmitter::OnStateChange.Add(this, &CameraBehavior::HandleStateChange);
}

// By what was subscribed, not by the setting now: it may have changed while enabled.
void CameraBehavior::OnDisable() {
    if (_listensToDrags) {
        Core::EventEmitter::OnRotationStart.Remove(this, &CameraBehavior::HandleRotationStart);
        Core::EventEmitter::OnRotation.Remove(this, &CameraBehavior::HandleRotation);
    } else {
        Core::EventEmitter::OnRotationContinuous.Remove(this, &CameraBehavior::HandleRotationContinuous);
    }
    Core::EventEmitter::OnStateChange.Remove(this, &CameraBehavior::HandleStateChange);
}

void CameraBehavior::Start() {
    transform().SetRotation(Engine::Quaternion::Euler(START_PITCH, START_YAW, 0));
    if (Camera) {
        Engine::Transform& camera = Camera->transform();
        camera.SetLocalPosition(camera.localPosition() + Engine::Vector3::Up() * CAMERA_RAISE);
    }
    // Off the character, so the view only follows its position and never its turning.
    if (Parent) transform().SetParent(Parent->transform().parent());
    if (ToggleBehavior && Camera) {
        // The chains outlive this rig if the character does: they hold the camera weakly, not the rig.
        Engine::Ref<Engine::GameObject> cameraObject(&Camera->gameObject());
        ToggleBehavior->OnEnableChain.emplace_back([cameraObject] {
            if (cameraObject.IsAlive()) cameraObject->SetActive(true);
        });
        ToggleBehavior->OnDisableChain.emplace_back([cameraObject] {
            if (cameraObject.IsAlive()) cameraObject->SetActive(false);
        });
    }
    if (Camera) {
        // Chosen once from the state at start; later state changes do not revisit it.
        Camera->clearFlags = IsOneOf(SKYBOX_STATES, CurrentState()) ? Engine::CameraClearFlags::Skybox
                                                                    : Engine::CameraClearFlags::SolidColor;
    }
}

void CameraBehavior::LateUpdate() {
    // The rig is no longer a child of the character after Start, so it has to remove itself when
    // the character is gone.
    if (!Parent.IsAlive()) {
        Engine::Destroy(&gameObject());
        return;
    }
    const Engine::Vector3 target = Parent->transform().position() + Engine::Vector3::Up() * Offset;
    // A fixed step of 0.02 s gives 20, clamped to 1, so the rig lands exactly on its target; only
    // steps shorter than 1 ms would leave it trailing.
    const float factor = std::clamp(Engine::Time::fixedDeltaTime() * 1000.0f, 0.0f, 1.0f);
    const Engine::Vector3 position = transform().position();
    transform().SetPosition(position + (target - position) * factor);
}

// Has to run before the first HandleRotation of a drag, since Turn applies the drag's values to
// this rotation.
void CameraBehavior::HandleRotationStart() { _rotationFrom = transform().localRotation(); }

void CameraBehavior::HandleRotation(Engine::Vector3 value) {
    if (!IsOneOf(WORK_STATES, CurrentState())) return;
    // An event with no turn in it is not logged as a rotation, though it still goes through Turn.
    if (value.Magnitude() > 0) {
        Core::IAnalytics::Current().LogEventOnce("rotate");
    }
    Turn(value);
}

void CameraBehavior::HandleRotationContinuous(Engine::Vector3 value) {
    if (!IsOneOf(WORK_STATES, CurrentState())) return;
    Turn(value);
}

void CameraBehavior::Turn(Engine::Vector3 value) {
    _quaternionHD = Engine::Quaternion::AngleAxis(value.y * YAW_PER_DRAG, Engine::Vector3::Up());
    _quaternionVD = Engine::Quaternion::AngleAxis(value.x * PITCH_PER_DRAG, Engine::Vector3::Right());
    // Drag values count from the start of the drag, so 10 followed by 15 leaves the view turned by
    // 15 units. Continuous values are steps added to the current rotation, so the same two turn it
    // by both.
    const Engine::Quaternion base = StandartInput ? _rotationFrom : transform().localRotation();
    // Yaw and pitch are applied about the rig's own axes, which tilts the view sideways once it is
    // pitched; rebuilding the rotation below with a roll of 0 keeps the horizon level.
    const Engine::Vector3 euler = (base * _quaternionHD * _quaternionVD).EulerAngles();
    // Angles above 180 are read as negative before the clamp: 350 becomes -10. Clamped directly,
    // 350 would jump to MAX_PITCH.
    float pitch = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    pitch = std::clamp(pitch, -MAX_PITCH, MAX_PITCH);
    transform().SetLocalRotation(Engine::Quaternion::Euler(pitch, euler.y, 0));
}

// States other than these two leave the camera as it was.
void CameraBehavior::HandleStateChange(Types::State state) {
    if (state == Types::State::Play) SetCameraActive(true);
    if (state == Types::State::Vending) SetCameraActive(false);
}

void CameraBehavior::SetCameraActive(bool active) {
    if (Camera.IsAlive()) Camera->gameObject().SetActive(active);
}

}  // namespace Traits
