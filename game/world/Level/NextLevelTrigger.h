// The exit to the next floor: once every machine is finished it shows "Go to floor N" and, when the
// controlled character walks in, closes the elevator door and a second later asks for the card
// draw that leads to the next floor. OnDebugNextLevel starts the same at once, finished or not.
//
// Each entry starts its own sequence (the state machine takes the card draw once); the floor
// counter is raised once per floor however many sequences run.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/world/Level/ExitTrigger.h"

namespace Level {

class NextLevelTrigger : public ExitTrigger {
public:
    static constexpr float DOOR_TIME = 1;  // seconds of scaled time from the door closing to the cards

    // Authored; either may be left empty.
    Engine::Ref<Engine::GameObject> Display;  // shown only once the floor is finished
    Engine::Ref<Engine::TextLabel> Text;

    void Refresh() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Enter() override;

private:
    void StartNextLevel();
    Engine::Routine NextLevel();
};

}  // namespace Level
