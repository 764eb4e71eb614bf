// The vending machine: using it takes the character to the Vending state (the vending screen), with
// no process to tick.
#pragma once

#include "game/world/Interactable/IInteractable.h"

namespace Interactable {

class Vending : public IInteractable {
public:
    InteractParams StartInteract() override { return {true, Types::State::Vending, false}; }
    bool IsProcessFinished() override { return true; }
};

}  // namespace Interactable
