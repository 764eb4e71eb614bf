// Unlock checks for characters and skins, and the per-character balance tables of the current
// experiment variant.
#pragma once

#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Skin.h"

namespace Core {
class GameState;
}

namespace Common {

class Helper {
public:
    using PerCharacter = Attributes::CharactersAttributes::PerCharacter<int>;

    Helper() = delete;

    // For the playable characters (those with rows in the character tables); the first rule that
    // holds decides: everything unlocked for debugging, bought, free (no oil, no mind, no counter
    // goal), Suk; otherwise locked.
    static bool IsCharacterUnlocked(const Core::GameState& gameState);
    static bool IsCharacterUnlocked(const Core::GameState& gameState, Types::CharacterName character);
    // The plain look and bought skins are unlocked; any other skin only when it costs nothing and
    // its counter goal, if it has one, is reached.
    static bool IsSkinUnlocked(const Core::GameState& gameState, Types::Skin skin);

    // Hearts, speed rating and machine-skill rating per character: the _NEW tables under variant
    // 1002, the plain ones otherwise.
    static const PerCharacter& GET_HEARTS();
    static const PerCharacter& GET_SPEED();
    static const PerCharacter& GET_TECH();

    // The variant whose balance tables are the _NEW ones.
    static constexpr int NEW_BALANCE_VAR = 1002;
};

}  // namespace Common
