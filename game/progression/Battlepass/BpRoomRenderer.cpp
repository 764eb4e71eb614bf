/*
 * Swaps the model of the focused room and decides whether it arrives with effects and sound.
 * Render works everything out from GameState, so it serves both the enable and the index event
 * without arguments, while FixedUpdate only turns the container. The authored lists are read into
 * a map once, and `_shown` keeps the model that the next Render has to destroy.
 */
#include "game/progression/Battlepass/BpRoomRenderer.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/progression/Battlepass/BpRoomList.h"

namespace Battlepass {

void BpRoomRenderer::OnEnable() {
    Render();
    Core::EventEmitter::OnBpRooomIndexSet.Add(this, &BpRoomRenderer::Render);
}

void BpRoomRenderer::OnDisable() { Core::EventEmitter::OnBpRooomIndexSet.Remove(this, &BpRoomRenderer::Render); }

void BpRoomRenderer::FixedUpdate() {
    if (!SpawnContainer) return;
    Engine::Transform& turntable = SpawnContainer->transform();
    // Turns on from the current rotation by the fixed step's share, so a full turn takes 360 / 15
    // = 24 seconds whatever the step length.
    turntable.SetLocalRotation(
        turntable.localRotation() *
        Engine::Quaternion::Euler(0, TURN_DEGREES_PER_SECOND * Engine::Time::fixedDeltaTime(), 0));
}

void BpRoomRenderer::Render() {
    if (_shown) Engine::Destroy(_shown.Get());
    _shown = nullptr;
    if (!_filled) {
        if (Names.size() != Templates.size())
            Engine::Log::Error("BpRoomRenderer: the rooms and their templates differ in length");
        // Pairing stops at the end of the shorter list, and emplace keeps the first template of a
        // repeated room.
        for (size_t i = 0; i < std::min(Names.size(), Templates.size()); ++i) _rooms.emplace(Names[i], Templates[i]);
        _filled = true;
    }
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    // Raised to 0 first, because GetItem logs an error for a negative index.
    const Types::BpRoom& row = BpRoomList::GetItem(std::max(game->BpRoomIndex(), 0));
    const auto found = _rooms.find(row.Room);
    if (found == _rooms.end()) {
        Engine::Log::Error("BpRoomRenderer: no model for the room " + std::string(Engine::ToString(row.Room)));
    } else if (SpawnPoint) {
        _shown = Engine::Templates::Instantiate(found->second, &SpawnPoint->transform());
        if (!_shown) Engine::Log::Error("BpRoomRenderer: the model template '" + found->second + "' is not registered");
    }
    const int level = BattlepassController::GetLevel();
    // Both conditions are needed. On LevelToExpMap, going from 250 to 320 experience is level 2 to
    // 3, so the level 3 row celebrates and the level 1 row does not. A jump from level 2 to 5
    // celebrates the level 5 row but not the level 3 one.
    const bool justReached = BattlepassController::GetLevel(game->PrevExp) < level && row.Level == level;
    if (Effects) Effects->SetActive(justReached);
    if (justReached) Core::EventEmitter::EmitSound(Types::SClip::Flute);
}

}  // namespace Battlepass
