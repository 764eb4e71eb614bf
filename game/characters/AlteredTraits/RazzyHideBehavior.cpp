/*
 * ToggleHide only writes the shared flag; each copy's FixedUpdate compares it with the last value
 * it applied and swaps the two forms when it differs.
 */
#include "game/characters/AlteredTraits/RazzyHideBehavior.h"

#include "game/characters/AlteredTraits/IAlteredState.h"

namespace AlteredTraits {

void RazzyHideBehavior::ToggleHide(bool value) {
    if (State) State->SetIsHiding(value);
}

void RazzyHideBehavior::FixedUpdate() {
    if (!State) return;
    const bool hiding = State->GetIsHiding();
    if (hiding == _prevValue) return;
    if (VisibleForm) VisibleForm->SetActive(!hiding);
    if (HiddenForm) HiddenForm->SetActive(hiding);
    _prevValue = hiding;
}

}  // namespace AlteredTraits
