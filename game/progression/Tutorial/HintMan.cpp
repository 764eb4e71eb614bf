/*
 * Each fixed step eases the container toward the player and the camera's facing, then aims the
 * head and the hand. The parts are independent: one whose objects are absent is skipped and the
 * others still move. The target arrives over the bus and stays until the next announcement.
 */
#include "game/progression/Tutorial/HintMan.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"

namespace Tutorial {

using Engine::Quaternion;
using Engine::Vector3;

// Only names the event and its handler; OnEnable and OnDisable switch the listening on and off.
HintMan::HintMan() { _bus.Follow(this, Core::EventEmitter::OnTutorialTargetSet, &HintMan::HandleTargetSet); }

void HintMan::HandleTargetSet(Engine::GameObject* target) { Target = target; }

void HintMan::FixedUpdate() {
    Engine::GameObject* character = Registries::ControlledCharacterRegistry::First();
    Engine::GameObject* camera = Registries::CameraRegistry::First();
    if (character && camera && HintManContainer) {
        Engine::Transform& container = HintManContainer->transform();
        // A share of the remaining way, so the figure slows as it nears: at 0.05 and 10 units off
        // it moves 0.5, then 0.475, without overshooting.
        container.SetPosition(
            Vector3::Lerp(container.position(), character->transform().position(), Engine::Mathf::Clamp01(PositionT)));
        // Half a turn from the camera's yaw makes the figure face the viewer: a yaw of 30 gives
        // 210.
        const Quaternion facing = Quaternion::Euler(0, camera->transform().eulerAngles().y + 180.0f, 0);
        container.SetRotation(Quaternion::Slerp(container.rotation(), facing, Engine::Mathf::Clamp01(RotationT)));
    }
    if (character && Head) Head->transform().LookAt(character->transform().position());
    if (Engine::GameObject* target = Target.Get(); target && Hand) {
        Engine::Transform& hand = Hand->transform();
        hand.LookAt(target->transform().position());
        Vector3 euler = hand.eulerAngles();
        // Drops the roll and keeps the aim.
        euler.z = 0;
        hand.SetEulerAngles(euler);
        if (HandInner) {
            // Maps the sine from -1..1 to 0..1; at a PointTime of 4 one swing out and back takes
            // about 1.57 seconds.
            const float s = (std::sin(Engine::Time::fixedTime() * PointTime) + 1.0f) / 2.0f;
            HandInner->transform().SetLocalPosition(Vector3::Lerp(HandInnerFrom, HandInnerTo, s));
        }
    }
}

}  // namespace Tutorial
