// Online protocol version and the characters allowed in online play.
#pragma once

#include "game/core/Types/CharacterName.h"

#include <array>

namespace Attributes {

class MultiplayerAttributes {
public:
    MultiplayerAttributes() = delete;

    // Sessions only match players of the same version.
    static constexpr int VERSION = 35;

    // Entering online play with any other character switches the player to Rollie.
    static constexpr std::array<Types::CharacterName, 10> MultiplayerCharacters{
        Types::CharacterName::Rollie, Types::CharacterName::Suk,    Types::CharacterName::Eg,
        Types::CharacterName::Ballie, Types::CharacterName::Chordy, Types::CharacterName::Razzy,
        Types::CharacterName::Pigi,   Types::CharacterName::Sam,    Types::CharacterName::Ssanik,
        Types::CharacterName::Roro,
    };
};

}  // namespace Attributes
