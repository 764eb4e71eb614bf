// The graphics setting, over the settings scene's preview: the current choice named ("PRETTIER"
// or "FASTER"); either arrow flips it, saves it and has the preview built anew under it; "Go"
// confirms and returns to the battle pass. What the choice changes in the drawing is
// GraphicsSetting's. Main thread only.
#pragma once

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class SettingsSceneComponent : public UI::UIComponent {
public:
    SettingsSceneComponent();

private:
    void OnShow();
};

}  // namespace UIComponents
