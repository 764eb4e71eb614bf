// The vending stand of the main assembly: with the player in its volume, Interact asks for the
// vending screen.
#pragma once

#include "game/world/Vexlos/InteractBehavior.h"

namespace Vexlos {

class Vending : public InteractBehavior {
protected:
    void OnEnable() override;
};

}  // namespace Vexlos
