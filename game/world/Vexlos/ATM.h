// The coin machine: Interact asks for a rewarded ad, and the ad's reward is one coin, saved at once.
#pragma once

#include "game/world/Vexlos/InteractBehavior.h"

namespace Vexlos {

class ATM : public InteractBehavior {
protected:
    void OnEnable() override;

private:
    static void Use();
};

}  // namespace Vexlos
