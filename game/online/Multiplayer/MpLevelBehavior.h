// The next floor, on every player character of an online ride; it acts on the peer of its player.
//
// The peer that holds the floor (LevelController::HasAccess) runs the advance: the door closes, a
// second later the floor number moves on, the floor is cleared and started anew, every other player's
// peer is told to follow, and the door opens once the new floor is ready (IsInit). Each other peer
// follows with the same door and second, then rebuilds its rooms from the shared map. Requests come
// once per player in the elevator, so a peer runs one advance at a time: a request (or a follow) that
// arrives while any character of its session is advancing is ignored, until the new floor is ready;
// a request carries the floor it was made on, and one for a floor already left is ignored after too.
//
// RoomIndex is the floor number this character's peer plays, written by that peer (the networked
// property every peer sees). The number a peer moves on from is the one its characters carry, so
// that every peer lands on the same floor. A peer joining a ride takes the session's number: the
// first time it sees another player's character it adopts the highest number they carry (floor
// numbers only grow in a ride) and from then on moves with the session. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Level {
class LevelController;
}

namespace Multiplayer {

class SessionRunner;

class MpLevelBehavior : public NetworkBehaviour {
public:
    static constexpr float DOOR_TIME = 1;  // seconds of scaled time from the door closing to the new floor

    MpLevelBehavior();

    // Starts the advance here when this peer holds the floor and none is running; nothing otherwise.
    void NextLevelInit();
    // NextLevelInit on the peer of this character's player, for the floor this peer plays: that peer
    // ignores it once it has moved past that floor, so a request late for an advance already made
    // is not a second one.
    bool RpcNextLevelInit();
    // The follow on the peer of this character's player.
    bool RpcNextLevelLoad();

    // This peer holds the floor this character plays on.
    bool HasFloorAccess() const;
    // The level behaviour of every character of this character's session on this peer, its own too.
    std::vector<MpLevelBehavior*> SessionCharacters() const;

    // The floor number, from 0, of this character's peer; 0 until spawned.
    int RoomIndex() const { return HasSpawned() ? GetInt(_roomIndex) : 0; }
    // This character runs an advance or a follow that has not reached the new floor yet.
    bool IsAdvancing() const { return _advancing; }
    // Any character of `runner`'s session does, on this peer.
    static bool IsPeerAdvancing(const SessionRunner& runner);

protected:
    void Spawned() override;

private:
    void NextLevelLoad();
    // The floor number of the peer this copy is on: that of its own character.
    int PeerRoomIndex() const;
    // The advance on the floor peer, else the follow; ignored while this peer runs one.
    void StartNextFloor(bool floorPeer);
    Engine::Routine RunNextFloor(Level::LevelController* level, bool floorPeer);
    // The next floor number, written on every character this peer holds and into GameState.
    int MoveOn();
    // Adopts the session's floor number on this peer's characters that have not yet seen another.
    void Agree();

    Property _roomIndex;
    RpcIndex _rpcNextLevelInit;
    RpcIndex _rpcNextLevelLoad;
    bool _advancing = false;
    // This character's floor number has been measured against another player's (or moved with the
    // session): later numbers seen are the session moving on, which the follow takes care of.
    bool _agreed = false;
};

}  // namespace Multiplayer
