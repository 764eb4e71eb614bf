// Pulls in what is tagged "Item" that enters its volume: over SUCK_TIME the object moves from
// where it was to this object along Curve, one object at a time. A pulled-in Vexlos::Disc is then
// taken, which grants its mind only while the player stands in the disc's own volume.
#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Common/TimerBehaviour.h"

namespace Vexlos {

class SukSuck : public Common::TimerBehaviour {
public:
    static constexpr float SUCK_TIME = 0.3f;  // seconds
    static constexpr const char* TIMER = "suck";

    // Authored: the share of the way covered (0..1) at each fraction of the pull.
    Engine::AnimationCurve Curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);

    bool IsPulling() const { return _hasSuckItem; }

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void Awake() override;

private:
    void Step(float t);
    void Finish();

    bool _hasSuckItem = false;
    Engine::Ref<Engine::GameObject> _suckItem;
    Engine::Vector3 _suckItemStartPos;
};

}  // namespace Vexlos
