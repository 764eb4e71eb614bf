/*
 * Makes a newly woken ball the current one, replacing the last, and caches its body.
 */
#include "game/world/BallLevel/BallSpawnBehavior.h"

#include "engine/core/GameObject.h"

namespace BallLevel {

void BallSpawnBehavior::Awake() {
    _current = Engine::Ref<BallSpawnBehavior>(this);
    Rigidbody = Engine::Ref<Engine::Rigidbody>(GetComponent<Engine::Rigidbody>());
}

}  // namespace BallLevel
