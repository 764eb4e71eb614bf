// The exit home: once every machine is finished it banks the run's unbanked oil for the controlled
// character who walks in, counts the floor and asks for ReturnState; before that, with
// EarlyReturnEnabled, it offers the same banking for a rewarded ad (without counting the floor).
//
// One banking per floor, whichever way it comes and however many entries or ads pay out.
#pragma once

#include "engine/core/Object.h"
#include "game/core/Types/State.h"
#include "game/world/Level/ExitTrigger.h"

namespace Level {

class ReturnTrigger : public ExitTrigger {
public:
    // Authored; each display and label may be left empty.
    Engine::Ref<Engine::GameObject> ReturnDisplay;       // shown once the floor is finished
    Engine::Ref<Engine::GameObject> EarlyReturnDisplay;  // shown before, while early return is on
    Engine::Ref<Engine::TextLabel> ReturnText;
    Engine::Ref<Engine::TextLabel> EarlyReturnText;
    bool EarlyReturnEnabled = true;
    Types::State ReturnState = Types::State::SaveOil;  // asked for after banking

    void Refresh() override;

protected:
    void OnEnable() override;
    void Enter() override;
};

}  // namespace Level
