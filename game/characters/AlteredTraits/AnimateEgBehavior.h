// Eg's pulse: his two body halves swell and his head bobs along an authored curve, over and over.
#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/Common/TimerBehaviour.h"

namespace AlteredTraits {

class AnimateEgBehavior : public Common::TimerBehaviour {
public:
    static constexpr const char* ANIMATE = "Animate";

    float AnimationTime = 1;
    // Gives the blend weight, not a scale: Awake clamps it to 0..1, so a curve that overshoots
    // holds at the To pose.
    Engine::AnimationCurve Curve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::Ref<Engine::GameObject> BackBody;
    Engine::Ref<Engine::GameObject> FrontBody;
    Engine::Ref<Engine::GameObject> Head;
    // Both ends default to one, so a body half does not swell until From and To differ.
    Engine::Vector3 BackBodyScaleFrom = Engine::Vector3::One();
    Engine::Vector3 BackBodyScaleTo = Engine::Vector3::One();
    Engine::Vector3 FrontBodyScaleFrom = Engine::Vector3::One();
    Engine::Vector3 FrontBodyScaleTo = Engine::Vector3::One();
    // Local to the head's parent, and written over whatever position the head had.
    Engine::Vector3 HeadPosFrom;
    Engine::Vector3 HeadPosTo;

protected:
    // Registers ANIMATE, which Start then runs by that name.
    void Awake() override;
    void Start() override { ExecuteAction(ANIMATE); }

private:
    void Pose(float a);
};

}  // namespace AlteredTraits
