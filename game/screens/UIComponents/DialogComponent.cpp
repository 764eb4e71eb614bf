#include "game/screens/UIComponents/DialogComponent.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Types/UIContextStrings.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

DialogComponent::DialogComponent() {
    SetAfterEnable([this] { OnShow(); });
}

void DialogComponent::OnShow() {
    if (!Root()) return;
    // Each showing has its own guard: a second tap of this showing pops nothing beneath the overlay.
    auto close = ScreenElements::PopOnce(&Core::EventEmitter::EmitDialogNext);
    ScreenElements::OnClick(*this, "Next", close->DoOnce());
    const std::string key(Engine::ToString(Types::UIContextStrings::DialogLine));
    if (Context.Strings && Context.Strings->contains(key)) {
        ScreenElements::SetText(*this, "DialogLabel", Context.Strings->at(key));
    }
}

}  // namespace UIComponents
