// The in-run display laid over the world while the player works a floor: the two sticks, the
// control buttons, the player's status and marks, short pop-ups and flashes, the version, the
// players present online, and the anchor the companion display is placed at.
//
// It acts only through bus events and GameState::IsRunning, and requests no state. While shown it
// follows the bus and polls what changes continuously: stamina and the marks every SHORT_TICK, the
// water mark, the frozen overlay and the players every LONG_TICK, Roro's time every second, all in
// scaled game time (a time scale of 0 holds them, and the pop-ups and flashes too). A pop-up rises
// with the class "active" and a flash plays from its "from" look into its plain one; each event
// starts its own end, so a second event before the first has ended comes down at the first one's
// time. Hiding removes the subscriptions and stops every routine; the next showing starts from the
// authored tree. Main thread only.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/ui/StyleProperties.h"
#include "game/core/Core/BusSubscriptions.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Counter.h"
#include "game/core/Types/Debuff.h"
#include "game/core/Types/Items.h"
#include "game/core/Types/Pickup.h"
#include "game/core/Types/Rooms.h"
#include "game/core/UI/UIComponent.h"
#include "game/screens/UIComponents/JoystickDisplay.h"
#include "game/screens/UIComponents/MovementButtons.h"

namespace UIComponents {

class PlayComponent : public UI::UIComponent {
public:
    // Authored: the players count shows (the online scene's copy).
    bool PlayersEnabled = false;
    // Authored pictures: "Run" while the character walks (a press starts running), and while it
    // runs; the pickup pop-up's icon for oil and for mind.
    Engine::UI::PictureRef Run;
    Engine::UI::PictureRef Walk;
    Engine::UI::PictureRef Oil;
    Engine::UI::PictureRef Mind;

    // Characters without the Run/Walk button.
    static constexpr auto NO_RUN_CHARACTERS = MovementButtons::NO_RUN_CHARACTERS;
    static constexpr float JOYSTICK_WIDTH = JoystickDisplay::JOYSTICK_WIDTH;
    static constexpr float JOYSTICK_INNER_WIDTH = JoystickDisplay::JOYSTICK_INNER_WIDTH;
    // Poll periods, seconds.
    static constexpr float SHORT_TICK = 0.1f;
    static constexpr float LONG_TICK = 0.5f;
    static constexpr float RORO_TICK = 1.0f;
    // How long pop-ups stay up and flashes show, seconds.
    static constexpr float PICKUP_TIME = 1.0f;
    static constexpr float POPUP_TIME = 2.0f;
    static constexpr float ANNOUNCEMENT_TIME = 3.0f;
    static constexpr float ITEM_EFFECT_TIME = 0.5f;
    static constexpr float FLASH_TIME = 0.2f;
    // The freeze indicator's height when the next freeze is due, panel pixels.
    static constexpr float FREEZE_INDICATOR_HEIGHT = 100.0f;

    PlayComponent();
    ~PlayComponent() override;

    // The flashes' time on the reduced copy.
    static constexpr float PLAIN_FLASH_TIME = 0.1f;

    // One step of the status poll: the stamina bar, the marks and the freeze indicator, from
    // GameState. The shown screen runs it every SHORT_TICK.
    void UpdateStats();

protected:
    // The prologue's reduced copy: no stick hint, room announcement, companion pop-up or anchor,
    // Snap, or jiggling Interact, and plain flashes, the hit's picture its own.
    struct Reduced {};
    explicit PlayComponent(Reduced);
    // The hit flash of the reduced copy ("Attack" shown for PLAIN_FLASH_TIME).
    virtual void FlashAttack();
    // Shows the element and hides it `seconds` later.
    void ShowFor(std::string_view name, float seconds);
    Element* Find(std::string_view name);

private:
    void Init();
    void SetText(std::string_view name, std::string text);
    // Lists every bus event followed while shown, with its handler; from the constructor.
    void ListSubscriptions();
    void Subscribe();
    void Unsubscribe();
    void OnShow();
    void OnHide();

    // Bus handlers.
    void HandleReach(bool val);
    void SetMachines();
    void SetHearts();
    void HandleAttack();
    void HandlePickup(Types::Pickup type, int value);
    void SetSpecial();
    void SetOil();
    void ShakeOil();
    void SetItems();
    void HandleCounter(Types::Counter counter);
    void HandleDailyCounter();
    void HandleRabubaUnlock();
    void HandleAnnouncement(Types::Rooms room);
    void HandleItemEffect(Types::Items item);
    void HandleDebuffEffect(Types::Debuff debuff);
    void SetMods();
    void HandleDashEffect(int id);
    void SetJoystickFade();

    // Buttons and the one-off fills of a showing.
    void BindRun();
    void BindFly();
    void BindSpecials();
    void SetItemsButtons();
    void ToggleRun();
    void SetRunPicture();
    void SetVersion();
    void SetRabubuPoint();
    void EndJoystickFade();

    // Adds "active" to the pop-up and takes it off `seconds` later.
    void RaisePopup(std::string_view name, float seconds);

    Engine::Routine HandleStats();
    Engine::Routine HandleWater();
    Engine::Routine HandleFreeze();
    Engine::Routine UpdatePlayers();
    Engine::Routine UpdateRoroTime();
    // The hit and dash flashes: "from" on and shown, "from" off at the end of the frame, hidden
    // FLASH_TIME later.
    Engine::Routine DoFlash(std::string name);

    bool _reduced = false;
    JoystickDisplay _joysticks{*this};
    // The stick hint runs; kept across showings until a tap ends it.
    bool _joystickFadeEnabled = false;
    Core::BusSubscriptions _bus;
};

}  // namespace UIComponents
