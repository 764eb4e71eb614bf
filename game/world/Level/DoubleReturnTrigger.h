// The exit home with twice the oil: once every machine is finished it shows twice the unbanked oil
// and, when the controlled character walks in, asks for a rewarded ad; when the ad pays out it
// counts the floor and banks twice the unbanked oil of that moment, then goes to the leaderboard
// check (the banking screen is skipped). Before the finish it shows the floor's number.
//
// One banking per floor, however many entries or ads pay out.
#pragma once

#include "engine/core/Object.h"
#include "game/world/Level/ExitTrigger.h"

namespace Level {

class DoubleReturnTrigger : public ExitTrigger {
public:
    static constexpr int MULTIPLIER = 2;

    // Authored; each may be left empty.
    Engine::Ref<Engine::GameObject> ReturnDisplay;  // shown once the floor is finished
    Engine::Ref<Engine::GameObject> FloorDisplay;   // shown before
    Engine::Ref<Engine::TextLabel> ReturnText;
    Engine::Ref<Engine::TextLabel> FloorText;

    void Refresh() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Enter() override;

private:
    void PayOut();
};

}  // namespace Level
