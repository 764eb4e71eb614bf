#include "game/progression/Story/PrologueLevel.h"

#include "engine/core/GameObject.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Story/PrologueController.h"

namespace Cinematics {

void PrologueLevel::Finish() {
    if (Character) Character->SetActive(false);
    if (FinishCinematic) FinishCinematic->SetActive(true);
}

void PrologueLevel::LateUpdate() {
    if (!Display) return;
    const Core::GameState* game = Core::GameState::Current();
    // Over the cinematic cameras, the hints, the machine's own screen and the finish, the display
    // steps aside.
    const bool shown = game && game->state == Types::State::Prologue && Character && Character->activeInHierarchy();
    if (Display->activeSelf() != shown) Display->SetActive(shown);
}

}  // namespace Cinematics
