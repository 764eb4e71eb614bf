// The root of the prologue level: what the story's states reach in it (the script, the player
// character, the finish cinematic) and the reduced in-run display, shown exactly while the player
// has the character in hand. A new player caught by the altered employee starts the prologue over
// rather than ending a ride that never began.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Types/State.h"

namespace Engine {
class GameObject;
}

namespace Cinematics {

class PrologueController;

class PrologueLevel : public Engine::Component {
public:
    Engine::Ref<PrologueController> Controller;
    Engine::Ref<Engine::GameObject> Character;
    // Off as built; switched on by the finish, at the elevator.
    Engine::Ref<Engine::GameObject> FinishCinematic;
    // The in-run display's screen object, off as built.
    Engine::Ref<Engine::GameObject> Display;

    // The player has reached the elevator: the finish cinematic plays.
    void Finish();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void HandleStateChange(Types::State state);
};

}  // namespace Cinematics
