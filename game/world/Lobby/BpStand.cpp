/*
 * Binds one row of the battle-pass reward table to a stand. Enabling picks the row and sets the
 * lock look from ownership; the trigger callbacks store the row index and switch the reward
 * display on and off; an unlock event for the same reward starts the shared unlock sequence. The
 * handle of that sequence doubles as the busy flag.
 */
#include "game/world/Lobby/BpStand.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/core/Common/Helper.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Battlepass/BpItemList.h"
#include "game/world/Lobby/internal/LobbyPlayer.h"
#include "game/world/Lobby/internal/UnlockSequence.h"

namespace Lobby {

bool BpStand::IsOwned(const Types::BpItem& item) {
    const Core::GameState* game = Core::GameState::Current();
    // With no game state the reward counts as not owned, so the stand shows its lock.
    if (!game) return false;
    if (item.Type == Types::BpType::Character) return Common::Helper::IsCharacterUnlocked(*game, item.Character);
    return Common::Helper::IsSkinUnlocked(*game, item.Skin);
}

void BpStand::OnEnable() {
    const auto rows = Battlepass::BpItemList::GetList();
    // The sign is checked before the cast, because -1 as size_t would become a huge index. With 10
    // rows, 0 to 9 are accepted.
    if (BpItemIndex >= 0 && static_cast<size_t>(BpItemIndex) < rows.size()) {
        _item = rows[static_cast<size_t>(BpItemIndex)];
    } else {
        _item.reset();
        Engine::Log::Error("BpStand on '" + name() + "': BpItemIndex " + std::to_string(BpItemIndex) +
                           " is outside the reward table (" + std::to_string(rows.size()) +
                           " rows); the stand shows nothing");
    }
    Core::EventEmitter::OnBpItemUnlock.Add(this, &BpStand::HandleItemUnlock);
    SetShown(LockEffect, _item && !IsOwned(*_item));
}

void BpStand::OnDisable() {
    Core::EventEmitter::OnBpItemUnlock.Remove(this, &BpStand::HandleItemUnlock);
    _sequence = {};
}

void BpStand::OnTriggerEnter(Engine::Collider& other) {
    if (!_item || !IsLobbyPlayer(other)) return;
    // The index is stored before the event goes out, so a listener that reads it finds this
    // stand's row.
    if (Core::GameState* game = Core::GameState::Current()) game->SetBpIndex(BpItemIndex);
    Core::EventEmitter::EmitBpItemRender(true);
}

void BpStand::OnTriggerExit(Engine::Collider& other) {
    if (_item && IsLobbyPlayer(other)) Core::EventEmitter::EmitBpItemRender(false);
}

void BpStand::HandleItemUnlock(Types::BpItem item) {
    // Every enabled stand hears every unlock, so each filters for its own reward; a repeat during
    // a running sequence is dropped.
    if (!_item || item != *_item || _sequence) return;
    _sequence = StartRoutine(Unlock());
}

Engine::Routine BpStand::Unlock() {
    Engine::Routine sequence = PlayUnlockSequence({Camera, LockEffect, UnlockEffect, UnlockEffectRenderer}, nullptr,
                                                  [this] { SetShown(UnlockEffect, false); });
    co_await sequence;
    _sequence = {};
}

}  // namespace Lobby
