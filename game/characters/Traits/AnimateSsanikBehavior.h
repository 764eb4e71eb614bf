// Poses Ssanik's legs and hands from the thumbs: each leg's target reaches out as its thumb strokes,
// each hand swings with the other leg, and peers that only watch see a fixed stroke pose while a
// leg's published flag is on.
#pragma once

#include <vector>

#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/IStateBehavior.h"

namespace Traits {

class AnimateSsanikBehavior : public Engine::Component {
public:
    // Metres a leg's target reaches per unit of stroke, sideways and forward.
    static constexpr float DX_DEFAULT = 0.05f;
    // A hand swings a quarter more than the leg it follows.
    static constexpr float HAND_REACH = 0.05f * 1.25f;
    // Share of the way to its target a limb moves per fixed step.
    static constexpr float EASE = 0.5f;
    // The pose a watching peer shows while a leg's flag is on, in stroke units.
    static constexpr Engine::Vector2 STROKE_POSE{0.5f, 0.5f};
    // A stroke at least this long counts as the leg moving.
    static constexpr float MOVING_STROKE = 0.5f;

    float DX = DX_DEFAULT;
    float DZ = DX_DEFAULT;
    Engine::Ref<IStateBehavior> State;
    Engine::Ref<ISsanikStateBehavior> SsanikStateBehavior;
    Engine::Ref<Engine::GameObject> LeftLegTarget;
    Engine::Ref<Engine::GameObject> RightLegTarget;
    Engine::Ref<Engine::GameObject> LeftHandTarget;
    Engine::Ref<Engine::GameObject> RightHandTarget;
    Engine::Ref<Engine::TwoBoneIKConstraint> LeftLegConstraint;
    Engine::Ref<Engine::TwoBoneIKConstraint> RightLegConstraint;
    Engine::Ref<Engine::TwoBoneIKConstraint> LeftHandConstraint;
    Engine::Ref<Engine::TwoBoneIKConstraint> RightHandConstraint;

    // The targets' rest positions, recorded when the rig starts.
    Engine::Vector3 LeftLegTargetStartPos;
    Engine::Vector3 RightLegTargetStartPos;
    Engine::Vector3 LeftHandTargetStartPos;
    Engine::Vector3 RightHandTargetStartPos;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FixedUpdate() override;

    void HandleLeftTap(Engine::Vector2 position);
    void HandleLeftUntap();
    void HandleLeftStroke(Engine::Vector2 direction);
    void HandleRightTap(Engine::Vector2 position);
    void HandleRightUntap();
    void HandleRightStroke(Engine::Vector2 direction);
    void HandleLeftLegMoving(int id);
    void HandleRightLegMoving(int id);
    void SetLeftMoving(bool moving);
    void SetRightMoving(bool moving);

    std::vector<Engine::Ref<Engine::TwoBoneIKConstraint>> _constraints;
    Engine::Vector2 _leftTargetVec;
    Engine::Vector2 _rightTargetVec;
    Engine::Vector2 _leftCurrentVec;
    Engine::Vector2 _rightCurrentVec;
};

}  // namespace Traits
