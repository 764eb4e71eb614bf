/*
 * Fills the menu from the current GameState on every showing and turns its buttons into bus events
 * and state requests. OnShow, run after enabling, subscribes, binds the buttons and draws
 * everything once; OnHide takes the subscription off again. Prev and Next change nothing here:
 * they raise an event, and the new character comes back through OnCharacterSet, which runs
 * SetCharacter. The balances have no such path, so in this class they are read at showing only. Go
 * and OpenUnlock test ownership again at the press instead of relying on what was drawn.
 */
#include "game/screens/UIComponents/MenuComponent.h"

#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Common/Helper.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Sound/Sfx.h"
#include "game/progression/Battlepass/Unlocks.h"
#include "game/progression/Tutorial/TutorialController.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

using Attributes::CharactersAttributes;
using Core::EventEmitter;
using ScreenElements::Find;
using Types::State;

namespace {

// The rating's decimal text, or nothing (and a log line naming the table) for a character the
// table does not hold: an empty label reads better than a made-up 0.
std::string Rating(const Common::Helper::PerCharacter& table, Types::CharacterName c, std::string_view what) {
    // Find gives a pointer, so a listed rating of 0 still prints "0"; just a missing row falls
    // through to the log line.
    if (const int* value = table.Find(c)) return std::to_string(*value);
    Engine::Log::Error("Menu: no " + std::string(what) + " rating for " + std::string(Engine::ToString(c)) +
                       "; its label is left empty");
    return {};
}

}  // namespace

MenuComponent::MenuComponent() {
    SetAfterEnable([this] { OnShow(); });
    SetBeforeDisable([this] { OnHide(); });
}

void MenuComponent::OnShow() {
    EventEmitter::OnCharacterSet.Add(this, &MenuComponent::SetCharacter);
    // Binding through this helper is what gives a button the click sound along with its action.
    const auto bind = [this](const char* name, std::function<void()> action) {
        ScreenElements::OnClick(*this, name, Sound::Sfx::WithSfx(Types::SClip::Click, std::move(action)));
    };
    bind("Prev", [] { EventEmitter::EmitPrevCharacter(); });
    bind("Next", [] { EventEmitter::EmitNextCharacter(); });
    bind("UnlockButton", [this] { OpenUnlock(); });
    bind("Go", [this] { Go(); });
    bind("Skins", [] { EventEmitter::EmitStateChange(State::SkinsMenu); });
    bind("PlusButton", [] { EventEmitter::EmitStateChange(State::Store); });
    // The subscription brings later changes only, so the character already chosen has to be drawn
    // here once.
    SetCharacter();
    SetOil();
    SetMind();
    SetCoins();
    SetStars();
}

// Must name the same owner and method as the Add in OnShow, or the hidden menu would go on being
// called.
void MenuComponent::OnHide() { EventEmitter::OnCharacterSet.Remove(this, &MenuComponent::SetCharacter); }

void MenuComponent::SetCharacter() {
    const Core::GameState* game = Core::GameState::Current();
    // Without a run state the labels keep what they last showed.
    if (!game) return;
    const Types::CharacterName c = game->Character;
    const bool owned = Common::Helper::IsCharacterUnlocked(*game);
    Toggle(Find(*this, "Unlock"), !owned);
    // Go stays pressable (it shakes the lock), but says at a glance that it leads nowhere yet.
    ToggleClass(Find(*this, "Go"), "locked", !owned);

    // Having no credit is an ordinary case, so it is not logged as a missing rating is. The label
    // is made invisible and keeps the previous character's text unseen.
    const std::string_view* credit = CharactersAttributes::CREDITS.Find(c);
    VisibilityToggle(Find(*this, "CreditsLabel"), credit != nullptr);
    if (credit) ScreenElements::SetText(*this, "CreditsLabel", std::string(*credit));

    ScreenElements::SetText(*this, "RunStat", Rating(Common::Helper::GET_SPEED(), c, "speed"));
    ScreenElements::SetText(*this, "TechStat", Rating(Common::Helper::GET_TECH(), c, "machine-skill"));
    ScreenElements::SetText(*this, "HeartsStat", Rating(Common::Helper::GET_HEARTS(), c, "hearts"));

    // A missing row and a count of 0 both hide the Skins button, but just the missing row is
    // logged. An owned character with 3 slots gets the button; the same character while locked
    // does not.
    const int* skins = CharactersAttributes::SKINS_COUNT.Find(c);
    if (!skins) Engine::Log::Error("Menu: no skin slots listed for " + std::string(Engine::ToString(c)));
    Toggle(Find(*this, "Skins"), owned && skins && *skins > 0);

    // The name is the menu's own addition: the carousel shows the look, the name says who it is.
    const std::string_view* name = CharactersAttributes::NAMES_MAP.Find(c);
    // An unlisted name clears the label, so the previous character's name cannot stay beside the
    // new look.
    ScreenElements::SetText(*this, "CharacterName", name ? std::string(*name) : std::string());
}

void MenuComponent::SetOil() { ScreenElements::ShowBalance(*this, ScreenElements::Balance::Oil); }

void MenuComponent::SetMind() { ScreenElements::ShowBalance(*this, ScreenElements::Balance::Mind); }

void MenuComponent::SetCoins() { ScreenElements::ShowBalance(*this, ScreenElements::Balance::Coins); }

void MenuComponent::SetStars() { ScreenElements::ShowBalance(*this, ScreenElements::Balance::Stars); }

// The order matters: Pick comes first, and its refusal ends the press before the tutorial, the
// analytics or the state change hear of it.
void MenuComponent::Go() {
    Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    // The carousel has already chosen the character; the pick is what makes it the one to ride.
    if (!Battlepass::Unlocks::Pick(*game, game->Character, "menu")) {
        ScreenElements::Shake(*this, "Unlock");
        return;
    }
    // Finished only after a successful pick, so pressing Go on a locked character does not move
    // the tutorial on.
    if (Tutorial::TutorialController::IsTutorialEnabled())
        Tutorial::TutorialController::SetStageFinished(Tutorial::TutorialStage::MenuGoButton);
    Core::IAnalytics::Current().LogStringEvent("character_pick", "name", Engine::ToString(game->Character));
    EventEmitter::EmitStateChange(State::LobbyInit);
}

// For an owned character, or with no run state, the press does nothing.
void MenuComponent::OpenUnlock() {
    const Core::GameState* game = Core::GameState::Current();
    if (game && !Common::Helper::IsCharacterUnlocked(*game)) EventEmitter::EmitStateChange(State::CharacterUnlock);
}

}  // namespace UIComponents
