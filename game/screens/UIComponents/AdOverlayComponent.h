// The house advert the desktop's ad service plays: the game's own advert over everything, a count
// down to SKIP_AFTER seconds, then the button that closes it (and, for a rewarded ad, collects the
// reward). It counts in real time, so a paused game does not hold it. The overlay's object is
// inactive while no ad plays; the ads wrapper shows it when the service asks. Not a screen of the
// screen manager: nothing else is shown or hidden for it. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIDocument.h"

namespace UIComponents {

class AdOverlayComponent : public Engine::Component {
public:
    // The overlay's document; it comes after this component on the object.
    Engine::Ref<Engine::UI::UIDocument> Document;

    // Closes the ad now, as the button does.
    void Close();

protected:
    void OnEnable() override;

private:
    Engine::Routine CountDown();
    Engine::UI::VisualElement* Find(const char* name);
};

}  // namespace UIComponents
