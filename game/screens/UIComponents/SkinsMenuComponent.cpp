/*
 * Keeps the menu in step with one index, GameState::CurrentSkin, into the chosen character's
 * slots. Slot turns that index into a Skin and is the gate for the rest: the skin's display, the
 * gallery buttons, Go and the star purchase all depend on it and have no skin to act on without a
 * valid slot. Step changes the index, announces it with EmitSkinSet and redraws. Ownership is
 * asked anew through IsSkinUnlocked on each use and not cached, while prices, challenges and
 * credits come from the CharactersAttributes tables.
 */
#include "game/screens/UIComponents/SkinsMenuComponent.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Common/Helper.h"
#include "game/core/Common/MyMath.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Sound/Sfx.h"
#include "game/progression/Battlepass/Unlocks.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Attributes::CharactersAttributes;
using Core::EventEmitter;
using ScreenElements::Find;
using ScreenElements::SetText;
using Types::Skin;
using Types::State;

namespace {

Core::GameState* Game() { return Core::GameState::Current(); }

// The chosen character's slot count; 0 (logged) for a character the table does not hold.
int SlotCount(const Core::GameState& game) {
    const int* count = CharactersAttributes::SKINS_COUNT.Find(game.Character);
    const std::span<const Skin>* skins = CharactersAttributes::SKINS_MAP.Find(game.Character);
    if (!count || !skins) {
        Engine::Log::Error("SkinsMenu: no skin slots listed for " + std::string(Engine::ToString(game.Character)));
        return 0;
    }
    // The two tables are kept in step; a slot beyond the shorter has nothing to show.
    return std::min(*count, static_cast<int>(skins->size()));
}

// Null means the skin has no challenge to meet.
const Attributes::CounterGoal* Challenge(Skin s) { return CharactersAttributes::SKINS_COUNTERS.Find(s); }

}  // namespace

SkinsMenuComponent::SkinsMenuComponent() {
    SetAfterEnable([this] { OnShow(); });
    SetBeforeDisable([this] { OnHide(); });
}

// On false the out values are not to be used. On true a GameState exists and the index lies within
// the slots, which callers rely on when they dereference Game() without a test.
bool SkinsMenuComponent::Slot(Skin& skin, bool& custom) const {
    const Core::GameState* game = Game();
    if (!game) return false;
    const int count = SlotCount(*game);
    const int i = game->CurrentSkin;
    if (i < 0 || i >= count) return false;
    // Find cannot return null here: SlotCount gives 0 for a character absent from SKINS_MAP, and
    // the range check above has then already returned.
    skin = (*CharactersAttributes::SKINS_MAP.Find(game->Character))[static_cast<size_t>(i)];
    const std::span<const bool>* customs = CharactersAttributes::IS_CUSTOM_SKIN.Find(game->Character);
    // A missing or shorter IS_CUSTOM_SKIN list makes the slot not customisable instead of reading
    // past its end.
    custom = customs && static_cast<size_t>(i) < customs->size() && (*customs)[static_cast<size_t>(i)];
    return true;
}

// Fills the list without starting anything; the caller starts Shake once afterwards, so one
// routine serves several elements.
void SkinsMenuComponent::QueueShake(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (Element* e = Find(*this, name)) ShakeElements().push_back(e);
    }
}

void SkinsMenuComponent::OnShow() {
    // Added on each showing and removed in OnHide with the same object and method, so a hidden
    // menu gets no path.
    EventEmitter::OnTextureSaved.Add(this, &SkinsMenuComponent::OpenPathModal);
    if (Core::GameState* game = Game()) {
        // A slot left from another character (or a stale index) opens on the plain look.
        const int count = SlotCount(*game);
        // With 3 slots, an index of 5 left by another character becomes 0. This runs before
        // SetSkin, which would otherwise find no slot and leave the labels unfilled.
        if (game->CurrentSkin < 0 || game->CurrentSkin >= count) {
            game->CurrentSkin = 0;
            EventEmitter::EmitSkinSet();
        }
    }
    const auto bind = [this](const char* name, std::function<void()> action) {
        ScreenElements::OnClick(*this, name, Sound::Sfx::WithSfx(Types::SClip::Click, std::move(action)));
    };
    bind("Prev", [this] { Step(-1); });
    bind("Next", [this] { Step(+1); });
    bind("Go", [this] { Go(); });
    bind("UnlockButton", [this] { UnlockWithStars(); });
    bind("Download", [this] {
        Skin s{};
        bool custom = false;
        // A true from Slot means Game() is not null, and the && order has that settled before
        // Character is read.
        if (Slot(s, custom) && custom && IsSkinUnlocked()) EventEmitter::EmitTextureDownload(Game()->Character, s);
    });
    bind("Upload", [this] {
        Skin s{};
        bool custom = false;
        if (Slot(s, custom) && custom && IsSkinUnlocked()) EventEmitter::EmitTextureUpload(Game()->Character, s);
    });
    bind("Ok", [this] { Hide(Find(*this, "Modal")); });
    bind("Back", [] { EventEmitter::EmitStateChange(State::Menu); });
    bind("PlusButton", [] { EventEmitter::EmitStateChange(State::Store); });
    SetSkin();
    SetOil();
    SetMind();
    SetCoins();
    SetStars();
    SetCustomButtons();
}

void SkinsMenuComponent::OnHide() { EventEmitter::OnTextureSaved.Remove(this, &SkinsMenuComponent::OpenPathModal); }

bool SkinsMenuComponent::IsSkinUnlocked() const {
    Skin s{};
    bool custom = false;
    return Slot(s, custom) && Common::Helper::IsSkinUnlocked(*Game(), s);
}

void SkinsMenuComponent::SetSkin() {
    const Core::GameState* game = Game();
    Skin s{};
    bool custom = false;
    if (!game || !Slot(s, custom)) return;
    const bool owned = IsSkinUnlocked();
    Toggle(Find(*this, "Unlock"), !owned);
    // Wear stays pressable (it shakes the lock), but says at a glance that it leads nowhere yet.
    ToggleClass(Find(*this, "Go"), "locked", !owned);
    // A skin without a price leaves the label empty, and UnlockWithStars then refuses to sell it.
    const int* price = CharactersAttributes::SKINS_PRICE.Find(s);
    SetText(*this, "StarPrice", price ? std::to_string(*price) : std::string());
    // Slots count from 0 in code and from 1 on screen: CurrentSkin 0 reads "Skin 1".
    SetText(*this, "DescriptionLabel", "Skin " + std::to_string(game->CurrentSkin + 1));
    const std::string_view* credit = CharactersAttributes::SKINS_CREDITS.Find(s);
    Toggle(Find(*this, "CreditsLabel"), credit != nullptr);
    if (credit) SetText(*this, "CreditsLabel", std::string(*credit));
    SetCounter();
}

void SkinsMenuComponent::SetCounter() {
    Skin s{};
    bool custom = false;
    const Attributes::CounterGoal* goal = Slot(s, custom) ? Challenge(s) : nullptr;
    Toggle(Find(*this, "CounterCondition"), goal != nullptr);
    if (goal)
        SetText(*this, "CounterConditionLabel", Core::CountersController::GetString(goal->Counter, true, goal->Goal));
}

void SkinsMenuComponent::SetCustomButtons() {
    Skin s{};
    bool custom = false;
    const bool shown = Slot(s, custom) && custom && IsSkinUnlocked();
    Toggle(Find(*this, "Download"), shown);
    Toggle(Find(*this, "Upload"), shown);
}

void SkinsMenuComponent::OpenPathModal(const std::string& path) {
    // A path has no spaces to wrap at: the folder goes on one line, the file's name on the next.
    const size_t slash = path.find_last_of('/');
    // A path such as gallery/skins/red.png becomes gallery/skins/ and red.png on two lines. With
    // no slash, or with nothing after the last one, it is shown unbroken.
    SetText(*this, "Path",
            slash == std::string::npos || slash + 1 == path.size()
                ? path
                : path.substr(0, slash + 1) + "\n" + path.substr(slash + 1));
    Show(Find(*this, "Modal"));
}

void SkinsMenuComponent::SetOil() { ScreenElements::ShowBalance(*this, ScreenElements::Balance::Oil); }

void SkinsMenuComponent::SetMind() { ScreenElements::ShowBalance(*this, ScreenElements::Balance::Mind); }

void SkinsMenuComponent::SetCoins() { ScreenElements::ShowBalance(*this, ScreenElements::Balance::Coins); }

void SkinsMenuComponent::SetStars() { ScreenElements::ShowBalance(*this, ScreenElements::Balance::Stars); }

void SkinsMenuComponent::Step(int step) {
    Core::GameState* game = Game();
    if (!game) return;
    const int count = SlotCount(*game);
    if (count <= 0) return;
    // The index has to stay within 0 to count - 1: with 4 slots, Next from 3 gives 4 mod 4, slot
    // 0. A plain % would give -1 for Prev from 0, which Slot refuses.
    game->CurrentSkin = Common::MyMath::Mod(game->CurrentSkin + step, count);
    EventEmitter::EmitSkinSet();
    SetSkin();
    SetCustomButtons();
}

// Ownership is tested first, so Pick is not called for a slot not owned. When either refuses,
// nothing is logged here and no state is requested.
void SkinsMenuComponent::Go() {
    Core::GameState* game = Game();
    if (!game) return;
    // The pick refuses a locked character too, though the menu offers no skins for one.
    if (!IsSkinUnlocked() || !Battlepass::Unlocks::Pick(*game, game->Character, game->CurrentSkin, "skins_menu")) {
        ScreenElements::Shake(*this, "Unlock");
        return;
    }
    Core::IAnalytics::Current().LogStringEvent("character_pick", "name", Engine::ToString(game->Character));
    EventEmitter::EmitStateChange(State::LobbyInit);
}

// Checks first and pays last: an owned skin, a skin without a price, an open challenge and short
// stars each return before BuySkinWithStars is reached.
void SkinsMenuComponent::UnlockWithStars() {
    Core::GameState* game = Game();
    Skin s{};
    bool custom = false;
    if (!game || !Slot(s, custom) || IsSkinUnlocked()) return;
    const int* price = CharactersAttributes::SKINS_PRICE.Find(s);
    if (!price) {
        Engine::Log::Error("SkinsMenu: no price for the skin " + std::string(Engine::ToString(s)) +
                           "; it cannot be bought");
        return;
    }
    // Short stars are noted but do not return yet, so one shake can point out everything missing:
    // with 3 stars for a price of 5 and a challenge at 7 of 10, the star elements and the
    // challenge are queued together.
    const bool shortOfStars = game->Stars() < *price;
    if (shortOfStars) QueueShake({"Stars", "StarsCondition"});
    const Attributes::CounterGoal* goal = Challenge(s);
    if (goal && Core::CountersController::Get(goal->Counter) < goal->Goal) {
        QueueShake({"CounterCondition"});
        StartRoutine(Shake());
        return;
    }
    if (shortOfStars || !Battlepass::Unlocks::BuySkinWithStars(*game, s, *price, "stars")) {
        StartRoutine(Shake());
        return;
    }
    SetStars();
    SetSkin();
    Core::IAnalytics::Current().LogStringEvent("skin_unlock", "name", Engine::ToString(s));
}

}  // namespace UIComponents
