// The online floor's elevator to the next floor. Once every machine is finished it shows "Go to floor
// N"; while this player's own character stays inside with every character of the floor in the
// elevator, it asks for the next floor once per stay: itself when this peer holds the floor, else
// by asking every other player's character, whose peer runs the advance if it holds the floor
// (MpLevelBehavior, which also makes the several players' requests one advance). Leaving the elevator
// lets the next stay ask again. OnDebugNextLevel asks every character, this player's own too.
// Other players' characters never set it off on this peer. Main thread only.
#pragma once

#include "engine/core/Object.h"
#include "game/world/Level/ExitTrigger.h"

namespace Multiplayer {

class MpLevelBehavior;

class MpNextLevelTrigger : public Level::ExitTrigger {
public:
    // Authored; either may be left empty.
    Engine::Ref<Engine::GameObject> Display;  // shown only once the floor is finished
    Engine::Ref<Engine::TextLabel> Text;

    void Refresh() override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // This peer has asked during the present stay.
    bool HasAsked() const { return _mutex; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Enter() override {}

private:
    void DebugNextLevel();
    // Every character of the floor stands in the elevator.
    static bool AllInElevator();

    bool _mutex = false;
};

}  // namespace Multiplayer
