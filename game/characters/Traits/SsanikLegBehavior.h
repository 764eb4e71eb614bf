// One of Ssanik's two legs: strokes of its thumb (or of its key, Q for the left and E for the right)
// push the leg, and the push fades away by itself. The mover turns the two pushes into a walk.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "game/core/Common/RunnerTimerBehaviour.h"

namespace Traits {

class SsanikLegBehavior : public Common::RunnerTimerBehaviour {
public:
    ENGINE_NAMED_NESTED_ENUM(Leg, Left = 0, Right = 1);
    ENGINE_NAMED_NESTED_ENUM(Actions, LeftLegMove = 0, RightLegMove = 1);

    // How much of the push fades per second.
    static constexpr float IMPULSE_FADE_K = 1.0f;
    static constexpr float MAX_IMPULSE = 100.0f;
    // A stroke step longer than this is a roll.
    static constexpr float ROLL_STEP = 0.4f;
    // How long a keyboard stroke holds its thumb out.
    static constexpr float KEY_STROKE_TIME = 0.25f;
    // Where a keyboard stroke puts its thumb: out and up.
    static constexpr Engine::Vector2 KEY_STROKE{0.5f, 0.5f};

    // Authored: which thumb drives this leg.
    Leg LegSide = Leg::Left;
    // The leg's push: x sideways outward, y forward; each within 0..MAX_IMPULSE.
    Engine::Vector2 Impulse;

    void RunnerUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FixedUpdate() override;

    void HandleTap(Engine::Vector2 position);
    void HandleUntap();
    // `direction`: where the thumb points from where it went down, a unit vector (or zero).
    void HandleStroke(Engine::Vector2 direction);
    void HandleCollide();
    void ClearStroke();

    Engine::Vector2 _moveVec;
    Engine::Vector2 _movePrev;
    Engine::Vector2 _moveDiff;
    bool _isLeftLegMoving = false;
    bool _isRightLegMoving = false;
    Leg _listenedSide = Leg::Left;
};

}  // namespace Traits
