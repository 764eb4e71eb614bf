// One battle-pass reward, a plain value compared field by field.
#pragma once

#include "game/core/Types/BpMechanic.h"
#include "game/core/Types/BpType.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Skin.h"

namespace Types {

// Only the member that Type names is meaningful; the others stay at 0.
struct BpItem {
    int Level = 0;
    BpType Type{};
    CharacterName Character{};  // Character and CustomSkin rewards
    Types::Skin Skin{};         // Skin rewards
    BpMechanic Mechanic{};      // Mechanic rewards

    // All five fields count: two rewards at one level for one character differ when their Type does.
    friend constexpr bool operator==(const BpItem&, const BpItem&) = default;
};

}  // namespace Types
