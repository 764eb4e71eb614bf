#include "game/screens/UIComponents/WardrobeComponent.h"

#include "game/core/Core/EventEmitter.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

WardrobeComponent::WardrobeComponent() {
    SetAfterEnable([this] {
        _joysticks.Subscribe();
        // No click sound: leaving the wardrobe is a step back, not a choice.
        ScreenElements::OnClick(*this, "Exit", [] { Core::EventEmitter::EmitWardrobeExit(); });
    });
    SetBeforeDisable([this] { _joysticks.Unsubscribe(); });
}

}  // namespace UIComponents
