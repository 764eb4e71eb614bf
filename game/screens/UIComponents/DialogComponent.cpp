#include "game/screens/UIComponents/DialogComponent.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "game/core/Common/Once.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Types/UIContextStrings.h"
#include "game/core/UI/UIController.h"

namespace UIComponents {

DialogComponent::DialogComponent() {
    SetAfterEnable([this] { OnShow(); });
}

void DialogComponent::OnShow() {
    Element* root = Root();
    if (!root) return;
    // Each showing has its own guard: a second tap of this showing pops nothing beneath the overlay.
    auto close = Common::Once::Make([] {
        if (UI::UIController* screens = UI::UIController::Current()) screens->Pop();
        Core::EventEmitter::EmitDialogNext();
    });
    if (auto* next = dynamic_cast<Engine::UI::Button*>(root->Q("Next"))) next->clicked += close->DoOnce();
    const std::string key(Engine::ToString(Types::UIContextStrings::DialogLine));
    if (Context.Strings && Context.Strings->contains(key)) {
        if (auto* label = dynamic_cast<Engine::UI::TextElement*>(root->Q("DialogLabel"))) {
            label->SetText(Context.Strings->at(key));
        }
    }
}

}  // namespace UIComponents
