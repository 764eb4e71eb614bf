#include "game/world/Lobby/FloorLock.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/UIController.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/world/Lobby/internal/UnlockSequence.h"

namespace Lobby {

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
    co_await Engine::WaitUntil([] {
        const Core::GameState* game = Core::GameState::Current();
        return game && game->state == Types::State::Lobby;
    });
    co_await Engine::NextFrame{};
    UnlockTurn turn;
    if (!turn.IsMine()) co_await Engine::WaitUntil([&turn] { return turn.IsMine(); });

    CameraSwap cameras;
    cameras.Begin(Camera);
    if (UI::UIController* screens = UI::UIController::Current()) screens->Push(Types::UIName::LobbyUnlock);
    co_await Engine::WaitForSeconds{PAUSE};
    Engine::Routine effect = PlayUnlockEffect(LockEffect, UnlockEffect, UnlockEffectRenderer);
    co_await effect;
    SetShown(SpriteObject, false);
    SetShown(BlockCollider, false);
    co_await Engine::WaitForSeconds{PAUSE};
    cameras.End();
    if (UI::UIController* screens = UI::UIController::Current()) screens->Pop();
    IsUnlocked = true;
    _sequence = {};
}

}  // namespace Lobby
