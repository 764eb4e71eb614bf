/*
 * Listens to a session runner while enabled and turns its shutdown into game state and an event.
 * OnEnable subscribes to three runner events and OnDisable drops those subscriptions. A shutdown
 * sets the exit reason first, then traces it, then emits the session exit.
 */
#include "game/online/Multiplayer/ConnectionController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/net/NetworkRunner.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace Multiplayer {

using Engine::Wire::ShutdownReason;

void ConnectionController::OnEnable() {
    // The authored runner wins over the current one; with neither, nothing is subscribed and the
    // component stays idle.
    SessionRunner* runner = Runner ? Runner.Get() : SessionRunner::Current();
    if (!runner) {
        Engine::Log::Error("ConnectionController: the scene has no session runner to listen to");
        return;
    }
    _listening.push_back(runner->OnShutdown.Subscribe([this](ShutdownReason reason) { OnShutdown(reason); }));
    _listening.push_back(
        runner->OnDisconnected.Subscribe([this](ShutdownReason reason) { OnDisconnectedFromServer(reason); }));
    _listening.push_back(runner->OnConnectFailed.Subscribe([this](ShutdownReason reason) { OnConnectFailed(reason); }));
}

// The callbacks capture this, so the subscriptions must not outlast the component.
void ConnectionController::OnDisable() { _listening.clear(); }

void ConnectionController::OnShutdown(ShutdownReason reason) {
    Core::GameState* game = Core::GameState::Current();
    if (game) {
        // Any other reason keeps what was set before: a return's Success, the all-downed Fail.
        if (reason == ShutdownReason::GameIsFull) game->MpExitReason = Types::MpExitReason::GameIsFull;
        if (reason == ShutdownReason::GameNotFound) game->MpExitReason = Types::MpExitReason::GameNotFound;
    }
    // Traced after the assignment above, so the line shows the reason the game ends up with, or
    // "None" without a game state.
    if (Engine::Trace::Enabled(Engine::NetworkRunner::TRACE)) {
        Engine::Trace::Emit(Engine::NetworkRunner::TRACE, "session_exit",
                            {{"reason", std::string(Engine::ToString(reason))},
                             {"exit_reason", std::string(game ? Engine::ToString(game->MpExitReason) : "None")}});
    }
    // Emitted last so that listeners find the exit reason already set, and emitted even when there
    // is no game state.
    Core::EventEmitter::EmitSessionExit();
}

void ConnectionController::OnDisconnectedFromServer(ShutdownReason reason) {
    Engine::Log::Info("OnDisconnectedFromServer " + std::string(Engine::ToString(reason)));
}

void ConnectionController::OnConnectFailed(ShutdownReason reason) {
    Engine::Log::Info("OnConnectFailed " + std::string(Engine::ToString(reason)));
}

}  // namespace Multiplayer
