#include "game/screens/UIComponents/HintComponent.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Types/UIContextStrings.h"
#include "game/progression/Tutorial/TutorialTrace.h"
#include "game/screens/UIComponents/ScreenElements.h"

namespace UIComponents {

HintComponent::HintComponent() {
    SetAfterEnable([this] { OnShow(); });
}

void HintComponent::OnShow() {
    if (!Root()) return;
    const std::string line = Context.String(std::string(Engine::ToString(Types::UIContextStrings::HintLine)));
    Tutorial::TutorialTrace::Emit("hint_shown", {Engine::Field("text", line)});
    auto close = ScreenElements::PopOnce([line] {
        Tutorial::TutorialTrace::Emit("hint_closed", {Engine::Field("text", line)});
        Core::EventEmitter::EmitHintNext();
    });
    ScreenElements::OnClick(*this, "Next", close->DoOnce());
    // A push without the line still gets its buttons and its delay: the scripts waiting on the
    // close must not hang on a hint that can never go away.
    ScreenElements::SetText(*this, "Hint", line);
    ToggleClass(ScreenElements::Find(*this, "Next"), "shiver", true);
    ScreenElements::OnClick(*this, "ContainerButton", close->DoOnce());
    // The delay dies with this showing; a later push starts its own.
    StartRoutine(Common::Coroutines::WithDelay(close->DoOnce(), SHOW_TIME));
}

}  // namespace UIComponents
