// The display over the lobby hub while the player walks it between rides: the two sticks, Run/Walk,
// Fly for the flying character, Interact while something is in reach (the hub's figure, say), the
// dash flash and the water mark; the banked oil, mind and coins with the coin store's Plus and the
// graphics Settings; the battle-pass level with its experience bar; and the card of the reward
// stand the character stands in, which picks an owned character or skin and sells a locked one.
//
// Every pick and purchase replaces the lobby character through OnRespawn and requests no state; a
// purchase also raises OnBpItemUnlock, on which the stand plays its unlock. A shortfall shakes what
// is short, all in one shake, and changes nothing. The card tests in code what it only shows: no
// pick hands out a locked character or skin, the coin route is refused to a character without one
// and to one already owned, and a reward row, price or name missing from the tables is logged and
// shows or sells nothing. The header is filled when the screen is shown and not refreshed while it
// stays up (a purchase hides it behind the stand's unlock, and the next showing reads anew).
// Hiding removes the subscriptions and stops every routine. Main thread only.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/ui/StyleProperties.h"
#include "game/core/Core/BusSubscriptions.h"
#include "game/core/Types/BpItem.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/UI/UIComponent.h"
#include "game/screens/UIComponents/JoystickDisplay.h"
#include "game/screens/UIComponents/LobbyMovement.h"
#include "game/screens/UIComponents/MovementButtons.h"

namespace UIComponents {

class LobbyNewComponent : public UI::UIComponent, public LobbyMovementMembers {
public:
    // The experience bar's width when full, panel units.
    static constexpr float BAR_WIDTH = 256.0f;

    LobbyNewComponent();
    ~LobbyNewComponent() override;

private:
    void OnShow();
    void OnHide();

    // Header.
    void SetOil();
    void SetMind();
    void SetCoins();
    void SetExp();

    // The item card.
    void HandleBpItemRender(bool show);
    void SetCharacterStats();
    void SetCharacterUnlock();
    void SetSkin();
    void SetCharacterButtons();
    void SetSkinButtons();
    void PickCharacter();
    void UnlockWithOilAndMind();
    void UnlockWithCoins();
    void UnlockSkin();
    void PickSkin();
    // The reward row the card shows (GameState's BpIndex); none, logged, outside the table.
    static std::optional<Types::BpItem> Item();
    // Adds the named elements of this showing to the next shake.
    void QueueShake(std::initializer_list<std::string_view> names);
    void StartShake();

    LobbyMovement _movement{*this, Run, Walk};
    Core::BusSubscriptions _bus;
};

}  // namespace UIComponents
