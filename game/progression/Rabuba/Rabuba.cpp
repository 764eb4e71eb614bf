/*
 * Holds the body at its resting place each physics step and applies a damped spring that turns it
 * upright.
 */
#include "game/progression/Rabuba/Rabuba.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace Rabuba {

void Rabuba::FixedUpdate() {
    Engine::Rigidbody* body = MainRigidbody.Get();
    if (!body || !body->isSimulated()) return;
    Engine::Transform& place = body->transform();
    // The place is taken once, at the first simulated step, and is local, so the figure still
    // follows its parent.
    if (!_held) {
        _rest = place.localPosition();
        _held = true;
    } else if (place.localPosition() != _rest) {
        place.SetLocalPosition(_rest);
    }
    body->SetVelocity(Engine::Vector3::Zero());
    // The axis and angle that lean the figure's up onto the world's up, as one rotation vector.
    const Engine::Vector3 up = body->rotation() * Engine::Vector3::Up();
    const Engine::Vector3 lean = Engine::Vector3::Cross(up, Engine::Vector3::Up());
    const float sine = lean.Magnitude();
    if (sine > 1e-6f) {
        // atan2 stays right beyond a quarter turn, where the sine shrinks again. A tilt of 0.1
        // gives 60 * 0.1 = 6 radians per second squared.
        const float angle = std::atan2(sine, Engine::Vector3::Dot(up, Engine::Vector3::Up()));
        body->AddTorque(lean * (Stiffness * angle / sine), Engine::ForceMode::Acceleration);
    }
    body->AddTorque(body->angularVelocity() * -Damping, Engine::ForceMode::Acceleration);
}

}  // namespace Rabuba
