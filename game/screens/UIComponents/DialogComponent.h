// The dialog overlay: the line a figure met on the way says, pushed over the current screen with the
// line in its context ("DialogLine") and closed by its Next button, once however often it is tapped.
// A context without the line leaves the label's authored text; the overlay still closes.
#pragma once

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class DialogComponent : public UI::UIComponent {
public:
    DialogComponent();

private:
    void OnShow();
};

}  // namespace UIComponents
