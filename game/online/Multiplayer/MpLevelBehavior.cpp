#include "game/online/Multiplayer/MpLevelBehavior.h"

#include <algorithm>
#include <cstdint>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/online/Multiplayer/MpExitBehavior.h"
#include "game/online/Multiplayer/MpStateCalls.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/world/Level/ILevelState.h"
#include "game/world/Level/LevelController.h"

namespace Multiplayer {

namespace {

// The level behaviour of every character bound in `runner`'s session, on this peer.
std::vector<MpLevelBehavior*> SessionLevels(const SessionRunner& runner) {
    std::vector<MpLevelBehavior*> levels;
    for (NetworkedObject* object : runner.Objects()) {
        if (!object) continue;
        if (auto* level = object->gameObject().GetComponent<MpLevelBehavior>()) levels.push_back(level);
    }
    return levels;
}

// The floor this peer plays: the one kept with its session runner (peers of one process each keep
// their own), else the scene's.
Level::LevelController* FloorOf(const Engine::Component& component) {
    if (SessionRunner* runner = RunnerOf(component)) {
        if (auto* level = runner->gameObject().GetComponentInChildren<Level::LevelController>(true)) return level;
    }
    return Level::LevelController::Current();
}

Engine::WaitUntil FloorReady(Level::LevelController* level) {
    return Engine::WaitUntil([floor = Engine::Ref<Level::LevelController>(level)] {
        // A floor taken away with its scene has nothing left to wait for.
        return !floor.IsAlive() || floor->IsInit();
    });
}

void LogNextRoom(int roomIndex) { Core::IAnalytics::Current().LogIntEvent("mp_win_next_room", "room", roomIndex + 1); }

}  // namespace

MpLevelBehavior::MpLevelBehavior() {
    _roomIndex = DeclareProperty("RoomIndex", int32_t{0}, [this] { Agree(); });
    _rpcNextLevelInit = DeclareRpc([this](const Arg& floor, Engine::PlayerId) {
        // Asked from a floor this peer has already left: that floor's advance has been made.
        const int32_t* from = std::get_if<int32_t>(&floor);
        if (from && *from != RoomIndex()) return;
        NextLevelInit();
    });
    _rpcNextLevelLoad = DeclareRpc([this](const Arg&, Engine::PlayerId) { NextLevelLoad(); });
}

bool MpLevelBehavior::IsPeerAdvancing(const SessionRunner& runner) {
    const std::vector<MpLevelBehavior*> levels = SessionLevels(runner);
    return std::any_of(levels.begin(), levels.end(), [](const MpLevelBehavior* level) { return level->_advancing; });
}

void MpLevelBehavior::Spawned() {
    if (HasStateAuthority() && !_agreed) {
        const Core::GameState* game = Core::GameState::Current();
        Set(_roomIndex, int32_t{game ? game->RoomIndex : 0});
    }
    Agree();
}

bool MpLevelBehavior::HasFloorAccess() const {
    Level::LevelController* level = FloorOf(*this);
    return level && level->HasAccess();
}

std::vector<MpLevelBehavior*> MpLevelBehavior::SessionCharacters() const {
    const SessionRunner* runner = SessionOf(*this);
    return runner ? SessionLevels(*runner) : std::vector<MpLevelBehavior*>{};
}

bool MpLevelBehavior::RpcNextLevelInit() { return Rpc(_rpcNextLevelInit, int32_t{PeerRoomIndex()}); }

int MpLevelBehavior::PeerRoomIndex() const {
    if (const SessionRunner* runner = SessionOf(*this)) {
        for (const MpLevelBehavior* level : SessionLevels(*runner)) {
            if (level->HasStateAuthority()) return level->RoomIndex();
        }
    }
    const Core::GameState* game = Core::GameState::Current();
    return game ? game->RoomIndex : 0;
}

bool MpLevelBehavior::RpcNextLevelLoad() { return Rpc(_rpcNextLevelLoad); }

void MpLevelBehavior::NextLevelInit() { StartNextFloor(true); }

void MpLevelBehavior::NextLevelLoad() { StartNextFloor(false); }

void MpLevelBehavior::StartNextFloor(bool floorPeer) {
    const SessionRunner* runner = SessionOf(*this);
    if (!runner || !HasStateAuthority() || IsPeerAdvancing(*runner)) return;
    Level::LevelController* level = FloorOf(*this);
    if (!level || (floorPeer && !level->HasAccess())) return;
    _advancing = true;
    StartRoutine(RunNextFloor(level, floorPeer));
}

int MpLevelBehavior::MoveOn() {
    const int next = RoomIndex() + 1;
    if (SessionRunner* runner = SessionOf(*this)) {
        for (MpLevelBehavior* level : SessionLevels(*runner)) {
            if (!level->HasStateAuthority()) continue;
            level->_agreed = true;
            level->Set(level->_roomIndex, int32_t{next});
        }
    }
    if (Core::GameState* game = Core::GameState::Current()) game->RoomIndex = next;
    return next;
}

void MpLevelBehavior::Agree() {
    SessionRunner* runner = SessionOf(*this);
    if (!runner) return;
    const std::vector<MpLevelBehavior*> levels = SessionLevels(*runner);
    int highest = -1;
    for (const MpLevelBehavior* level : levels) {
        if (level->HasSpawned() && !level->HasStateAuthority()) highest = std::max(highest, level->RoomIndex());
    }
    if (highest < 0) return;  // alone so far: nothing to agree with
    for (MpLevelBehavior* level : levels) {
        if (level->_agreed || !level->HasStateAuthority()) continue;
        level->_agreed = true;
        if (highest <= level->RoomIndex()) continue;
        level->Set(level->_roomIndex, int32_t{highest});
        if (Core::GameState* game = Core::GameState::Current()) game->RoomIndex = highest;
    }
}

Engine::Routine MpLevelBehavior::RunNextFloor(Level::LevelController* level, bool floorPeer) {
    Engine::Ref<Level::LevelController> floor(level);
    LogNextRoom(RoomIndex());
    Core::EventEmitter::EmitDoorClose();
    co_await Engine::WaitForSeconds(DOOR_TIME);
    if (!floor.IsAlive()) {
        _advancing = false;
        co_return;
    }
    MoveOn();
    if (floorPeer) {
        Core::EventEmitter::EmitFloorChanged();
        if (Core::GameState* game = Core::GameState::Current()) game->ResetPartial();
        floor->Cleanup();
        floor->Init();
        if (SessionRunner* runner = SessionOf(*this)) {
            // A character this peer holds follows with this very advance.
            for (MpLevelBehavior* other : SessionLevels(*runner)) {
                if (other != this && !other->HasStateAuthority()) other->RpcNextLevelLoad();
            }
        }
    } else {
        // Only the rooms: the floor's objects are the floor peer's, spawned anew by it. The guard that
        // keeps a floor from being started twice runs out only where the floor is ticked, on the floor
        // peer; here the last floor's would hold the new one off for good.
        floor->GeneratorCleanup();
        if (Level::ILevelState* state = floor->State.Get()) state->SetTimeout(0);
        floor->Init();
    }
    co_await FloorReady(floor.Get());
    _advancing = false;
    Core::EventEmitter::EmitDoorOpen();
}

}  // namespace Multiplayer
