/*
 * Fills the in-run labels, marks and button visibility from GameState, and turns taps into bus
 * events. The constructor only installs hooks and lists subscriptions; the element tree is first
 * touched in OnShow, which subscribes, binds the buttons, fills the display from the current state
 * and then starts the polling loops. The Set methods that serve as bus handlers re-read GameState
 * instead of taking values from the event, so the same method does the first fill and each later
 * refresh. `_reduced` decides which parts the prologue's copy leaves out, and it must be set
 * before Init runs.
 */
#include "game/screens/UIComponents/PlayComponent.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Attributes/RoomsAttributes.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/VarController.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/screens/UIComponents/MovementButtons.h"

namespace UIComponents {

using Core::EventEmitter;
using Engine::UI::Button;
using Types::CharacterName;
using Types::Items;

namespace {

// The experiment variant whose Interact button jiggles.
constexpr int SHIVER_INTERACT_VAR = 44;
// The second figure of the players label: two characters present read "2/3".
constexpr int MAX_PLAYERS = 3;

Core::GameState* Game() { return Core::GameState::Current(); }

// Each item's button carries the item's name, its count label the name and "Count".
std::string CountLabelName(Items item) { return std::string(Engine::ToString(item)) + "Count"; }

}  // namespace

// `_reduced` keeps its default of false here, so Init lists the full set of subscriptions.
PlayComponent::PlayComponent() { Init(); }

// The flag is set in the initializer list because Init, through ListSubscriptions, already reads
// it.
PlayComponent::PlayComponent(Reduced) : _reduced(true) { Init(); }

// Shared by both constructors. Nothing here looks up an element; the hooks do that once the screen
// is shown.
void PlayComponent::Init() {
    ListSubscriptions();
    SetAfterEnable([this] { OnShow(); });
    SetBeforeDisable([this] { OnHide(); });
    // A tap of either stick ends the hint of both.
    _joysticks.BeforeTap = [this] { EndJoystickFade(); };
}

// Destroyed while shown, the screen would leave its listeners on the bus.
PlayComponent::~PlayComponent() { Unsubscribe(); }

// Returns null when there is no root, so callers that dereference the result test it first.
UI::UIComponent::Element* PlayComponent::Find(std::string_view name) {
    Element* root = Root();
    return root ? root->Q(name) : nullptr;
}

// The cast gives null both for a missing element and for one that is not a text element, and the
// text is then dropped.
void PlayComponent::SetText(std::string_view name, std::string text) {
    if (auto* label = dynamic_cast<Engine::UI::TextElement*>(Find(name))) label->SetText(std::move(text));
}

// Subscribing alone would leave the labels as authored until the next event, so every followed
// value is also filled here once from the current state. The polling loops come last and do their
// work before their first wait.
void PlayComponent::OnShow() {
    Core::GameState* game = Game();
    Subscribe();
    BindRun();
    BindFly();
    if (auto* interact = dynamic_cast<Button*>(Find("Interact"))) {
        // The plain interact event goes out on every click; the one with an ID follows only when a
        // controlled character is registered at that moment.
        interact->clicked += [] {
            EventEmitter::EmitInteract();
            if (Engine::GameObject* controlled = Registries::ControlledCharacterRegistry::First()) {
                EventEmitter::EmitInteractWithId(controlled->GetInstanceID());
            }
        };
        if (!_reduced && Core::VarController::IsVar(SHIVER_INTERACT_VAR)) interact->AddToClassList("shiver");
    }
    BindSpecials();
    // PlayersEnabled is tested twice in this method: here to show the block, and below to start
    // the loop that fills its label.
    if (PlayersEnabled) Show(Find("Players"));

    SetOil();
    SetMachines();
    SetHearts();
    SetSpecial();
    SetItems();
    SetItemsButtons();
    SetMods();
    SetVersion();
    if (!_reduced) SetRabubuPoint();

    StartRoutine(HandleStats());
    StartRoutine(HandleWater());
    StartRoutine(HandleFreeze());
    if (PlayersEnabled) StartRoutine(UpdatePlayers());
    // Roro's display swaps the hearts for a clock. The character is read once per showing, and the
    // clock's loop is started for Roro alone.
    if (game && game->Character == CharacterName::Roro) {
        Hide(Find("Hearts"));
        Show(Find("RoroTime"));
        StartRoutine(UpdateRoroTime());
    }
}

void PlayComponent::OnHide() { Unsubscribe(); }

// Every bus event the shown screen follows, with its handler; `visit(event, handler)` for each.
void PlayComponent::ListSubscriptions() {
    // These calls fill the list that Subscribe and Unsubscribe later work through, so an event
    // left out here is not followed at all. The reduced copy leaves out three: the stick hint, the
    // companion unlock and the room announcement.
    if (!_reduced) _bus.Follow(this, EventEmitter::OnJoystickFade, &PlayComponent::SetJoystickFade);
    _bus.Follow(this, EventEmitter::OnReach, &PlayComponent::HandleReach);
    _bus.Follow(this, EventEmitter::OnMachineCountSet, &PlayComponent::SetMachines);
    _bus.Follow(this, EventEmitter::OnHeartsUpdate, &PlayComponent::SetHearts);
    _bus.Follow(this, EventEmitter::OnAttackEffect, &PlayComponent::HandleAttack);
    _bus.Follow(this, EventEmitter::OnPickup, &PlayComponent::HandlePickup);
    _bus.Follow(this, EventEmitter::OnSpecialAvailableSet, &PlayComponent::SetSpecial);
    // A floor change runs the same check as a change of the special's availability, so the button
    // is right on the new floor too.
    _bus.Follow(this, EventEmitter::OnFloorChanged, &PlayComponent::SetSpecial);
    _bus.Follow(this, EventEmitter::OnOilChange, &PlayComponent::SetOil);
    _bus.Follow(this, EventEmitter::OnOilAttack, &PlayComponent::ShakeOil);
    _bus.Follow(this, EventEmitter::OnItemsUpdate, &PlayComponent::SetItems);
    // Being downed hides the item buttons, so this event needs the same refresh as a change in the
    // counts.
    _bus.Follow(this, EventEmitter::OnDownedUpdate, &PlayComponent::SetItems);
    _bus.Follow(this, EventEmitter::OnCounterShow, &PlayComponent::HandleCounter);
    _bus.Follow(this, EventEmitter::OnDailyCounterShow, &PlayComponent::HandleDailyCounter);
    if (!_reduced) {
        _bus.Follow(this, EventEmitter::OnRabubaUnlock, &PlayComponent::HandleRabubaUnlock);
        _bus.Follow(this, EventEmitter::OnAnnounceRoom, &PlayComponent::HandleAnnouncement);
    }
    _bus.Follow(this, EventEmitter::OnItemEffect, &PlayComponent::HandleItemEffect);
    _bus.Follow(this, EventEmitter::OnDebuffEffect, &PlayComponent::HandleDebuffEffect);
    _bus.Follow(this, EventEmitter::OnModsUpdate, &PlayComponent::SetMods);
    _bus.Follow(this, EventEmitter::OnDashEffect, &PlayComponent::HandleDashEffect);
}

// The sticks keep their own subscriptions apart from `_bus`, so both must be started here and both
// ended in Unsubscribe.
void PlayComponent::Subscribe() {
    _joysticks.Subscribe();
    _bus.Subscribe();
}

// Runs on hiding and again from the destructor, so a screen that was hidden first comes through
// here twice.
void PlayComponent::Unsubscribe() {
    _joysticks.Unsubscribe();
    _bus.Unsubscribe();
}

// --- buttons ---------------------------------------------------------------------------------

void PlayComponent::BindRun() {
    // On the press itself, not on the release: the character starts running as the thumb lands.
    MovementButtons::OnPress(*this, "Run", [this] { ToggleRun(); });
    // IsRunning lives in GameState and outlasts a showing, so the picture is set from it here and
    // not only after a press.
    SetRunPicture();
    const Core::GameState* game = Game();
    Toggle(Find("Run"), !game || MovementButtons::HasRunButton(game->Character));
}

// Without a game the Fly button is hidden, whereas BindRun shows Run in that case.
void PlayComponent::BindFly() {
    MovementButtons::OnPress(*this, "Fly", [] { EventEmitter::EmitJump(); });
    const Core::GameState* game = Game();
    Toggle(Find("Fly"), game && game->Character == CharacterName::Pigi);
}

// Chord, Berry and Snap all send the same event with no character in it. They are bound whoever is
// playing; SetSpecial decides which button is displayed. Save and Load send their own events with
// the controlled character's ID, looked up at the click, and do nothing when there is none.
void PlayComponent::BindSpecials() {
    for (std::string_view name : {"Chord", "Berry", "Snap"}) {
        if (_reduced && name == "Snap") continue;
        if (auto* button = dynamic_cast<Button*>(Find(name))) button->clicked += [] { EventEmitter::EmitSpecial(); };
    }
    if (auto* save = dynamic_cast<Button*>(Find("Save"))) {
        save->clicked += [] {
            if (Engine::GameObject* controlled = Registries::ControlledCharacterRegistry::First()) {
                EventEmitter::EmitCelestiaSave(controlled->GetInstanceID());
            }
        };
    }
    if (auto* load = dynamic_cast<Button*>(Find("Load"))) {
        load->clicked += [] {
            if (Engine::GameObject* controlled = Registries::ControlledCharacterRegistry::First()) {
                EventEmitter::EmitCelestiaLoad(controlled->GetInstanceID());
            }
        };
    }
}

// Goes through every Items value and binds the button named after it. An item with no such button
// is skipped, so a new item needs only a button of its name here and a label of that name plus
// "Count".
void PlayComponent::SetItemsButtons() {
    for (Items item : Engine::EnumNames<Items>::Values()) {
        auto* button = dynamic_cast<Button*>(Find(Engine::ToString(item)));
        if (!button) continue;
        // `item` is captured by value because the click comes long after the loop variable is
        // gone.
        button->clicked += [this, item] {
            Engine::GameObject* controlled = Registries::ControlledCharacterRegistry::First();
            if (!controlled) return;
            EventEmitter::EmitItemUse(item, controlled);
            // Refreshes after the use has been sent, so that a count changed by it shows at once.
            SetItems();
        };
    }
}

void PlayComponent::ToggleRun() {
    Core::GameState* game = Game();
    if (!game) return;
    // The flag is flipped before the event goes out, so listeners and SetRunPicture both read the
    // new state.
    game->IsRunning = !game->IsRunning;
    EventEmitter::EmitToggleRun();
    SetRunPicture();
}

void PlayComponent::SetRunPicture() {
    Element* run = Find("Run");
    const Core::GameState* game = Game();
    // The conditional groups as (game and running) ? Walk : Run, so without a game the Run picture
    // is used.
    if (run) run->style().backgroundImage = game && game->IsRunning ? Walk : Run;
}

// --- labels and buttons that follow the bus ---------------------------------------------------

void PlayComponent::HandleReach(bool val) { Toggle(Find("Interact"), val); }

// Finished over total: 2 of 5 machines read "2/5". Without a game the label keeps its text.
void PlayComponent::SetMachines() {
    if (const Core::GameState* game = Game()) {
        SetText("MachinesLabel", Engine::Format("{0}/{1}", game->FinishedMachines, game->TotalMachines));
    }
}

void PlayComponent::SetHearts() {
    if (const Core::GameState* game = Game()) SetText("HeartsLabel", std::to_string(game->Hearts));
}

// Reads UnsafeOil, not the Oil() total that the companion picker displays.
void PlayComponent::SetOil() {
    if (const Core::GameState* game = Game()) SetText("OilLabel", Engine::Format("{0}", game->UnsafeOil));
}

// Touches only the buttons of the character being played. A delay at or below zero counts as
// ready.
void PlayComponent::SetSpecial() {
    const Core::GameState* game = Game();
    if (!game) return;
    // The other characters' buttons keep their authored display.
    switch (game->Character) {
        case CharacterName::Chordy:
            Toggle(Find("Chord"), game->ChordySpecialDelay <= 0);
            break;
        case CharacterName::Razzy:
            Toggle(Find("Berry"), game->RazzySpecialDelay <= 0);
            break;
        case CharacterName::Celestia: {
            // Save and Load are never displayed together. Ready without a save gives Save, ready
            // with one gives Load, and while the delay runs both are hidden.
            const bool ready = game->CelestiaSpecialDelay <= 0;
            Toggle(Find("Save"), ready && !game->CelestiaHasSave);
            Toggle(Find("Load"), ready && game->CelestiaHasSave);
            break;
        }
        case CharacterName::Snappy:
            // Snap follows a flag instead of a delay. The reduced copy leaves the button alone,
            // just as BindSpecials does not bind it.
            if (!_reduced) Toggle(Find("Snap"), game->IsSnapAvailable);
            break;
        default:
            break;
    }
}

void PlayComponent::SetItems() {
    const Core::GameState* game = Game();
    if (!game) return;
    for (Items item : Engine::EnumNames<Items>::Values()) {
        // An item missing from the map counts as zero; looking it up with find adds no entry to
        // the game's state.
        auto it = game->ItemsCount.find(item);
        const int count = it == game->ItemsCount.end() ? 0 : it->second;
        // Being downed hides every item button whatever its count: two Beans show as "2" while
        // standing and not at all while downed.
        const bool shown = count > 0 && !game->IsDowned;
        Toggle(Find(Engine::ToString(item)), shown);
        // A hidden button's count is left as it was.
        if (shown) SetText(CountLabelName(item), std::to_string(count));
    }
}

void PlayComponent::SetMods() {
    const Core::GameState* game = Game();
    if (!game) return;
    // Shared by both modifiers: the block is shown only above level zero, and the label has one
    // plus sign per level, so level 3 reads "+++".
    const auto show = [this](std::string_view block, std::string_view label, int level) {
        Toggle(Find(block), level > 0);
        // The test also guards the cast: a negative level turned into size_t would ask for an
        // enormous string.
        if (level > 0) SetText(label, std::string(static_cast<size_t>(level), '+'));
    };
    show("SpeedMod", "SpeedModLabel", game->SpeedMod);
    show("TechMod", "TechModLabel", game->TechMod);
}

void PlayComponent::SetVersion() { SetText("Version", std::string(Engine::Application::Version())); }

void PlayComponent::SetRabubuPoint() {
    // After layout: the anchor's place is known only once the frame has laid the tree out.
    StartRoutine(Common::Coroutines::AfterFrame([this] {
        // Looked up inside the callback, not before it, since the tree has to be read as it stands
        // after the frame.
        Element* root = Root();
        Element* point = Find("RabubuPoint");
        if (!root || !point) return;
        const Engine::UI::Rect screen = root->worldBound();
        const Engine::UI::Rect anchor = point->worldBound();
        // A panel of no size (no screen yet) has no fractions to give.
        if (screen.width <= 0 || screen.height <= 0) return;
        // Sends the anchor's top left corner as fractions of the root's size, so the receiver
        // needs no panel pixels. An anchor at x 480 in a root 1920 wide gives 0.25.
        EventEmitter::EmitRabubuSpawnPoint({anchor.xMin() / screen.width, anchor.yMin() / screen.height});
    }));
}

// --- pop-ups and flashes ---------------------------------------------------------------------

void PlayComponent::RaisePopup(std::string_view name, float seconds) {
    ToggleClass(Find(name), "active", true);
    // The name is copied because the delayed callback outlives the caller's string_view. It finds
    // the element again by that name and holds no pointer to it.
    const std::string element(name);
    StartRoutine(
        Common::Coroutines::WithDelay([this, element] { ToggleClass(Find(element), "active", false); }, seconds));
}

// Works like RaisePopup but switches the element's display instead of its "active" class, so it
// suits elements that are hidden when idle.
void PlayComponent::ShowFor(std::string_view name, float seconds) {
    Show(Find(name));
    const std::string element(name);
    StartRoutine(Common::Coroutines::WithDelay([this, element] { Hide(Find(element)); }, seconds));
}

void PlayComponent::HandlePickup(Types::Pickup type, int value) {
    SetText("PickupLabel", Engine::Format("+{0}", value));
    // Any pickup type other than Oil gets the Mind picture, so a new type needs a case of its own
    // here.
    if (Element* icon = Find("PickupIcon")) icon->style().backgroundImage = type == Types::Pickup::Oil ? Oil : Mind;
    RaisePopup("Pickup", PICKUP_TIME);
}

void PlayComponent::HandleCounter(Types::Counter counter) {
    SetText("CounterLabel", Core::CountersController::GetString(counter, false, 0));
    RaisePopup("Counter", POPUP_TIME);
}

void PlayComponent::HandleDailyCounter() { RaisePopup("DailyCounter", POPUP_TIME); }

void PlayComponent::HandleRabubaUnlock() { RaisePopup("RabubaUnlock", POPUP_TIME); }

// The room's name is written before the label is shown, so the previous announcement does not
// appear first.
void PlayComponent::HandleAnnouncement(Types::Rooms room) {
    SetText("RoomAnnouncement", std::string(Attributes::RoomsAttributes::NAMES[room]));
    ShowFor("RoomAnnouncement", ANNOUNCEMENT_TIME);
}

void PlayComponent::HandleItemEffect(Types::Items item) {
    // Only the items that change the player's body flash; an alarm or a peel is seen in the world.
    if (item == Items::Beans) ShowFor("BeansEffect", ITEM_EFFECT_TIME);
    if (item == Items::HorseMilk) ShowFor("HorseMilkEffect", ITEM_EFFECT_TIME);
}

// Slow is the only debuff with a flash; the others pass without effect here.
void PlayComponent::HandleDebuffEffect(Types::Debuff debuff) {
    if (debuff == Types::Debuff::Slow) ShowFor("SlowEffect", ITEM_EFFECT_TIME);
}

// The hearts are put on the shake list before the shake starts. The flash then takes one of two
// ways: the full display runs the DoFlash routine, while the reduced one calls the virtual
// FlashAttack, which PrologueComponent overrides to draw a picture.
void PlayComponent::HandleAttack() {
    if (Element* hearts = Find("Hearts")) {
        ShakeElements().push_back(hearts);
        StartRoutine(Shake());
    }
    if (_reduced) {
        FlashAttack();
    } else {
        StartRoutine(DoFlash("Attack"));
    }
}

void PlayComponent::FlashAttack() { ShowFor("Attack", PLAIN_FLASH_TIME); }

void PlayComponent::ShakeOil() {
    if (Element* oil = Find("Oil")) {
        ShakeElements().push_back(oil);
        StartRoutine(Shake());
    }
}

void PlayComponent::HandleDashEffect(int id) {
    // Other players' dashes are seen on their characters, not on this screen.
    Engine::GameObject* controlled = Registries::ControlledCharacterRegistry::First();
    // The event carries the instance ID of whoever dashed. Without a controlled character there is
    // nothing to compare it with, so no flash plays.
    if (!controlled || controlled->GetInstanceID() != id) return;
    if (_reduced) {
        ShowFor("DashEffect", PLAIN_FLASH_TIME);
    } else {
        StartRoutine(DoFlash("DashEffect"));
    }
}

// The name is taken by value and moved on, so the routine does not depend on a caller's buffer.
Engine::Routine PlayComponent::DoFlash(std::string name) {
    return MovementButtons::Flash(*this, std::move(name), FLASH_TIME);
}

// --- the stick hint ----------------------------------------------------------------------------

void PlayComponent::SetJoystickFade() {
    // EndJoystickFade does nothing unless this is set, so the hint could not be ended without it.
    _joystickFadeEnabled = true;
    Show(Find("JoystickFade"));
    ToggleClass(Find(JoystickDisplay::LEFT), "shiver", true);
    ToggleClass(Find(JoystickDisplay::RIGHT), "shiver", true);
}

void PlayComponent::EndJoystickFade() {
    // Called before each stick tap, so this test makes taps without a running hint cost nothing.
    // The reduced copy does not follow the hint's event, so it leaves here every time.
    if (!_joystickFadeEnabled) return;
    Hide(Find("JoystickFade"));
    ToggleClass(Find(JoystickDisplay::LEFT), "shiver", false);
    ToggleClass(Find(JoystickDisplay::RIGHT), "shiver", false);
    _joystickFadeEnabled = false;
}

// --- polls -------------------------------------------------------------------------------------

void PlayComponent::UpdateStats() {
    const Core::GameState* game = Game();
    if (!game) return;
    if (Element* stamina = Find("Stamina")) {
        // The bar is sized as a share of its parent: half of MAX_STAMINA gives 50 percent.
        stamina->style().width = Engine::UI::Length::Percent(game->Stamina / Core::GameState::MAX_STAMINA * 100);
    }
    Toggle(Find("Fade"), game->EyeCount > 0);
    Toggle(Find("Boost"), game->HorseMilkActive > 0);
    Toggle(Find("Slow"), game->SlowDebuffActive > 0);
    Toggle(Find("Freeze"), game->BlizzardActive);
    // Outside a blizzard the indicator's height is left as it was; it is computed again on the
    // first step of the next one.
    if (!game->BlizzardActive) return;
    // FreezeTime counts down to the next freeze, so the bar grows as the freeze comes.
    if (Element* indicator = Find("FreezeIndicator")) {
        // A full FREZE_TIME left gives 0, a quarter left gives 0.75 and so 75 panel pixels, and
        // none left gives the full 100.
        const float toFreeze = 1 - game->FreezeTime / Attributes::CharactersAttributes::FREZE_TIME;
        indicator->style().height = toFreeze * FREEZE_INDICATOR_HEIGHT;
    }
}

Engine::Routine PlayComponent::HandleStats() {
    for (;;) {
        UpdateStats();
        co_await Engine::WaitForSeconds(SHORT_TICK);
    }
}

Engine::Routine PlayComponent::HandleWater() {
    for (;;) {
        // The game is fetched anew on each turn, so the loop survives a time without one and picks
        // up the next.
        if (const Core::GameState* game = Game()) Toggle(Find("Water"), game->PlayerInWater);
        co_await Engine::WaitForSeconds(LONG_TICK);
    }
}

// Follows the same flag as the "Freeze" mark in UpdateStats, but for the separate "FreezeEffect"
// element and at the slower LONG_TICK.
Engine::Routine PlayComponent::HandleFreeze() {
    for (;;) {
        if (const Core::GameState* game = Game()) Toggle(Find("FreezeEffect"), game->BlizzardActive);
        co_await Engine::WaitForSeconds(LONG_TICK);
    }
}

Engine::Routine PlayComponent::UpdatePlayers() {
    for (;;) {
        const auto& registry = Registries::CharactersRegistry::Current();
        // The registry is read only while it is alive; otherwise the label shows 0 present.
        const size_t present = registry.IsAlive() ? registry->Characters.size() : 0;
        SetText("PlayersLabel", Engine::Format("{0}/{1}", present, MAX_PLAYERS));
        co_await Engine::WaitForSeconds(LONG_TICK);
    }
}

Engine::Routine PlayComponent::UpdateRoroTime() {
    for (;;) {
        if (const Core::GameState* game = Game()) {
            // A time below zero is held at 0, and fractions are dropped so that the clock shows
            // whole seconds: 75.9 becomes 75 and reads "01:15".
            const double seconds = std::floor(std::max(0.0f, game->RoroTime));
            SetText("RoroTimeLabel", Engine::Format("{0:mm\\:ss}", Engine::TimeSpan::FromSeconds(seconds)));
        }
        co_await Engine::WaitForSeconds(RORO_TICK);
    }
}

}  // namespace UIComponents
