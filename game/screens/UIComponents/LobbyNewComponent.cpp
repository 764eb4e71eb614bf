/*
 * Fills the lobby's header (oil, mind, coins, level) and runs the item card, where characters and
 * skins are viewed, bought and worn. OnBpItemRender opens the card, and HandleBpItemRender chooses
 * its block by the row's type and by ownership. Buttons are bound once per showing, and each
 * handler reads the stand's row anew through Item(). The purchases share one course: test
 * ownership, prices and balances, shake what falls short, buy through Unlocks, pick, log, and last
 * announce the item. The order matters, since a pick is refused while the character is locked.
 */
#include "game/screens/UIComponents/LobbyNewComponent.h"

#include <algorithm>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Attributes/EnumMap.h"
#include "game/core/Common/Helper.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Sound/Sfx.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/progression/Battlepass/BpAttributes.h"
#include "game/progression/Battlepass/BpItemList.h"
#include "game/progression/Battlepass/Unlocks.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Attributes::CharactersAttributes;
using Core::EventEmitter;
using Engine::UI::Button;
using ScreenElements::Find;
using ScreenElements::SetText;
using Types::BpType;
using Types::CharacterName;
using Types::State;

namespace {

constexpr std::string_view SCREEN = "LobbyNew";

Core::GameState* Game() { return Core::GameState::Current(); }

// The entry of `table` for `key`, or null with a log line naming the table: the card then shows
// nothing there and sells nothing.
template <Engine::NamedEnum K, typename V>
const V* Lookup(const Attributes::EnumMap<K, V>& table, K key, std::string_view what) {
    const V* value = table.Find(key);
    if (!value) {
        Engine::Log::Error(std::string(SCREEN) + ": no " + std::string(what) + " for " +
                           std::string(Engine::ToString(key)));
    }
    return value;
}

// A missing value gives an empty label and not "0", so a card whose price is absent does not look
// free.
std::string Text(const int* value) { return value ? std::to_string(*value) : std::string(); }

// A character absent from the table and one marked false are treated alike. Find is used rather
// than Lookup, so an absent entry is no error and leaves no log line.
bool HasCoinRoute(CharacterName c) {
    const bool* route = CharactersAttributes::IS_UNLOCKABLE_BY_COINS.Find(c);
    return route && *route;
}

// Sends the pick event along with the unlock, because the unlock paths also make the character the
// lobby's own. A caller must not add LogPick, or the pick would be counted twice.
void LogUnlock(std::string_view event, CharacterName c) {
    Core::IAnalytics::Current().LogStringEvent(event, "name", Engine::ToString(c));
    Core::IAnalytics::Current().LogStringEvent("character_pick", "name", Engine::ToString(c));
}

std::string NameText(const std::string_view* name) { return name ? std::string(*name) : std::string(); }

// Whether the counter of `goal` has reached it; no goal is no condition.
bool GoalMet(const Attributes::CounterGoal* goal) {
    // Reaching the goal exactly is enough: with a goal of 10, a counter at 10 passes and one at 9
    // does not.
    return !goal || Core::CountersController::Get(goal->Counter) >= goal->Goal;
}

// Without a game state nothing counts as owned.
bool Owned(CharacterName c) {
    const Core::GameState* game = Game();
    return game && Common::Helper::IsCharacterUnlocked(*game, c);
}

// Binds the button's click with the click sound first.
void OnClickWithSound(UI::UIComponent& screen, const char* name, std::function<void()> action) {
    ScreenElements::OnClick(screen, name, Sound::Sfx::WithSfx(Types::SClip::Click, std::move(action)));
}

void LogPick(CharacterName c) {
    Core::IAnalytics::Current().LogStringEvent("character_pick", "name", Engine::ToString(c));
}

// The character a skin is worn by, and its slot in that character's skins.
struct Wearer {
    CharacterName character;
    int slot;
};

std::optional<Wearer> WearerOf(Types::Skin s) {
    // Both tables are read before either result is tested, so a skin missing from both gets both
    // log lines in one go.
    const CharacterName* owner = Lookup(CharactersAttributes::SKIN_TO_CHARACTER, s, "owner");
    const int* slot = Lookup(CharactersAttributes::SKIN_TO_INDEX, s, "skin slot");
    if (!owner || !slot) return std::nullopt;
    return Wearer{*owner, *slot};
}

// Makes the skin's owner the lobby character, wearing it; never a locked owner.
void Wear(Core::GameState& game, Types::Skin s, Wearer wearer) {
    // Pick decides whether the owner may be used. When it refuses, neither the pick event nor the
    // respawn is sent.
    if (!Battlepass::Unlocks::Pick(game, wearer.character, wearer.slot, "lobby_skin")) {
        Engine::Log::Warning(std::string(SCREEN) + ": " + std::string(Engine::ToString(s)) + " belongs to " +
                             std::string(Engine::ToString(wearer.character)) +
                             ", who is locked; the lobby character stays");
        return;
    }
    LogPick(wearer.character);
    EventEmitter::EmitRespawn(wearer.character);
}

}  // namespace

LobbyNewComponent::LobbyNewComponent() {
    _bus.Follow(this, EventEmitter::OnBpItemRender, &LobbyNewComponent::HandleBpItemRender);
    SetAfterEnable([this] { OnShow(); });
    SetBeforeDisable([this] { OnHide(); });
}

// Destroyed while shown, the screen would leave its listeners on the bus.
LobbyNewComponent::~LobbyNewComponent() { OnHide(); }

// The header and the button bindings are set up afresh at each showing. The item card is not
// filled here; it waits for OnBpItemRender, which is heard only after the bus is subscribed.
void LobbyNewComponent::OnShow() {
    _movement.Subscribe();
    _bus.Subscribe();
    _movement.Bind();
    OnClickWithSound(*this, "Plus", [] { EventEmitter::EmitStateChange(State::Store); });
    OnClickWithSound(*this, "Settings", [] { EventEmitter::EmitStateChange(State::SettingsScene); });
    SetOil();
    SetMind();
    SetCoins();
    SetExp();
    SetCharacterButtons();
    SetSkinButtons();
    StartRoutine(_movement.HandleWater());
}

// Also called by the destructor, so it can run a second time after a normal hide.
void LobbyNewComponent::OnHide() {
    _movement.Unsubscribe();
    _bus.Unsubscribe();
}

// --- header ------------------------------------------------------------------------------------

void LobbyNewComponent::SetOil() {
    if (const Core::GameState* game = Game()) SetText(*this, "OilLabel", std::to_string(game->Oil()));
}

void LobbyNewComponent::SetMind() {
    if (const Core::GameState* game = Game()) SetText(*this, "MindLabel", std::to_string(game->Mind()));
}

void LobbyNewComponent::SetCoins() {
    if (const Core::GameState* game = Game()) SetText(*this, "CoinsLabel", std::to_string(game->Coins()));
}

void LobbyNewComponent::SetExp() {
    SetText(*this, "Level", std::to_string(Battlepass::BattlepassController::GetLevel()));
    // With 30 gained in a level of 120 the label reads "30/120" and the bar takes a quarter of
    // BAR_WIDTH.
    const auto [gained, span] = Battlepass::BattlepassController::GetExpRange();
    SetText(*this, "Exp", Engine::Format("{0}/{1}", gained, span));
    // A level of no width is one already filled.
    const float share = span > 0 ? static_cast<float>(gained) / static_cast<float>(span) : 1.0f;
    // The clamp keeps the bar inside its frame: 150 gained of 100 would give 1.5 and is drawn as
    // full, and a negative share is drawn as empty.
    if (Element* bar = Find(*this, "Bar")) bar->style().width = BAR_WIDTH * std::clamp(share, 0.0f, 1.0f);
}

// --- the item card -----------------------------------------------------------------------------

std::optional<Types::BpItem> LobbyNewComponent::Item() {
    // The row comes from the index in the game state at the time of the call, so a press acts on
    // the row the stand shows now and not on the one present when the button was bound.
    const Core::GameState* game = Game();
    if (!game) return std::nullopt;
    const auto rows = Battlepass::BpItemList::GetList();
    const int index = game->BpIndex();
    // With 40 rows the index 39 is the last one accepted; 40 and -1 are both refused. The sign is
    // tested first, so the cast only ever sees a value that fits.
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) {
        Engine::Log::Error(std::string(SCREEN) + ": the stand's row " + std::to_string(index) +
                           " is outside the reward table (" + std::to_string(rows.size()) +
                           " rows); the card shows and sells nothing");
        return std::nullopt;
    }
    // Returned by value, so callers hold their own copy and do not depend on the list read here.
    return rows[static_cast<size_t>(index)];
}

// Hiding only switches the card off and leaves its blocks as they were. On showing, each block is
// switched anew, so nothing remains from the row before; with no valid row all three are hidden
// and the card opens empty.
void LobbyNewComponent::HandleBpItemRender(bool show) {
    Toggle(Find(*this, "ItemScreen"), show);
    if (!show) return;
    const std::optional<Types::BpItem> item = Item();
    const bool character = item && item->Type == BpType::Character;
    const bool owned = character && Owned(item->Character);
    Toggle(Find(*this, "CharacterStats"), character && owned);
    Toggle(Find(*this, "CharacterUnlock"), character && !owned);
    Toggle(Find(*this, "Skin"), item && item->Type == BpType::Skin);
    // An owned character gets the statistics with the pick button, a locked one the unlock block,
    // never both.
    if (character) owned ? SetCharacterStats() : SetCharacterUnlock();
    if (item && item->Type == BpType::Skin) SetSkin();
}

// Does not test the row's type, so it must be called only for a character row, as
// HandleBpItemRender does.
void LobbyNewComponent::SetCharacterStats() {
    const std::optional<Types::BpItem> item = Item();
    if (!item) return;
    const CharacterName c = item->Character;
    SetText(*this, "CharacterName", NameText(Lookup(CharactersAttributes::NAMES_MAP, c, "display name")));
    // Having no credit is an ordinary case, so this uses Find, which logs nothing, and hides the
    // label.
    const std::string_view* credit = CharactersAttributes::CREDITS.Find(c);
    Toggle(Find(*this, "CharacterCredits"), credit != nullptr);
    if (credit) SetText(*this, "CharacterCredits", std::string(*credit));
    SetText(*this, "CharacterHearts", Text(Lookup(Common::Helper::GET_HEARTS(), c, "hearts")));
    SetText(*this, "CharacterSpeed", Text(Lookup(Common::Helper::GET_SPEED(), c, "speed rating")));
    SetText(*this, "CharacterTech", Text(Lookup(Common::Helper::GET_TECH(), c, "machine-skill rating")));
    Toggle(Find(*this, "CharacterPickButton"), Owned(c));
}

// Like SetCharacterStats, it relies on the caller having found a character row.
void LobbyNewComponent::SetCharacterUnlock() {
    const std::optional<Types::BpItem> item = Item();
    if (!item) return;
    const CharacterName c = item->Character;
    SetText(*this, "CharacterUnlockName", NameText(Lookup(CharactersAttributes::NAMES_MAP, c, "display name")));
    Toggle(Find(*this, "CharacterUnlockCredits"), CharactersAttributes::CREDITS.Contains(c));
    // A null goal means the character has no counter condition, and the condition block is hidden.
    const Attributes::CounterGoal* goal = CharactersAttributes::COUNTERS_NEW.Find(c);
    Toggle(Find(*this, "CharacterCondition"), goal != nullptr);
    if (goal) {
        SetText(*this, "CharacterConditionLabel", Core::CountersController::GetString(goal->Counter, true, goal->Goal));
    }
    const bool coins = HasCoinRoute(c);
    Toggle(Find(*this, "CharacterUnlockCoins"), coins);
    // The price is looked up only where a coin route exists; otherwise each character without one
    // would log a missing price.
    if (coins) {
        SetText(*this, "CharacterUnlockCoinsLabel", Text(Lookup(CharactersAttributes::COINS_PRICE, c, "coin price")));
    }
    SetText(*this, "CharacterOilLabel", Text(Lookup(CharactersAttributes::PRICE_NEW, c, "oil price")));
    SetText(*this, "CharacterMindLabel", Text(Lookup(CharactersAttributes::MIND_PRICE_NEW, c, "mind price")));
}

void LobbyNewComponent::SetSkin() {
    const std::optional<Types::BpItem> item = Item();
    const Core::GameState* game = Game();
    if (!item || !game) return;
    const Types::Skin s = item->Skin;
    SetText(*this, "SkinName", NameText(Lookup(CharactersAttributes::SKINS_NAMES, s, "display name")));
    const std::string_view* credit = CharactersAttributes::SKINS_CREDITS.Find(s);
    Toggle(Find(*this, "SkinCredit"), credit != nullptr);
    // A null credit writes an empty text, which clears the credit of the skin shown before.
    SetText(*this, "SkinCredit", NameText(credit));
    const bool owned = Common::Helper::IsSkinUnlocked(*game, s);
    Toggle(Find(*this, "SkinUnlock"), !owned);
    Toggle(Find(*this, "SkinPick"), owned);
    // For an owned skin the unlock block is hidden, so its condition and price need no update.
    if (owned) return;
    const Attributes::CounterGoal* goal = CharactersAttributes::SKINS_COUNTERS.Find(s);
    Toggle(Find(*this, "SkinUnlockCondition"), goal != nullptr);
    if (goal) {
        SetText(*this, "SkinUnlockConditionLabel",
                Core::CountersController::GetString(goal->Counter, true, goal->Goal));
    }
    SetText(*this, "SkinUnlockCoinsConditionLabel", Text(Lookup(CharactersAttributes::SKINS_PRICE, s, "coin price")));
}

// The handlers capture only the screen and not an item, so one binding serves whichever row the
// stand moves to.
void LobbyNewComponent::SetCharacterButtons() {
    OnClickWithSound(*this, "CharacterPickButton", [this] { PickCharacter(); });
    OnClickWithSound(*this, "CharacterUnlockOilButton", [this] { UnlockWithOilAndMind(); });
    OnClickWithSound(*this, "CharacterUnlockCoinsButton", [this] { UnlockWithCoins(); });
}

void LobbyNewComponent::SetSkinButtons() {
    OnClickWithSound(*this, "SkinUnlockButton", [this] { UnlockSkin(); });
    OnClickWithSound(*this, "SkinPickButton", [this] { PickSkin(); });
}

// Only collects the elements; nothing moves until StartShake. Several calls can therefore come
// before one shake, and all the shortages shake together. Names not found on the screen are passed
// over, so no null enters the list.
void LobbyNewComponent::QueueShake(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        if (Element* e = Find(*this, name)) ShakeElements().push_back(e);
    }
}

void LobbyNewComponent::StartShake() { StartRoutine(Shake()); }

// The button shows for an owned character only, and the press is refused for any other too:
// whatever row the stand left in the profile, a locked character never becomes the one to ride.
void LobbyNewComponent::PickCharacter() {
    const std::optional<Types::BpItem> item = Item();
    Core::GameState* game = Game();
    if (!item || !game || item->Type != BpType::Character) return;
    const CharacterName c = item->Character;
    if (!Battlepass::Unlocks::Pick(*game, c, "lobby_stand")) {
        Engine::Log::Warning(std::string(SCREEN) + ": " + std::string(Engine::ToString(c)) +
                             " is locked and cannot be picked");
        return;
    }
    LogPick(c);
    EventEmitter::EmitRespawn(c);
}

// Goes on testing after the first shortage so that the player sees all of them at once. For a
// price of 100 oil and 50 mind, a player with 80 and 20 gets both counters and both price labels
// shaken, and the condition too if its goal is not met.
void LobbyNewComponent::UnlockWithOilAndMind() {
    const std::optional<Types::BpItem> item = Item();
    Core::GameState* game = Game();
    if (!item || !game || item->Type != BpType::Character) return;
    const CharacterName c = item->Character;
    // A second press after a purchase ends here and pays nothing.
    if (Owned(c)) return;
    const int* oil = Lookup(CharactersAttributes::PRICE_NEW, c, "oil price");
    const int* mind = Lookup(CharactersAttributes::MIND_PRICE_NEW, c, "mind price");
    // A missing price stops the sale instead of counting as zero; Lookup has already logged which
    // one is absent.
    if (!oil || !mind) return;
    // A balance equal to the price is enough.
    bool affordable = game->Oil() >= *oil;
    if (!affordable) QueueShake({"Oil", "CharacterOil"});
    if (game->Mind() < *mind) {
        QueueShake({"Mind", "CharacterMind"});
        affordable = false;
    }
    if (!GoalMet(CharactersAttributes::COUNTERS_NEW.Find(c))) {
        QueueShake({"CharacterCondition"});
        // Starts the one shake for everything queued so far, including oil and mind, and leaves;
        // the affordability test below is then not reached, so no second shake starts.
        return StartShake();
    }
    if (!affordable) return StartShake();
    // The cost is given in the order oil, mind, coins. If the purchase is refused, nothing is
    // picked, logged or announced.
    if (!Battlepass::Unlocks::BuyCharacter(*game, c, {*oil, *mind, 0}, "oil_mind")) return;
    // Must follow the purchase, because Pick turns down a character that is still locked.
    Battlepass::Unlocks::Pick(*game, c, "lobby_unlock");
    LogUnlock("character_unlock", c);
    EventEmitter::EmitRespawn(c);
    // Announces the copy of the row taken at the start, so the item named is the one bought even
    // if the respawn's listeners move the stand's index.
    EventEmitter::EmitBpItemUnlocked(*item);
}

// Tested here, not only by the block's display: a character without a coin route, or one already
// owned, is not sold for coins.
void LobbyNewComponent::UnlockWithCoins() {
    // This route asks only for coins: the counter goal that the oil and mind purchase demands is
    // not tested here.
    const std::optional<Types::BpItem> item = Item();
    Core::GameState* game = Game();
    if (!item || !game || item->Type != BpType::Character) return;
    const CharacterName c = item->Character;
    if (Owned(c)) return;
    if (!HasCoinRoute(c)) {
        Engine::Log::Warning(std::string(SCREEN) + ": " + std::string(Engine::ToString(c)) +
                             " cannot be bought with coins");
        return;
    }
    const int* price = Lookup(CharactersAttributes::COINS_PRICE, c, "coin price");
    if (!price) return;
    if (game->Coins() < *price) {
        // The Plus button shakes too, as it leads to the store.
        QueueShake({"CharacterUnlockCoinsCondition", "Coins", "Plus"});
        return StartShake();
    }
    if (!Battlepass::Unlocks::BuyCharacter(*game, c, {0, 0, *price}, "coins")) return;
    Battlepass::Unlocks::Pick(*game, c, "lobby_unlock");
    LogUnlock("character_unlock_coins", c);
    EventEmitter::EmitRespawn(c);
    EventEmitter::EmitBpItemUnlocked(*item);
}

void LobbyNewComponent::UnlockSkin() {
    const std::optional<Types::BpItem> item = Item();
    Core::GameState* game = Game();
    if (!item || !game || item->Type != BpType::Skin) return;
    const Types::Skin s = item->Skin;
    if (Common::Helper::IsSkinUnlocked(*game, s)) return;
    const int* price = Lookup(CharactersAttributes::SKINS_PRICE, s, "coin price");
    // The owner and slot are settled before any coins are spent, so a skin that has no wearer in
    // the tables is not sold.
    const std::optional<Wearer> wearer = WearerOf(s);
    if (!price || !wearer) return;
    // Remembered rather than acted on at once, so that an unmet goal can be shaken together with
    // the missing coins.
    const bool shortOfCoins = game->Coins() < *price;
    if (shortOfCoins) QueueShake({"Coins", "SkinUnlockCoinsCondition"});
    if (!GoalMet(CharactersAttributes::SKINS_COUNTERS.Find(s))) {
        QueueShake({"SkinUnlockCondition"});
        return StartShake();
    }
    if (shortOfCoins) return StartShake();
    // Past this point the skin is paid for. A refusal returns before the analytics event and the
    // announcement.
    if (!Battlepass::Unlocks::BuySkin(*game, s, *price, "coins")) return;
    Core::IAnalytics::Current().LogStringEvent("skin_unlock", "name", Engine::ToString(s));
    // The skin is the player's now; wearing it waits for its owner to be unlocked too.
    Wear(*game, s, *wearer);
    // Sent even when Wear has turned down a locked owner, since the purchase stands either way.
    EventEmitter::EmitBpItemUnlocked(*item);
}

void LobbyNewComponent::PickSkin() {
    const std::optional<Types::BpItem> item = Item();
    Core::GameState* game = Game();
    if (!item || !game || item->Type != BpType::Skin) return;
    const Types::Skin s = item->Skin;
    if (!Common::Helper::IsSkinUnlocked(*game, s)) return;
    // WearerOf logs a missing table entry itself, and Wear logs a locked owner; in both cases the
    // lobby character stays as it was.
    if (const std::optional<Wearer> wearer = WearerOf(s)) Wear(*game, s, *wearer);
}

}  // namespace UIComponents
