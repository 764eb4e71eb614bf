/*
 * Drives the battle-pass screen from one piece of shared state, the strip index saved in
 * GameState. OnShow repairs that index, binds the buttons and fills the screen; Browse and the
 * showcase then move the index and call Scroll and ShowFocused, which shows the lock or lets
 * FillPanel fill the block for the row's kind. Button handlers read the focused row afresh through
 * Focused, check it again, and go through Unlocks to buy or pick. A successful pick or purchase
 * ends by requesting the BpNext state.
 */
#include "game/screens/UIComponents/BattlepassComponent.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "game/core/Attributes/CharactersAttributes.h"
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
#include "game/screens/UIComponents/PassStrip.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Attributes::CharactersAttributes;
using Battlepass::BattlepassController;
using Battlepass::BpItemList;
using Core::EventEmitter;
using ScreenElements::Find;
using ScreenElements::SetText;
using Types::BpType;
using Types::CharacterName;
using Types::Skin;
using Types::State;

namespace {

constexpr float BAR_WIDTH = 256;
// Signed on purpose: index arithmetic may dip below zero before it is clamped, as when Browse
// steps back from row 0 to -1.
constexpr int ROWS = static_cast<int>(BpItemList::ListNew.size());

Core::GameState* Game() { return Core::GameState::Current(); }

template <class K>
std::string NameOf(K value) {
    return std::string(Engine::ToString(value));
}

// The table's entry for `key`, or null with a log line naming the table: a reward missing from a
// table shows nothing there and cannot be bought.
template <class Table, class K>
auto Lookup(const Table& table, K key, std::string_view what) {
    // For entries that must exist. Optional ones, such as credits and counter goals, call Find
    // directly so that their absence is not logged as an error. Callers must test the result for
    // null.
    auto* value = table.Find(key);
    if (!value) Engine::Log::Error("Battlepass: no " + std::string(what) + " for " + NameOf(key));
    return value;
}

// A missing number gives an empty label, not 0, so a reward without a price does not look free.
std::string Text(const int* value) { return value ? std::to_string(*value) : std::string(); }

// The counter condition's text, or empty.
std::string ConditionText(const Attributes::CounterGoal* goal) {
    return goal ? Core::CountersController::GetString(goal->Counter, true, goal->Goal) : std::string();
}

// No goal counts as nothing left to do. A goal is met on equality: with a goal of 10, a count of 9
// is still open and 10 is not.
bool GoalOpen(const Attributes::CounterGoal* goal) {
    return goal && Core::CountersController::Get(goal->Counter) < goal->Goal;
}

// Display and visibility written only when they change: a write restyles the element's whole
// subtree, and a browse step rewrites most of the reward card.
void Display(UI::UIComponent::Element* e, bool shown) {
    if (!e) return;
    const Engine::UI::Display wanted = shown ? Engine::UI::Display::Flex : Engine::UI::Display::None;
    // The value is read only after IsSet; a property never set here is written even if the element
    // already looks as wanted.
    if (!e->style().display.IsSet() || e->style().display.value() != wanted) e->style().display = wanted;
}

void Visibility(UI::UIComponent::Element* e, bool shown) {
    if (!e) return;
    const Engine::UI::Visibility wanted = shown ? Engine::UI::Visibility::Visible : Engine::UI::Visibility::Hidden;
    if (!e->style().visibility.IsSet() || e->style().visibility.value() != wanted) e->style().visibility = wanted;
}

// Reports the character held in the game state, not one passed in, so call it after Unlocks::Pick.
void LogPick(const Core::GameState& game) {
    Core::IAnalytics::Current().LogStringEvent("character_pick", "name", NameOf(game.Character));
}

}  // namespace

BattlepassComponent::BattlepassComponent() {
    // Handed to the base as its after-enable step, so OnShow runs again for a new showing and must
    // set up everything a showing needs.
    SetAfterEnable([this] { OnShow(); });
}

Types::BpItem BattlepassComponent::Focused() const {
    const Core::GameState* game = Game();
    const int index = game ? game->BpIndex() : 0;
    // Clamped on reading too, so the table is never indexed outside its rows: with 5 rows a stored
    // 7 reads row 4. Without a game state row 0 stands in. The table must hold at least one row.
    return BpItemList::ListNew[static_cast<size_t>(std::clamp(index, 0, ROWS - 1))];
}

void BattlepassComponent::QueueShake(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // Only collects; RunShake plays. A handler can therefore queue several shortages one after
        // another and have them shake together. Names not found on the screen are skipped.
        if (Element* e = Find(*this, name)) ShakeElements().push_back(e);
    }
}

void BattlepassComponent::RunShake() { StartRoutine(Shake()); }

void BattlepassComponent::Bind(std::string_view name, std::function<void()> action) {
    // The sound is wrapped inside the showcase check, so a dropped press is silent as well. The
    // flag is read at each press, not when the button is bound.
    ScreenElements::OnClick(*this, name, [this, sounded = Sound::Sfx::WithSfx(Types::SClip::Click, std::move(action))] {
        if (!_isShowcaseGoing) sounded();
    });
}

void BattlepassComponent::OnShow() {
    Core::GameState* game = Game();
    // Both flags start clear, so a value left from an earlier showing can neither block the
    // buttons nor open the panel on the unlock view.
    _isShowcaseGoing = false;
    _unlockingCharacter = false;
    if (game) {
        // A saved index outside the strip (an older or damaged profile) reopens on the nearest row.
        const int index = game->BpIndex();
        if (index < 0 || index >= ROWS) {
            Engine::Log::Error("Battlepass: the saved strip index " + std::to_string(index) +
                               " is outside the strip; showing the nearest reward");
            // Written back rather than only clamped for display, because Scroll passes the stored
            // index to the strip as it is, without the clamp in Focused.
            game->SetBpIndex(std::clamp(index, 0, ROWS - 1));
        }
    }
    Bind("Prev", [this] { Browse(-1); });
    Bind("Next", [this] { Browse(+1); });
    Bind("Plus", [] { EventEmitter::EmitStateChange(State::Store); });
    Bind("Settings", [] { EventEmitter::EmitStateChange(State::SettingsScene); });
    // The cards are built before Scroll, which moves the strip to the focused one.
    BuildStrip();
    Scroll();
    ShowBalances();
    ShowExperience();
    ShowFocused();

    Bind("CharacterUnlockButton", [this] {
        _unlockingCharacter = true;
        // FillPanel, not ShowFocused: the latter clears _unlockingCharacter and would bring the
        // stats back. Nothing is bought yet; that takes the oil or the coins button.
        FillPanel();
    });
    // Focused is called inside the handler, so one binding serves whichever row has been browsed
    // to by the time of the press.
    Bind("CharacterPickButton", [this] { PickCharacter(Focused().Character, "battlepass"); });
    Bind("CharacterUnlockOilButton", [this] { UnlockWithOilAndMind(); });
    Bind("CharacterUnlockCoinsButton", [this] { UnlockWithCoins(); });
    Bind("SkinUnlockButton", [this] { UnlockSkin(); });
    Bind("SkinPickButton", [this] { PickSkin(); });

    const int level = BattlepassController::GetLevel();
    // A level-up shows as a difference between the level for the earlier experience and the
    // present one, for example 3 against 4. The screen is already filled here, so the showcase
    // starts over a complete view.
    if (game && BattlepassController::GetLevel(game->PrevExp) != level) StartShowcase();

    // A missing game state is treated like a profile that has ridden: the big button goes and the
    // normal controls stay.
    if (!game || game->SpSessionsCount() > 0) {
        Remove(Find(*this, "BigButton"));
    } else {
        // The balances and the browse buttons are hidden although they were bound above, which
        // leaves BigButton to lead on from whatever row is focused.
        for (const char* name : {"Oil", "Mind", "Coins", "Settings", "Plus", "Prev", "Next"}) {
            VisibilityHide(Find(*this, name));
        }
        Show(Find(*this, "BigButton"));
        Bind("BigButton", [this] { BigButton(); });
    }

    Bind("CustomSkinDownload", [this] { EventEmitter::EmitTextureDownload(Focused().Character, Skin::None); });
    Bind("CustomSkinUpload", [this] { EventEmitter::EmitTextureUpload(Focused().Character, Skin::None); });
    Bind("CustomSkinPick", [this] { PickCustomSkin(); });
    Bind("RabubaPick", [] { EventEmitter::EmitStateChange(State::RabubasInit); });

    // Level 2 still hides the links and level 3 shows them. The toggles run in both cases; the
    // handlers are bound only when there is something to press.
    const bool links = level > 2;
    VisibilityToggle(Find(*this, "LinksLeft"), links);
    VisibilityToggle(Find(*this, "LinksRight"), links);
    if (links) {
        Bind("Wiki", [this] { OpenLink("wiki", WikiLink); });
        Bind("Dis", [this] { OpenLink("discord", DiscordLink); });
        Bind("YT", [this] { OpenLink("yt", VideoLink); });
        Bind("TT", [this] { OpenLink("tt", ShortVideoLink); });
    }
}

// --- the strip and the header ------------------------------------------------------------------

void BattlepassComponent::BuildStrip() {
    Element* inner = Find(*this, "BpInner");
    if (!inner) return;
    const int level = BattlepassController::GetLevel();
    std::vector<PassStrip::Card> cards;
    cards.reserve(BpItemList::ListNew.size());
    for (const Types::BpItem& row : BpItemList::ListNew) {
        // The last branch takes both skins and custom skins, so a new reward kind would get the
        // skin icon unless it is given a case of its own.
        const Engine::UI::PictureRef& icon = row.Type == BpType::Character  ? BpCharacter
                                             : row.Type == BpType::Mechanic ? BpMechanic
                                                                            : BpSkin;
        // The exact level counts as reached: at level 5 a row of level 5 is open and one of level
        // 6 is not. ShowFocused draws the line at the same place, so card and panel agree.
        cards.push_back({std::to_string(row.Level), icon, level >= row.Level});
    }
    PassStrip::Build(*inner, BpItem, cards);
}

void BattlepassComponent::Scroll() {
    const Core::GameState* game = Game();
    if (Element* inner = Find(*this, "BpInner"); inner && game) PassStrip::Scroll(*inner, game->BpIndex());
}

// Called from OnShow alone. A successful purchase leaves for another state instead of refreshing
// these labels, so a purchase that stayed on the screen would have to call this itself.
void BattlepassComponent::ShowBalances() {
    const Core::GameState* game = Game();
    if (!game) return;
    SetText(*this, "OilLabel", std::to_string(game->Oil()));
    SetText(*this, "MindLabel", std::to_string(game->Mind()));
    SetText(*this, "CoinsLabel", std::to_string(game->Coins()));
}

void BattlepassComponent::ShowExperience() { ScreenElements::ShowPassLevel(*this, BAR_WIDTH); }

void BattlepassComponent::Browse(int step) {
    Core::GameState* game = Game();
    if (!game) return;
    // At either end the index stays put: on row 0 a step of -1 is clamped back to 0. The redraw
    // and the event still follow.
    game->SetBpIndex(std::clamp(game->BpIndex() + step, 0, ROWS - 1));
    Scroll();
    ShowFocused();
    // Sent last, so listeners find the new index stored and the panel already showing it.
    EventEmitter::EmitBpIndexSet();
}

void BattlepassComponent::StartShowcase() {
    const int level = BattlepassController::GetLevel();
    PassStrip::Showcase showcase;
    showcase.find = [this](std::string_view name) { return Find(*this, name); };
    showcase.levelDisplay = "LevelContainer";
    showcase.inner = "BpInner";
    for (int i = 0; i < ROWS; ++i) {
        // Collects strip positions, not levels. With rows of levels 1, 2, 2 and 3, reaching level
        // 2 gives positions 1 and 2.
        if (BpItemList::ListNew[static_cast<size_t>(i)].Level == level) showcase.positions.push_back(i);
    }
    // Takes the same steps as Browse, but to an absolute position. No clamp is needed because the
    // positions come from the loop over the table.
    showcase.focus = [this](int position) {
        if (Core::GameState* game = Game()) game->SetBpIndex(position);
        Scroll();
        ShowFocused();
        EventEmitter::EmitBpIndexSet();
    };
    // The routine is given the address of the very flag Bind tests, which is how presses are held
    // off while it runs. The component must therefore outlive the routine.
    showcase.going = &_isShowcaseGoing;
    StartRoutine(PassStrip::RunShowcase(*this, std::move(showcase)));
}

// --- the focused reward ------------------------------------------------------------------------

void BattlepassComponent::ShowFocused() {
    // Each newly focused row starts on its plain view, so an unlock view left open on one
    // character does not carry over to the next.
    _unlockingCharacter = false;
    if (BattlepassController::GetLevel() < Focused().Level) {
        Display(Find(*this, "LockScreen"), true);
        // The item block is hidden by visibility and so keeps its room in the layout, while the
        // lock screen leaves the layout altogether through display.
        Visibility(Find(*this, "ItemScreen"), false);
        SetText(*this, "LockLevel", "Reach level " + std::to_string(Focused().Level));
        // The blocks under ItemScreen keep their old contents here. They are out of sight, and
        // FillPanel rewrites them once an open row is focused.
        return;
    }
    Display(Find(*this, "LockScreen"), false);
    Visibility(Find(*this, "ItemScreen"), true);
    FillPanel();
}

void BattlepassComponent::FillPanel() {
    const Types::BpItem row = Focused();
    const bool character = row.Type == BpType::Character;
    // One block shows for each kind of row, and a character has two faces, stats or unlock, chosen
    // by _unlockingCharacter. Every block is written each time so that the previous row's block
    // goes away.
    Display(Find(*this, "CharacterStats"), character && !_unlockingCharacter);
    Display(Find(*this, "CharacterUnlock"), character && _unlockingCharacter);
    Display(Find(*this, "Skin"), row.Type == BpType::Skin);
    Display(Find(*this, "Mechanic"), row.Type == BpType::Mechanic);
    Display(Find(*this, "CustomSkin"), row.Type == BpType::CustomSkin);
    switch (row.Type) {
        case BpType::Character:
            if (_unlockingCharacter) {
                FillCharacterUnlock(row.Character);
            } else {
                FillCharacter(row.Character);
            }
            break;
        case BpType::Skin:
            FillSkin(row.Skin);
            break;
        case BpType::Mechanic: {
            const std::string_view* name =
                Lookup(Battlepass::BpAttributes::MECHANICS_NAMES, row.Mechanic, "mechanic name");
            SetText(*this, "MechanicName", name ? std::string(*name) : std::string());
            // Only this one mechanic leads to a picker; for the others the button is taken out of
            // the layout.
            Display(Find(*this, "RabubaPick"), row.Mechanic == Types::BpMechanic::Rabubas);
            break;
        }
        case BpType::CustomSkin: {
            const std::string_view* name = Lookup(CharactersAttributes::NAMES_MAP, row.Character, "display name");
            SetText(*this, "CustomSkinName", name ? std::string(*name) + " Custom Skin" : std::string());
            const Core::GameState* game = Game();
            // The skin is the character's own: without the character there is nothing to pick.
            ToggleClass(Find(*this, "CustomSkinPick"), "locked",
                        !game || !Common::Helper::IsCharacterUnlocked(*game, row.Character));
            break;
        }
    }
}

void BattlepassComponent::FillCharacter(CharacterName c) {
    const std::string_view* name = Lookup(CharactersAttributes::NAMES_MAP, c, "display name");
    SetText(*this, "CharacterName", name ? std::string(*name) : std::string());
    // Having no credit is normal, so this uses Find and hides the label, without the error Lookup
    // would log.
    const std::string_view* credit = CharactersAttributes::CREDITS.Find(c);
    Display(Find(*this, "CharacterCredits"), credit != nullptr);
    SetText(*this, "CharacterCredits", credit ? std::string(*credit) : std::string());
    SetText(*this, "CharacterHearts", Text(Lookup(Common::Helper::GET_HEARTS(), c, "hearts")));
    SetText(*this, "CharacterSpeed", Text(Lookup(Common::Helper::GET_SPEED(), c, "speed")));
    SetText(*this, "CharacterTech", Text(Lookup(Common::Helper::GET_TECH(), c, "machine skill")));
    const Core::GameState* game = Game();
    // Without a game state the character counts as not owned. Unlock and pick are shown from
    // opposite tests, so one of the two is offered, not both.
    const bool owned = game && Common::Helper::IsCharacterUnlocked(*game, c);
    Display(Find(*this, "CharacterUnlockButton"), !owned);
    Display(Find(*this, "CharacterPickButton"), owned);
}

void BattlepassComponent::FillCharacterUnlock(CharacterName c) {
    const Attributes::CounterGoal* goal = CharactersAttributes::COUNTERS_NEW.Find(c);
    Display(Find(*this, "CharacterCondition"), goal != nullptr);
    if (goal) SetText(*this, "CharacterConditionLabel", ConditionText(goal));
    const bool* byCoins = CharactersAttributes::IS_UNLOCKABLE_BY_COINS.Find(c);
    // Both a missing entry and an entry of false mean that there is no coin route.
    const bool coins = byCoins && *byCoins;
    Display(Find(*this, "CharacterUnlockCoins"), coins);
    // The coin price is looked up only when the coin route exists; otherwise characters sold just
    // for oil and mind would log a missing price whenever this view opens.
    if (coins)
        SetText(*this, "CharacterUnlockCoinsLabel", Text(Lookup(CharactersAttributes::COINS_PRICE, c, "coin price")));
    SetText(*this, "CharacterOilLabel", Text(Lookup(CharactersAttributes::PRICE_NEW, c, "oil price")));
    SetText(*this, "CharacterMindLabel", Text(Lookup(CharactersAttributes::MIND_PRICE_NEW, c, "mind price")));
}

void BattlepassComponent::FillSkin(Skin s) {
    const std::string_view* name = Lookup(CharactersAttributes::SKINS_NAMES, s, "skin name");
    SetText(*this, "SkinName", name ? std::string(*name) : std::string());
    const std::string_view* credit = CharactersAttributes::SKINS_CREDITS.Find(s);
    Display(Find(*this, "SkinCredit"), credit != nullptr);
    SetText(*this, "SkinCredit", credit ? std::string(*credit) : std::string());
    const Core::GameState* game = Game();
    const bool owned = game && Common::Helper::IsSkinUnlocked(*game, s);
    Display(Find(*this, "SkinUnlock"), !owned);
    Display(Find(*this, "SkinPick"), owned);
    // An owned skin needs no condition or price, and its SkinUnlock block is hidden, so neither is
    // looked up or rewritten.
    if (owned) return;
    const Attributes::CounterGoal* goal = CharactersAttributes::SKINS_COUNTERS.Find(s);
    Display(Find(*this, "SkinUnlockCondition"), goal != nullptr);
    if (goal) SetText(*this, "SkinUnlockConditionLabel", ConditionText(goal));
    SetText(*this, "SkinUnlockCoinsConditionLabel", Text(Lookup(CharactersAttributes::SKINS_PRICE, s, "skin price")));
}

// --- picks and purchases -----------------------------------------------------------------------

void BattlepassComponent::PickCharacter(CharacterName c, std::string_view from) {
    Core::GameState* game = Game();
    if (!game || Focused().Type != BpType::Character) return;
    // A refused pick ends here: no analytics event and no state change, and the player stays on
    // the screen.
    if (!Battlepass::Unlocks::Pick(*game, c, from)) return;
    LogPick(*game);
    EventEmitter::EmitStateChange(State::BpNext);
}

void BattlepassComponent::BigButton() {
    Core::GameState* game = Game();
    if (!game) return;
    const Types::BpItem row = Focused();
    // The first-open view has no way to browse: a row that is not an owned character leads on
    // with the character already chosen (itself owned, whatever was saved).
    const bool rowOwned = row.Type == BpType::Character && Common::Helper::IsCharacterUnlocked(*game, row.Character);
    const CharacterName c = rowOwned ? row.Character : Battlepass::Unlocks::Rideable(*game);
    if (!Battlepass::Unlocks::Pick(*game, c, "battlepass_big_button")) return;
    LogPick(*game);
    EventEmitter::EmitStateChange(State::BpNext);
}

void BattlepassComponent::UnlockWithOilAndMind() {
    Core::GameState* game = Game();
    const Types::BpItem row = Focused();
    // The level and the ownership are tested again at the press, since hiding a button is not what
    // keeps a reward from being sold early or twice.
    if (!game || row.Type != BpType::Character || BattlepassController::GetLevel() < row.Level) return;
    const CharacterName c = row.Character;
    if (Common::Helper::IsCharacterUnlocked(*game, c)) return;
    const int* oil = Lookup(CharactersAttributes::PRICE_NEW, c, "oil price");
    const int* mind = Lookup(CharactersAttributes::MIND_PRICE_NEW, c, "mind price");
    // Both prices must be known before anything is compared or paid; a missing one sells nothing.
    if (!oil || !mind) return;
    // Both balances are checked before leaving, so every shortage shakes at once. With prices of
    // 100 oil and 50 mind, holding 80 and 50 queues only the oil elements; holding 80 and 20
    // queues both pairs.
    bool enough = game->Oil() >= *oil;
    if (!enough) QueueShake({"Oil", "CharacterOil"});
    if (game->Mind() < *mind) {
        QueueShake({"Mind", "CharacterMind"});
        enough = false;
    }
    // An open goal stops the purchase even when the balances suffice. It is tested after them so
    // that its label shakes together with any shortage.
    if (GoalOpen(CharactersAttributes::COUNTERS_NEW.Find(c))) {
        QueueShake({"CharacterCondition"});
        RunShake();
        return;
    }
    // The price is given as oil, mind and coins, in that order. Because of the short circuit
    // BuyCharacter is not called at all when a balance is short.
    if (!enough || !Battlepass::Unlocks::BuyCharacter(*game, c, {*oil, *mind, 0}, "oil_mind")) {
        RunShake();
        return;
    }
    Core::IAnalytics::Current().LogStringEvent("character_unlock", "name", NameOf(c));
    Battlepass::Unlocks::Pick(*game, c, "battlepass_unlock");
    LogPick(*game);
    EventEmitter::EmitStateChange(State::BpNext);
}

// The coin route. Unlike the oil and mind route it does not look at the counter goal, so coins buy
// a character whose condition is still open.
void BattlepassComponent::UnlockWithCoins() {
    Core::GameState* game = Game();
    const Types::BpItem row = Focused();
    if (!game || row.Type != BpType::Character || BattlepassController::GetLevel() < row.Level) return;
    const CharacterName c = row.Character;
    const bool* byCoins = CharactersAttributes::IS_UNLOCKABLE_BY_COINS.Find(c);
    // The coin block is out of sight for an owned character or one without a coin route.
    if (Common::Helper::IsCharacterUnlocked(*game, c) || !byCoins || !*byCoins) return;
    const int* price = Lookup(CharactersAttributes::COINS_PRICE, c, "coin price");
    if (!price) return;
    // Coins equal to the price are enough: 300 buys at 300. A shortage and a refused purchase get
    // the same answer, a shake of the price, the balance and the Plus button that leads to the
    // store.
    if (game->Coins() < *price || !Battlepass::Unlocks::BuyCharacter(*game, c, {0, 0, *price}, "coins")) {
        QueueShake({"CharacterUnlockCoinsCondition", "Coins", "Plus"});
        RunShake();
        return;
    }
    Core::IAnalytics::Current().LogStringEvent("character_unlock_coins", "name", NameOf(c));
    Battlepass::Unlocks::Pick(*game, c, "battlepass_unlock");
    LogPick(*game);
    EventEmitter::EmitStateChange(State::BpNext);
}

void BattlepassComponent::UnlockSkin() {
    Core::GameState* game = Game();
    const Types::BpItem row = Focused();
    if (!game || row.Type != BpType::Skin || BattlepassController::GetLevel() < row.Level) return;
    const Skin s = row.Skin;
    if (Common::Helper::IsSkinUnlocked(*game, s)) return;
    const int* price = Lookup(CharactersAttributes::SKINS_PRICE, s, "skin price");
    const CharacterName* owner = Lookup(CharactersAttributes::SKIN_TO_CHARACTER, s, "skin owner");
    const int* index = Lookup(CharactersAttributes::SKIN_TO_INDEX, s, "skin slot");
    // The owner and the slot are needed only for the pick after the purchase, but they are checked
    // before it so that no coins are spent on a skin that could not then be put on.
    if (!price || !owner || !index) return;
    const bool shortOfCoins = game->Coins() < *price;
    if (shortOfCoins) QueueShake({"Coins", "SkinUnlockCoinsCondition"});
    // A skin needs its counter goal as well as the coins. The shortage was queued first, so both
    // can shake in the one RunShake below.
    if (GoalOpen(CharactersAttributes::SKINS_COUNTERS.Find(s))) {
        QueueShake({"SkinUnlockCondition"});
        RunShake();
        return;
    }
    if (shortOfCoins || !Battlepass::Unlocks::BuySkin(*game, s, *price, "coins")) {
        RunShake();
        return;
    }
    Core::IAnalytics::Current().LogStringEvent("skin_unlock", "name", NameOf(s));
    // A skin of a character not owned yet is kept for later; the ride goes on with the current one.
    if (Battlepass::Unlocks::Pick(*game, *owner, *index, "battlepass_skin")) LogPick(*game);
    // Runs whether or not the pick went through: the skin has been bought either way, and only the
    // pick's log line depends on it.
    EventEmitter::EmitStateChange(State::BpNext);
}

void BattlepassComponent::PickSkin() {
    Core::GameState* game = Game();
    const Types::BpItem row = Focused();
    // Ownership is the whole test here. The level is not asked for again, so an owned skin can be
    // picked even if its row's level is not reached.
    if (!game || row.Type != BpType::Skin || !Common::Helper::IsSkinUnlocked(*game, row.Skin)) return;
    const CharacterName* owner = Lookup(CharactersAttributes::SKIN_TO_CHARACTER, row.Skin, "skin owner");
    const int* index = Lookup(CharactersAttributes::SKIN_TO_INDEX, row.Skin, "skin slot");
    if (!owner || !index) return;
    if (!Battlepass::Unlocks::Pick(*game, *owner, *index, "battlepass_skin")) {
        // Shakes the one named element directly instead of going through the queue, since a
        // refusal has a single thing to point at.
        ScreenElements::Shake(*this, "SkinPickButton");
        return;
    }
    LogPick(*game);
    EventEmitter::EmitStateChange(State::BpNext);
}

void BattlepassComponent::PickCustomSkin() {
    Core::GameState* game = Game();
    const Types::BpItem row = Focused();
    // Nothing is bought on a custom skin row, so the level is the condition checked here, and Pick
    // decides the rest, such as a character that is not owned.
    if (!game || row.Type != BpType::CustomSkin || BattlepassController::GetLevel() < row.Level) return;
    // The 1 goes where PickSkin passes the slot from SKIN_TO_INDEX; custom skins have no lookup
    // there, so the slot is fixed.
    if (!Battlepass::Unlocks::Pick(*game, row.Character, 1, "battlepass_custom_skin")) {
        ScreenElements::Shake(*this, "CustomSkinPick");
        return;
    }
    LogPick(*game);
    EventEmitter::EmitStateChange(State::BpNext);
}

void BattlepassComponent::OpenLink(const char* name, const std::string& link) {
    // Logged before the browser is asked, so the event counts presses, including those whose
    // address is then refused. No state is requested, so the screen stays up.
    Core::IAnalytics::Current().LogStringEvent("link_open", "name", name);
    // A refused address is logged by the browser; the screen stays usable.
    static_cast<void>(Engine::Browser::Open(link));
}

}  // namespace UIComponents
