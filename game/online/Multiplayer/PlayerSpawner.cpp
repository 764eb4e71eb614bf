/*
 * Turns this peer's own join into a placed character by way of a routine that tests the scene once
 * a frame. The subscription lasts while the component is enabled. The routine passes through up to
 * two waits, first for the generator state and then, on a peer that doesn't build, for the
 * finished floor. Scene references are read afresh after the waits, since their objects can
 * disappear between frames.
 */
#include "game/online/Multiplayer/PlayerSpawner.h"

#include <chrono>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"
#include "game/online/Multiplayer/SessionRunner.h"
#include "game/world/Level/LevelController.h"

namespace Multiplayer {

SessionRunner* PlayerSpawner::FindRunner() const { return Runner ? Runner.Get() : SessionRunner::Current(); }

void PlayerSpawner::OnEnable() {
    SessionRunner* runner = FindRunner();
    if (!runner) {
        Engine::Log::Error("PlayerSpawner: the scene has no session runner to listen to");
        return;
    }
    _listening.push_back(runner->OnPlayerJoined.Subscribe([this](Engine::PlayerId player) { OnPlayerJoined(player); }));
}

void PlayerSpawner::OnDisable() { _listening.clear(); }

void PlayerSpawner::OnPlayerJoined(Engine::PlayerId player) {
    SessionRunner* runner = FindRunner();
    // The runner raises this event for other players as well.
    if (!runner || player != runner->Runner().LocalPlayer()) return;
    StartRoutine(WaitForPlayersAndInit(player));
}

Engine::Routine PlayerSpawner::WaitForPlayersAndInit(Engine::PlayerId player) {
    Level::LevelController* level = LevelController.Get();
    if (!level) {
        Engine::Log::Error("PlayerSpawner: no floor controller to start the floor with");
        co_return;
    }
    // Real time: a joiner on a loaded machine may run few frames, but the player waits in seconds.
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(FloorWaitLimit));
    auto leave = [this] {
        Engine::Log::Warning("PlayerSpawner: the session's floor was not ready within " +
                             Engine::Format("{0}", FloorWaitLimit) + " s; leaving the session");
        // The runner is looked up at the time of leaving, as the one that reported the join may be
        // gone.
        if (SessionRunner* runner = FindRunner()) runner->Shutdown(Engine::Wire::ShutdownReason::ConnectionTimeout);
    };
    // The floor's shared objects arrive after the join: until the generator state has, nobody can
    // tell who builds the floor.
    while (!(GeneratorState && GeneratorState->HasSpawned())) {
        if (std::chrono::steady_clock::now() >= deadline) {
            leave();
            co_return;
        }
        co_await Engine::NextFrame{};
    }
    // Decided once: the authority's peer must skip the next wait, because the floor is initialised
    // by its own Init() call below.
    const bool builds = GeneratorState->StateAuthority() == player;
    if (!builds) {
        while (!(LevelController && LevelController->IsInit())) {
            if (std::chrono::steady_clock::now() >= deadline) {
                leave();
                co_return;
            }
            co_await Engine::NextFrame{};
        }
    }
    // The pointer taken at the start may be stale after the waits.
    level = LevelController.Get();
    if (!level) co_return;
    if (Engine::GameObject* camera = CameraObj.Get()) camera->SetActive(false);
    // Runs on builders and joiners alike, before the character is spawned on the floor.
    level->Init();
    const Core::GameState* game = Core::GameState::Current();
    // Without a current game state the character falls back to Rollie.
    level->SpawnCharacter(game ? game->Character : Types::CharacterName::Rollie, player);
    if (Engine::Trace::Enabled(Engine::NetworkRunner::TRACE)) {
        Engine::Trace::Emit(Engine::NetworkRunner::TRACE, "player_spawned",
                            {{"player", int64_t{player}}, {"built_floor", builds}});
    }
    // Requested last, so the floor has been started and the spawn asked for before play begins.
    Core::EventEmitter::EmitStateChange(Types::State::Play);
}

}  // namespace Multiplayer
