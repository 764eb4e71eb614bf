// The online floor's exit home: once every machine is finished, this player's own character walking
// in (or already standing in it when the last machine finishes) leaves the session as a success.
// It counts the floor, logs the exit, asks for Loading, shuts the session down through the
// character's MpExitBehavior and raises OnSessionExit with the reason Success already set; the
// main scene then banks the run's oil. Only the player who takes it leaves; the others play on.
//
// Displays: "Save {0}" with the unbanked oil on ReturnDisplay once the floor is finished, nothing
// before; refreshed on OnMachineFinish, OnFinishedMachinesSet and OnMachineCountSet, the last being
// all a peer hears of a machine finished on another. An exit is taken once; nothing acts on an exit being destroyed. Main thread only.
#pragma once

#include "engine/core/Object.h"
#include "game/world/Level/ExitTrigger.h"

namespace Multiplayer {

class MpReturnTrigger : public Level::ExitTrigger {
public:
    // Authored; each may be left empty.
    Engine::Ref<Engine::GameObject> ReturnDisplay;
    Engine::Ref<Engine::TextLabel> ReturnText;

    void Refresh() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // This player's character is inside.
    bool IsOccupied() const { return _inside > 0 && _occupant.IsAlive(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Enter() override;

    // What the exit asks before it lets the player go; the doubled return takes its coin here.
    virtual bool Pay() { return true; }
    // What it grants once paid, before the player leaves.
    virtual void Grant() {}
    virtual const char* EventName() const { return "mp_win_return"; }
    // The oil the finished exit's label offers.
    virtual int OfferedOil() const;

private:
    void TakeExit();

    Engine::Ref<Engine::GameObject> _occupant;
    int _inside = 0;  // the occupant's colliders inside
    bool _taken = false;
};

}  // namespace Multiplayer
