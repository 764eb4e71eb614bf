// The tournament stand: Interact logs "vevez_cup_info_opened" and asks for the tournament screen.
#pragma once

#include "game/world/Vexlos/InteractBehavior.h"

namespace Vexlos {

class VevezCup : public InteractBehavior {
protected:
    void OnEnable() override;
};

}  // namespace Vexlos
