// On every companion figure: the body the run display pushes and the point of its foot. The body
// stays where the figure placed it and only turns: a push at its foot tips it, and a spring about
// its upright turns it back, so a push makes it sway and settle rather than topple. (Its position
// is held here rather than frozen in the simulation, which would take the turn out of a push
// away from its middle too.)
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
class Rigidbody;
}  // namespace Engine

namespace Rabuba {

class Rabuba : public Engine::Component {
public:
    Engine::Ref<Engine::Rigidbody> MainRigidbody;
    Engine::Ref<Engine::GameObject> BottomPoint;

    // The righting spring, whatever the body's mass and size: angular acceleration (radians per
    // second squared) per radian of tilt, and per radian per second of turning.
    float Stiffness = 60.0f;
    float Damping = 3.0f;

protected:
    void FixedUpdate() override;

private:
    bool _held = false;
    Engine::Vector3 _rest;  // the body's place in its parent
};

}  // namespace Rabuba
