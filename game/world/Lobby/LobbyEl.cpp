/*
 * Moves the platform between floors by linear interpolation of its height. Enabling places it at
 * the saved floor, spawns the character under it and subscribes to floor changes; each change
 * restarts Move from the current height towards the floor read from the game state.
 */
#include "game/world/Lobby/LobbyEl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Lobby {
namespace {

int SavedFloor() {
    const Core::GameState* game = Core::GameState::Current();
    return game ? game->LobbyFloor() : 0;
}

}  // namespace

float LobbyEl::HeightInFloors() const { return transform().position().y / FLOOR_OFFSET; }

void LobbyEl::OnEnable() {
    _prevFloor = SavedFloor();
    // Placed before the spawn, so a SpawnPoint attached to the platform is read at its final
    // height.
    PlaceAt(static_cast<float>(_prevFloor));
    if (SpawnCharacter && SpawnPoint) {
        const Core::GameState* game = Core::GameState::Current();
        SpawnCharacter(game ? game->Character : Types::CharacterName::Rollie, SpawnPoint->transform().position(),
                       SpawnPoint->transform().rotation(), &transform());
    }
    Core::EventEmitter::OnLobbyFloorSet.Add(this, &LobbyEl::HandleFloorSet);
}

void LobbyEl::OnDisable() { Core::EventEmitter::OnLobbyFloorSet.Remove(this, &LobbyEl::HandleFloorSet); }

void LobbyEl::HandleFloorSet() {
    // One move at a time, the new one from where the platform is.
    StopRoutine(_move);
    _move = StartRoutine(Move(HeightInFloors(), SavedFloor()));
}

Engine::Routine LobbyEl::Move(float from, int to) {
    float elapsed = 0;
    while (elapsed < MOVE_TIME) {
        const float t = std::clamp(elapsed / MOVE_TIME, 0.0f, 1.0f);
        // From floor 1 to 3, 0.25 s gives t = 0.5, so floor 2 and a y of 6.
        PlaceAt(from + (static_cast<float>(to) - from) * t);
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    _prevFloor = to;
    // The loop stops short of t = 1, so this step lands the platform exactly on the floor.
    PlaceAt(static_cast<float>(to));
}

void LobbyEl::PlaceAt(float floors) { transform().SetPosition({0, floors * FLOOR_OFFSET, 0}); }

}  // namespace Lobby
