// What the screens that sell characters and skins share: the table lookups that refuse to guess a
// missing price, and the payment that takes the price and grants the goods in one save.
//
// Every lookup that finds no entry logs which table lacks which key, under the screen's own name,
// and answers null: the caller shows nothing and sells nothing. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Attributes/EnumMap.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Skin.h"

namespace Core {
class GameState;
}

namespace UIComponents::CharacterPurchase {

// The entry of `table` for `key`, or null with a log line "<screen>: no <what> for <key>".
template <Engine::NamedEnum K, typename V>
const V* Lookup(const Attributes::EnumMap<K, V>& table, K key, std::string_view screen, std::string_view what) {
    const V* value = table.Find(key);
    if (!value) {
        Engine::Log::Error(std::string(screen) + ": no " + std::string(what) + " for " +
                           std::string(Engine::ToString(key)));
    }
    return value;
}

// The decimal text of a looked-up number; empty for none.
std::string Text(const int* value);

// Whether the character may be bought with coins (a missing entry is no route).
bool HasCoinRoute(Types::CharacterName character);

// Takes the prices off the banked oil, mind and coins and adds `character` to the owned
// characters, in one save: a kill part-way leaves the profile as it was or with all of it. False,
// changing nothing (and logged), when a balance is short.
bool PayForCharacter(Core::GameState& game, Types::CharacterName character, int oil, int mind, int coins,
                     std::string_view screen);
// The same for a skin paid with coins.
bool PayForSkin(Core::GameState& game, Types::Skin skin, int coins, std::string_view screen);

// The analytics of a purchase: `event` with the character, then the pick of it.
void LogUnlock(std::string_view event, Types::CharacterName character);

}  // namespace UIComponents::CharacterPurchase
