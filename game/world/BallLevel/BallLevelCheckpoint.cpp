/*
 * Records the ball's progress through the stages and puts the ball back on a respawn. The enabled
 * checkpoints share one static list and listen to the same respawn event; each works out the
 * target with For, and only the target goes on to move the ball. The stage reached lives in the
 * game state, which the trigger raises and the respawn reads.
 */
#include "game/world/BallLevel/BallLevelCheckpoint.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/world/BallLevel/BallSpawnBehavior.h"

namespace BallLevel {

using Types::ZurezorLevelStage;

namespace {

// The enabled checkpoints, so that a respawn to a stage nobody stands for can find the one behind
// it. Each removes itself when disabled, so the list never outlives the scene.
std::vector<BallLevelCheckpoint*>& Enabled() {
    static std::vector<BallLevelCheckpoint*> checkpoints;
    return checkpoints;
}

}  // namespace

void BallLevelCheckpoint::RegisterTrace() {
    Engine::Trace::Register(TRACE, "the ball course: each new stage reached, each fall, each respawn and where to");
}

void BallLevelCheckpoint::OnEnable() {
    Enabled().push_back(this);
    Core::EventEmitter::OnBallRespawn.Add(this, &BallLevelCheckpoint::HandleRespawn);
}

void BallLevelCheckpoint::OnDisable() {
    Core::EventEmitter::OnBallRespawn.Remove(this, &BallLevelCheckpoint::HandleRespawn);
    std::erase(Enabled(), this);
}

void BallLevelCheckpoint::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    Core::GameState* gameState = Core::GameState::Current();
    // The stage already reached and earlier ones stop here, so rolling back through a checkpoint
    // neither reports it again nor lowers the progress.
    if (!gameState || gameState->ZurezorLevelStage >= Stage) return;
    Core::IAnalytics::Current().LogStringEvent("ball_level_stage", "name", Engine::ToString(Stage));
    // Stored before the checkpoint event goes out, so a listener that reads the game state finds
    // the new stage.
    gameState->ZurezorLevelStage = Stage;
    if (Engine::Trace::Enabled(TRACE)) {
        Engine::Trace::Emit(TRACE, "stage", {Engine::Field("stage", std::string(Engine::ToString(Stage)))});
    }
    Core::EventEmitter::EmitBallCheckpoint();
    if (Stage == ZurezorLevelStage::Last) {
        Core::CountersController::Set(Types::Counter::BallLevelComplete, 1);
        Engine::SceneManager::LoadScene(COMPLETE_SCENE);
    }
}

// An exact match ends the search at once; among several for the same stage, the one enabled first
// wins. With stage 4 reached and checkpoints for 1, 2 and 5, the loop passes over 5 because it
// lies ahead, replaces 1 with 2 and returns 2.
BallLevelCheckpoint* BallLevelCheckpoint::For(ZurezorLevelStage stage) {
    BallLevelCheckpoint* behind = nullptr;
    for (BallLevelCheckpoint* checkpoint : Enabled()) {
        if (checkpoint->Stage == stage) return checkpoint;
        if (checkpoint->Stage < stage && (!behind || checkpoint->Stage > behind->Stage)) behind = checkpoint;
    }
    return behind;
}

void BallLevelCheckpoint::HandleRespawn() {
    const Core::GameState* gameState = Core::GameState::Current();
    if (!gameState) return;
    const ZurezorLevelStage stage = gameState->ZurezorLevelStage;
    BallLevelCheckpoint* target = For(stage);
    // Comparing pointers rather than stages lets a single checkpoint act, even when two stand for
    // the same stage.
    if (target != this) return;
    if (Stage != stage) {
        Engine::Log::Warning("BallLevelCheckpoint: no checkpoint stands for " + std::string(Engine::ToString(stage)) +
                             "; the ball goes back to " + std::string(Engine::ToString(Stage)));
    }
    BallSpawnBehavior* ball = BallSpawnBehavior::Current();
    if (!ball) return;  // nothing on the course yet
    // Clearing the flag lets the fall trigger count the next fall.
    ball->fallen = false;
    if (Engine::Trace::Enabled(TRACE)) {
        Engine::Trace::Emit(TRACE, "respawn", {Engine::Field("at", std::string(Engine::ToString(Stage)))});
    }
    // Without this the ball would carry the speed and spin of its fall into the new place. A ball
    // without a body is still moved below.
    if (Engine::Rigidbody* body = ball->Rigidbody.Get()) {
        body->SetVelocity(Engine::Vector3::Zero());
        body->SetAngularVelocity(Engine::Vector3::Zero());
    }
    ball->transform().SetRotation(transform().rotation());
    ball->transform().SetPosition(transform().position());
}

}  // namespace BallLevel
