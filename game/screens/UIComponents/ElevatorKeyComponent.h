// The private ride's key screen: the key just made, for the player to copy onto the system
// clipboard and share, and the start of the ride. No bus subscriptions, no click sounds. Main
// thread only.
#pragma once

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class ElevatorKeyComponent : public UI::UIComponent {
public:
    ElevatorKeyComponent();

private:
    void OnShow();
    void CopyKey();
    void StartRide();
};

}  // namespace UIComponents
