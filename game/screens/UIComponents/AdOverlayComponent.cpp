/*
 * Runs the skip delay of a playing ad. Enabling the object hides Skip and starts CountDown, which
 * rewrites the label frame by frame until the delay has passed or the ad stops showing, then
 * reveals Skip. Close finishes the ad with the service before it deactivates the object.
 */
#include "game/screens/UIComponents/AdOverlayComponent.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"

namespace UIComponents {

using Engine::AdService;

namespace {

double Now() { return Engine::Time::unscaledTimeAsDouble(); }

}  // namespace

Engine::UI::VisualElement* AdOverlayComponent::Find(const char* name) {
    // A missing document or root gives null, as an unknown name does, so callers test the result
    // before use.
    Engine::UI::UIDocument* document = Document.Get();
    Engine::UI::VisualElement* root = document ? document->rootVisualElement() : nullptr;
    return root ? root->Q(name) : nullptr;
}

void AdOverlayComponent::OnEnable() {
    if (Engine::UI::VisualElement* skip = Find("Skip")) {
        skip->style().visibility = Engine::UI::Visibility::Hidden;
        if (auto* button = dynamic_cast<Engine::UI::Button*>(skip)) button->clicked += [this] { Close(); };
    }
    StartRoutine(CountDown());
}

Engine::Routine AdOverlayComponent::CountDown() {
    while (AdService::IsShowing() && AdService::ShownFor(Now()) < AdService::SKIP_AFTER) {
        // Rounded up, so a started second counts whole: 2.3 seconds left shows 3 and 0.2 shows 1.
        const int left = static_cast<int>(std::ceil(AdService::SKIP_AFTER - AdService::ShownFor(Now())));
        if (auto* label = dynamic_cast<Engine::UI::TextElement*>(Find("Countdown")))
            label->SetText(std::to_string(left));
        co_await Engine::NextFrame{};
    }
    if (Engine::UI::VisualElement* timer = Find("Timer")) timer->style().display = Engine::UI::Display::None;
    if (Engine::UI::VisualElement* skip = Find("Skip")) skip->style().visibility = Engine::UI::Visibility::Visible;
}

void AdOverlayComponent::Close() {
    AdService::Finish(Now());
    gameObject().SetActive(false);
}

}  // namespace UIComponents
