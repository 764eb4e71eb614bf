// The oil theft: the bite's test in Play alone, raising an oil attack of one machine's worth; its pause
// always stops the agent and it has no switch of its own.
#pragma once

#include "game/characters/AlteredTraits/AttackBehavior.h"

namespace AlteredTraits {

class OilAttackBehavior : public AttackBehavior {
protected:
    bool StateAllows() const override;
    bool Enabled() const override { return true; }
    Types::AttackType Type() const override { return Types::AttackType::Oil; }
    int Amount() const override { return 1; }
    bool StopsAgent() const override { return true; }
};

}  // namespace AlteredTraits
