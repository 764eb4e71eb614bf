/*
 * Carries out purchases and picks against GameState. Each purchase runs the same course: refuse
 * what is owned, refuse a short balance, then pay and mark as owned inside one SaveTogether scope,
 * and trace last. Both skin purchases share BuySkinPaying and differ in the balance they read and
 * the way they pay. Pick changes the choice without paying, and Rideable reads that choice back
 * with a fallback.
 */
#include "game/progression/Battlepass/Unlocks.h"

#include <functional>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Common/Helper.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/PersistenceController.h"
#include "game/progression/Battlepass/ProgressTrace.h"

namespace Battlepass::Unlocks {

namespace {

std::string NameOf(Types::CharacterName c) { return std::string(Engine::ToString(c)); }

// Each currency must cover its own part, and an exact balance is enough: a price of 100 oil and 5
// mind fails on 120 oil and 4 mind. Negative prices are refused because they would pass the
// comparison and then raise the balance.
bool Affords(const Core::GameState& game, Price price) {
    return price.oil >= 0 && price.mind >= 0 && price.coins >= 0 && game.Oil() >= price.oil &&
           game.Mind() >= price.mind && game.Coins() >= price.coins;
}

}  // namespace

bool BuyCharacter(Core::GameState& game, Types::CharacterName character, Price price, std::string_view route) {
    if (Common::Helper::IsCharacterUnlocked(game, character)) return false;
    if (!Affords(game, price)) {
        Engine::Log::Error("Unlocks: " + NameOf(character) + " is not affordable by " + std::string(route) +
                           "; nothing was paid");
        return false;
    }
    {
        // The inner braces set how long the saves are held together. Every balance and the owned
        // list must be written before they close, or the purchase could be saved in parts.
        Core::PersistenceController::SaveTogether together;
        game.SpendBankedOil(price.oil);
        if (price.mind != 0) game.SetMind(game.Mind() - price.mind);
        game.SpendCoins(price.coins);
        // Edits a copy and hands the whole list to the setter, since changing the member directly
        // would bypass it. Entries are keyed by the character's name, not its number.
        auto owned = game.CharactersUnlocked;
        owned[NameOf(character)] = true;
        game.SetCharactersUnlocked(owned);
    }
    ProgressTrace::Emit("unlock", {Engine::Field("kind", "character"), Engine::Field("name", NameOf(character)),
                                   Engine::Field("route", route), Engine::Field("oil", price.oil),
                                   Engine::Field("mind", price.mind), Engine::Field("coins", price.coins)});
    return true;
}

namespace {

// Owned skins are never sold again; the balance and the owned list reach the profile together.
bool BuySkinPaying(Core::GameState& game, Types::Skin skin, int price, int balance, std::string_view currency,
                   const std::function<void()>& pay, std::string_view route) {
    const std::string name(Engine::ToString(skin));
    if (Common::Helper::IsSkinUnlocked(game, skin)) return false;
    // `price` and `balance` must be in the same currency, the one `pay` takes from; the callers
    // below see to that.
    if (price < 0 || balance < price) {
        Engine::Log::Error("Unlocks: skin " + name + " is not affordable; nothing was paid");
        return false;
    }
    {
        Core::PersistenceController::SaveTogether together;
        // Runs after both refusals and inside the save scope, so a refused purchase never reaches
        // it.
        pay();
        auto owned = game.SkinsUnlocked;
        owned[name] = true;
        game.SetSkinsUnlocked(owned);
    }
    ProgressTrace::Emit("unlock", {Engine::Field("kind", "skin"), Engine::Field("name", name),
                                   Engine::Field("route", route), Engine::Field(std::string(currency), price)});
    return true;
}

}  // namespace

// The string "coins" becomes the name of the trace field that holds the price.
bool BuySkin(Core::GameState& game, Types::Skin skin, int coins, std::string_view route) {
    return BuySkinPaying(
        game, skin, coins, game.Coins(), "coins", [&] { game.SpendCoins(coins); }, route);
}

// With 30 stars and a price of 30 the purchase passes and leaves 0.
bool BuySkinWithStars(Core::GameState& game, Types::Skin skin, int stars, std::string_view route) {
    return BuySkinPaying(
        game, skin, stars, game.Stars(), "stars", [&] { game.SetStars(game.Stars() - stars); }, route);
}

// Checks ownership of the character only; `skin` is stored as given, so choosing a fitting one is
// up to the caller.
bool Pick(Core::GameState& game, Types::CharacterName character, int skin, std::string_view from) {
    if (!Common::Helper::IsCharacterUnlocked(game, character)) {
        ProgressTrace::Emit("pick_refused",
                            {Engine::Field("character", NameOf(character)), Engine::Field("from", from)});
        return false;
    }
    game.Character = character;
    game.CurrentSkin = skin;
    ProgressTrace::Emit("pick", {Engine::Field("character", NameOf(character)), Engine::Field("skin", skin),
                                 Engine::Field("from", from)});
    return true;
}

bool Pick(Core::GameState& game, Types::CharacterName character, std::string_view from) {
    return Pick(game, character, game.CurrentSkin, from);
}

// Leaves game.Character as it is, even when that character is locked, so callers must use the
// returned value and not read the member.
Types::CharacterName Rideable(const Core::GameState& game) {
    return Common::Helper::IsCharacterUnlocked(game) ? game.Character : Types::CharacterName::Rollie;
}

}  // namespace Battlepass::Unlocks
