// Turns a walking player character's body toward where it is going, relative to the camera.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Common/IRunnerBehavior.h"

namespace Traits {

class CameraBehavior;
class FallBehavior;
class MoveBehavior;

// Everything one turning tick depends on, so that the rotation is a pure function of it.
struct RotateArgs {
    Engine::Quaternion PrevRotation;
    Engine::Vector3 Movement;
    Engine::Vector3 SelfForward;
    Engine::Vector3 CameraForward;
    Engine::Vector3 CameraRight;
    Engine::Quaternion SelfRotation;
    bool HasFallen = false;
    bool IsDowned = false;
    float DeltaTime = 0;
};

class RotateBehavior : public Common::IRunnerBehavior {
public:
    // Share of the remaining turn made per second.
    static constexpr float TURN_RATE = 10.0f;

    Engine::Ref<Traits::MoveBehavior> MoveBehavior;
    Engine::Ref<Traits::CameraBehavior> CameraBehavior;
    Engine::Ref<Traits::FallBehavior> FallBehavior;
    Engine::Ref<IStateBehavior> StateBehavior;
    Engine::Quaternion PrevRotation;

    static Engine::Quaternion HandleRotation(const RotateArgs& args);

    void RunnerUpdate(float deltaTime) override;

protected:
    void OnEnable() override;

private:
    // The body's rotation as this trait last left it.
    Engine::Quaternion _placed;
};

}  // namespace Traits
