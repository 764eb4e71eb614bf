// Buying and picking what the player rides, as every screen between rides does it: the unlock
// screen, the battle-pass screen and the lobby's reward stands.
//
// A purchase is checked here, not only on the screen that offers it: an owned reward is not sold
// again and a balance below the price pays nothing. The balances and the owned list of one
// purchase reach the profile in one save, so a process killed between the writes leaves the
// profile either as it was or with the whole purchase. Each purchase and pick goes to the
// "progress" trace with its route. Analytics stay with the screens. Main thread only.
#pragma once

#include <string_view>

#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Skin.h"

namespace Core {
class GameState;
}

namespace Battlepass::Unlocks {

// The prices of one purchase; the currencies it does not use stay 0.
struct Price {
    int oil = 0;
    int mind = 0;
    int coins = 0;
};

// Pays `price` and adds `character` to the owned characters; false, changing nothing, when it is
// already owned or a balance is short. `route` names the way it was bought ("oil_mind", "coins").
bool BuyCharacter(Core::GameState& game, Types::CharacterName character, Price price, std::string_view route);
// Pays `coins` and adds `skin` to the owned skins; false, changing nothing, when it is owned or
// the coins are short.
bool BuySkin(Core::GameState& game, Types::Skin skin, int coins, std::string_view route);
// The skins menu's way: pays `stars` and adds `skin` to the owned skins; false, changing nothing,
// when it is owned or the stars are short.
bool BuySkinWithStars(Core::GameState& game, Types::Skin skin, int stars, std::string_view route);

// Makes `character` (with its skin `skin`) the one to ride; false, changing nothing, when the
// character is locked (traced as refused, not logged: screens offer the press and shake). `from` names the screen or button that picked it.
bool Pick(Core::GameState& game, Types::CharacterName character, int skin, std::string_view from);
// Pick keeping the current skin.
bool Pick(Core::GameState& game, Types::CharacterName character, std::string_view from);

// The character to ride on `game`: the chosen one when it is owned, else the first free one
// (Rollie), so no saved index or stale choice puts a locked character on a floor.
Types::CharacterName Rideable(const Core::GameState& game);

}  // namespace Battlepass::Unlocks
