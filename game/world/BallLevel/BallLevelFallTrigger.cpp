/*
 * Counts a fall in the game state and then requests the fail state. The ball's fallen flag, set
 * here and cleared by the checkpoint that handles the respawn, links the two.
 */
#include "game/world/BallLevel/BallLevelFallTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/world/BallLevel/BallLevelCheckpoint.h"
#include "game/world/BallLevel/BallSpawnBehavior.h"

namespace BallLevel {

void BallLevelFallTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    Core::GameState* gameState = Core::GameState::Current();
    if (!gameState) return;
    // A ball bouncing on the volume's edge enters again and again: it has fallen once.
    BallSpawnBehavior* ball = other.gameObject().GetComponentInParent<BallSpawnBehavior>();
    // The game state was checked first, so no ball is marked as fallen without being counted. A
    // player collider with no ball above it has no flag and counts at every entry.
    if (ball) {
        if (ball->fallen) return;
        ball->fallen = true;
    }
    gameState->ZurezorChallengeFailsCount += 1;
    if (Engine::Trace::Enabled(BallLevelCheckpoint::TRACE)) {
        Engine::Trace::Emit(BallLevelCheckpoint::TRACE, "fall",
                            {Engine::Field("fails", gameState->ZurezorChallengeFailsCount)});
    }
    Core::EventEmitter::EmitStateChange(Types::State::ZurezorFail);
}

}  // namespace BallLevel
