/*
 * Reacts to a collider tagged Player by checking the unlock in the current GameState, then
 * resetting the ball level and loading its scene.
 */
#include "game/core/Triggers/BallTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "game/core/Common/Helper.h"
#include "game/core/Core/GameState.h"

namespace Triggers {

void BallTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    Core::GameState* gameState = Core::GameState::Current();
    if (!gameState) {
        Engine::Log::Error("BallTrigger on '" + name() + "': there is no GameState to check the unlock in");
        return;
    }
    if (!Common::Helper::IsCharacterUnlocked(*gameState, Types::CharacterName::Ballie)) return;
    // Reached only once the unlock check has passed, so a refused entry leaves the ball level's
    // state as it was. The reset comes before the load is requested.
    gameState->ResetBallLevel();
    Engine::SceneManager::LoadScene(BALL_LEVEL_SCENE);
}

}  // namespace Triggers
