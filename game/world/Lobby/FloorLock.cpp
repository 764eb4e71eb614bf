/*
 * Decides on enable whether a floor barrier is already open, and otherwise waits for the level
 * event that FloorUnlockController raises. Open removes the barrier at once, while Unlock removes
 * it partway through the shared sequence. Both paths end with IsUnlocked set, which LobbyGuide
 * polls.
 */
#include "game/world/Lobby/FloorLock.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/world/Lobby/internal/UnlockSequence.h"

namespace Lobby {

// Going from level 2 to 3, floor 2 opens at once, floor 3 waits for its sequence and floor 4 stays
// shut. With previous also 3, floor 3 opens at once.
bool FloorLock::OpensAtOnce(int level, int previous, int floor) {
    if (level < floor) return false;
    // The level the run just finished reached: its lock waits for the sequence.
    return !(level == floor && level != previous);
}

void FloorLock::OnEnable() {
    Core::EventEmitter::OnBpLevelUnlock.Add(this, &FloorLock::HandleLevelUnlock);
    const Core::GameState* game = Core::GameState::Current();
    const int previous = Battlepass::BattlepassController::GetLevel(game ? game->PrevExp : 0);
    if (OpensAtOnce(Battlepass::BattlepassController::GetLevel(), previous, Floor)) Open();
}

void FloorLock::OnDisable() {
    Core::EventEmitter::OnBpLevelUnlock.Remove(this, &FloorLock::HandleLevelUnlock);
    _sequence = {};
}

void FloorLock::HandleLevelUnlock(int level) {
    if (level != Floor || IsUnlocked || _sequence) return;
    _sequence = StartRoutine(Unlock());
}

void FloorLock::Open() {
    SetShown(SpriteObject, false);
    SetShown(BlockCollider, false);
    IsUnlocked = true;
}

Engine::Routine FloorLock::Unlock() {
    // The level event can arrive before the lobby state is entered, so the routine holds the
    // sequence back until then.
    co_await Engine::WaitUntil([] {
        const Core::GameState* game = Core::GameState::Current();
        return game && game->state == Types::State::Lobby;
    });
    co_await Engine::NextFrame{};
    Engine::Routine sequence = PlayUnlockSequence(
        {Camera, LockEffect, UnlockEffect, UnlockEffectRenderer},
        [this] {
            SetShown(SpriteObject, false);
            SetShown(BlockCollider, false);
        },
        nullptr);
    co_await sequence;
    IsUnlocked = true;
    _sequence = {};
}

}  // namespace Lobby
