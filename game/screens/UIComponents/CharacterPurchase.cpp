/*
 * Holds the steps of a purchase: reading whether a coin route exists, taking the price and
 * granting the goods, and logging the unlock. Both payments settle whether the price is covered
 * before granting anything and return the outcome; they send no analytics, which LogUnlock does
 * separately for characters.
 */
#include "game/screens/UIComponents/CharacterPurchase.h"

#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Core/PersistenceController.h"

namespace UIComponents::CharacterPurchase {

using Attributes::CharactersAttributes;

std::string Text(const int* value) { return value ? std::to_string(*value) : std::string(); }

bool HasCoinRoute(Types::CharacterName character) {
    const bool* route = CharactersAttributes::IS_UNLOCKABLE_BY_COINS.Find(character);
    return route && *route;
}

bool PayForCharacter(Core::GameState& game, Types::CharacterName character, int oil, int mind, int coins,
                     std::string_view screen) {
    const std::string name(Engine::ToString(character));
    Core::PersistenceController::SaveTogether together;
    // All three balances are tested before the first is spent: with oil and mind covered but coins
    // one short, nothing is taken.
    if (game.Oil() < oil || game.Mind() < mind || game.Coins() < coins) {
        Engine::Log::Error(std::string(screen) + ": " + name + " is not affordable; nothing was paid");
        return false;
    }
    game.SpendBankedOil(oil);
    if (mind != 0) game.SetMind(game.Mind() - mind);
    game.SpendCoins(coins);
    // The setter is given the whole map, so the new entry goes into a copy that keeps the
    // characters owned before.
    auto owned = game.CharactersUnlocked;
    owned[name] = true;
    game.SetCharactersUnlocked(owned);
    return true;
}

bool PayForSkin(Core::GameState& game, Types::Skin skin, int coins, std::string_view screen) {
    Core::PersistenceController::SaveTogether together;
    // SpendCoins is both the test and the payment here; on false the function leaves before the
    // skin is granted.
    if (!game.SpendCoins(coins)) {
        Engine::Log::Error(std::string(screen) + ": " + std::string(Engine::ToString(skin)) +
                           " is not affordable; nothing was paid");
        return false;
    }
    auto owned = game.SkinsUnlocked;
    owned[std::string(Engine::ToString(skin))] = true;
    game.SetSkinsUnlocked(owned);
    return true;
}

void LogUnlock(std::string_view event, Types::CharacterName character) {
    const std::string_view name = Engine::ToString(character);
    Core::IAnalytics::Current().LogStringEvent(event, "name", name);
    Core::IAnalytics::Current().LogStringEvent("character_pick", "name", name);
}

}  // namespace UIComponents::CharacterPurchase
