// The loading screen: shown while scenes and their parts are built, its marks (the elements of the
// class "rotate") rocking to and fro until it is hidden. It has no button and reads no context.
#pragma once

#include "game/core/UI/UIComponent.h"

namespace UIComponents {

class LoaderComponent : public UI::UIComponent {
public:
    LoaderComponent();
};

}  // namespace UIComponents
