// The ball challenge's fail screen: start over from the first stage for free, continue from the
// stage reached for one coin, or go to the coin store.
#pragma once

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class ZurezorFailComponent : public UI::UIComponent {
public:
    ZurezorFailComponent();

private:
    void OnShow();
    void Restart();
    void Respawn();
};

}  // namespace UIComponents
