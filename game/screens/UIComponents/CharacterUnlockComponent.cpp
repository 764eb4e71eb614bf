/*
 * Runs the unlock screen for GameState's current character. OnShow subscribes to character
 * changes, binds the buttons and fills the texts; a later OnCharacterSet event runs SetCharacter
 * again, which refreshes the name, condition and prices but not the balances. Both unlock buttons
 * take the same path: refuse an owned character, look up the price, shake what is short, or else
 * pay, log and go to the introduction. Prices are read again at the press, so they belong to the
 * character current at that moment.
 */
#include "game/screens/UIComponents/CharacterUnlockComponent.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Common/Helper.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Core/PersistenceController.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Attributes::CharactersAttributes;
using Core::EventEmitter;
using ScreenElements::Find;
using Types::CharacterName;
using Types::State;

namespace {

std::string NameOf(CharacterName c) { return std::string(Engine::ToString(c)); }

// The table's entry for `c`, or null with a log line naming the table.
const int* Price(const CharactersAttributes::PerCharacter<int>& table, CharacterName c, std::string_view what) {
    // Null means no entry and is kept apart from a price of 0: the unlock methods sell nothing on
    // null, while 0 is a real price that an empty balance covers.
    const int* price = table.Find(c);
    if (!price) Engine::Log::Error("CharacterUnlock: no " + std::string(what) + " for " + NameOf(c));
    return price;
}

// No price becomes empty text rather than "0", which would read as free.
std::string Text(const int* value) { return value ? std::to_string(*value) : std::string(); }

bool HasCoinRoute(CharacterName c) {
    const bool* route = CharactersAttributes::IS_UNLOCKABLE_BY_COINS.Find(c);
    return route && *route;
}

// Takes the prices off the balances and adds `c` to the owned characters, all in one save: a kill
// part-way leaves the profile as it was before the purchase or with all of it.
void Pay(Core::GameState& game, CharacterName c, int oil, int mind, int coins) {
    // Lives to the end of the function, so the spending and the grant below fall into the same
    // save.
    Core::PersistenceController::SaveTogether together;
    // All three balances are tested before the first is spent, so a shortfall here leaves no part
    // payment. The caller gets no result back, which is why both unlock methods compare the
    // balances themselves before calling.
    if (game.Oil() < oil || game.Mind() < mind || game.Coins() < coins) {
        Engine::Log::Error("CharacterUnlock: " + NameOf(c) + " is not affordable; nothing was paid");
        return;
    }
    game.SpendBankedOil(oil);
    if (mind != 0) game.SetMind(game.Mind() - mind);
    game.SpendCoins(coins);
    auto owned = game.CharactersUnlocked;
    // Ownership is keyed by the enum name as text. The entry goes into a copy because the setter
    // is given the whole map.
    owned[NameOf(c)] = true;
    game.SetCharactersUnlocked(owned);
}

void LogUnlock(std::string_view event, CharacterName c) {
    Core::IAnalytics::Current().LogStringEvent(event, "name", NameOf(c));
    Core::IAnalytics::Current().LogStringEvent("character_pick", "name", NameOf(c));
}

}  // namespace

// Only collects elements: the caller starts Shake() afterwards, so several shortfalls shake
// together. A name without an element in the tree is skipped.
void CharacterUnlockComponent::QueueShake(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (Element* e = Find(*this, name)) ShakeElements().push_back(e);
    }
}

CharacterUnlockComponent::CharacterUnlockComponent() {
    SetAfterEnable([this] { OnShow(); });
    SetBeforeDisable([this] { OnHide(); });
}

void CharacterUnlockComponent::OnShow() {
    // Paired with the Remove in OnHide: without it the event would still reach a hidden screen,
    // and the next showing would subscribe a second time.
    EventEmitter::OnCharacterSet.Add(this, &CharacterUnlockComponent::SetCharacter);
    ScreenElements::OnClick(*this, "Back", [] { EventEmitter::EmitStateChange(State::Menu); });
    ScreenElements::OnClick(*this, "Unlock", [this] { UnlockWithOilAndMind(); });
    ScreenElements::OnClick(*this, "UnlockCoins", [this] { UnlockWithCoins(); });
    ScreenElements::OnClick(*this, "PlusButton", [] { EventEmitter::EmitStateChange(State::Store); });
    SetCharacter();
    SetOil();
    SetMind();
    SetCoins();
    SetStars();
}

void CharacterUnlockComponent::OnHide() {
    EventEmitter::OnCharacterSet.Remove(this, &CharacterUnlockComponent::SetCharacter);
}

void CharacterUnlockComponent::SetCharacter() {
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    const CharacterName c = game->Character;
    const bool coins = HasCoinRoute(c);
    VisibilityToggle(Find(*this, "CoinsBlock"), coins);
    if (const Attributes::CounterGoal* goal = CharactersAttributes::COUNTERS_NEW.Find(c)) {
        ScreenElements::SetText(*this, "ConditionLabel",
                                Core::CountersController::GetString(goal->Counter, true, goal->Goal));
    }
    ScreenElements::SetText(*this, "OilPrice", Text(Price(CharactersAttributes::PRICE_NEW, c, "oil price")));
    ScreenElements::SetText(*this, "MindPrice", Text(Price(CharactersAttributes::MIND_PRICE_NEW, c, "mind price")));
    // Only a coin route needs a coin price; the block is out of sight without one.
    ScreenElements::SetText(*this, "CoinsPrice",
                            coins ? Text(Price(CharactersAttributes::COINS_PRICE, c, "coin price")) : std::string());
    const std::string_view* name = CharactersAttributes::NAMES_MAP.Find(c);
    ScreenElements::SetText(*this, "CharacterName", name ? std::string(*name) : std::string());
}

void CharacterUnlockComponent::SetOil() { ScreenElements::ShowBalance(*this, ScreenElements::Balance::Oil); }

void CharacterUnlockComponent::SetMind() { ScreenElements::ShowBalance(*this, ScreenElements::Balance::Mind); }

void CharacterUnlockComponent::SetCoins() { ScreenElements::ShowBalance(*this, ScreenElements::Balance::Coins); }

void CharacterUnlockComponent::SetStars() { ScreenElements::ShowBalance(*this, ScreenElements::Balance::Stars); }

void CharacterUnlockComponent::UnlockWithOilAndMind() {
    Core::GameState* game = Core::GameState::Current();
    // Pay records the ownership before the state change, so a second press on the way out finds
    // the character owned and pays nothing.
    if (!game || Common::Helper::IsCharacterUnlocked(*game)) return;
    const CharacterName c = game->Character;
    const int* oil = Price(CharactersAttributes::PRICE_NEW, c, "oil price");
    const int* mind = Price(CharactersAttributes::MIND_PRICE_NEW, c, "mind price");
    if (!oil || !mind) return;
    // A shortfall does not return at once, so that each one can queue its own elements. With 40
    // oil against a price of 50 and enough mind, Oil and OilCondition shake; with mind short too,
    // Mind and MindCondition join them.
    bool affordable = game->Oil() >= *oil;
    if (!affordable) QueueShake({"Oil", "OilCondition"});
    if (game->Mind() < *mind) {
        QueueShake({"Mind", "MindCondition"});
        affordable = false;
    }
    const Attributes::CounterGoal* goal = CharactersAttributes::COUNTERS_NEW.Find(c);
    const bool goalMet = !goal || Core::CountersController::Get(goal->Counter) >= goal->Goal;
    if (!goalMet) QueueShake({"Condition"});
    if (!goalMet || !affordable) {
        StartRoutine(Shake());
        return;
    }
    Pay(*game, c, *oil, *mind, 0);
    LogUnlock("character_unlock", c);
    EventEmitter::EmitStateChange(State::CharacterIntroScene);
}

void CharacterUnlockComponent::UnlockWithCoins() {
    Core::GameState* game = Core::GameState::Current();
    if (!game || Common::Helper::IsCharacterUnlocked(*game)) return;
    const CharacterName c = game->Character;
    // The block is only out of sight for a character without a coin route: the press is refused too.
    if (!HasCoinRoute(c)) return;
    // Looked up only after the route test, so a character without a coin route does not log a
    // missing coin price.
    const int* price = Price(CharactersAttributes::COINS_PRICE, c, "coin price");
    if (!price) return;
    // A balance equal to the price is enough: at a price of 30, 30 coins buy and 29 shake.
    if (game->Coins() < *price) {
        QueueShake({"CoinsCondition", "Coins", "PlusButton"});
        StartRoutine(Shake());
        return;
    }
    Pay(*game, c, 0, 0, *price);
    LogUnlock("character_unlock_coins", c);
    EventEmitter::EmitStateChange(State::CharacterIntroScene);
}

}  // namespace UIComponents
