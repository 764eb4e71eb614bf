// Lists the character in the elevator-characters registry while it stands inside the elevator.
#pragma once

#include "engine/core/Component.h"

namespace Traits {

class ElevatorBehavior : public Engine::Component {
protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    // A character switched off or destroyed inside reports no exit: take out what it put in.
    void OnDisable() override;

private:
    // Every pair of one of the character's colliders (its body, a downed player's revive volume) with
    // an elevator volume reports its own enter and exit; the character is listed once while any lasts,
    // since the next floor waits for as many listed as there are characters.
    int _contacts = 0;
    bool _listed = false;
};

}  // namespace Traits
