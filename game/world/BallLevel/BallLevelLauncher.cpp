/*
 * Stops the player's body and then applies the impulse; in the opposite order the reset could wipe
 * out the throw.
 */
#include "game/world/BallLevel/BallLevelLauncher.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace BallLevel {

// A player collider without an attached body is ignored.
void BallLevelLauncher::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    Engine::Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    body->SetVelocity(Engine::Vector3::Zero());
    body->SetAngularVelocity(Engine::Vector3::Zero());
    body->AddForce(Force, Engine::ForceMode::Impulse);
}

}  // namespace BallLevel
