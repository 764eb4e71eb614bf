// Marks an object as part of a battle-pass mechanic (a vending machine, a light switch, a
// companion's place): as it comes on, the object destroys itself unless the level has unlocked
// that mechanic, so it exists only for a player who has reached it.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Types/BpMechanic.h"

namespace Battlepass {

class BpMechanicToggle : public Engine::Component {
public:
    // Authored.
    Types::BpMechanic Mechanic = Types::BpMechanic::Vending;

protected:
    void OnEnable() override;
};

}  // namespace Battlepass
