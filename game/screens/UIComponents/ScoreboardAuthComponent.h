// The sign-in screen before an upload: the sign-in's progress, then the name the run will carry
// (the signed-in name, or a random one after a failure, which the player may draw again), and the
// choice to upload under it or not. Follows OnAuthStateChange while shown. No click sounds. Main
// thread only.
#pragma once

#include "game/core/Core/BusSubscriptions.h"
#include "game/core/Types/AuthState.h"
#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class ScoreboardAuthComponent : public UI::UIComponent {
public:
    ScoreboardAuthComponent();

    void HandleStatus(Types::AuthState state);

private:
    void OnShow();
    void OnHide();
    void RenderRandomName();

    Core::BusSubscriptions _bus;
};

}  // namespace UIComponents
