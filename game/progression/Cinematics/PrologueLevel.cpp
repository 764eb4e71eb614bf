#include "game/progression/Cinematics/PrologueLevel.h"

#include "engine/core/GameObject.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Cinematics/PrologueController.h"

namespace Cinematics {

// The rider stays in the car, seen by the finish's cameras; out of the prologue it no longer moves.
void PrologueLevel::Finish() {
    if (FinishCinematic) FinishCinematic->SetActive(true);
}

void PrologueLevel::OnEnable() { Core::EventEmitter::OnStateChange.Add(this, &PrologueLevel::HandleStateChange); }

void PrologueLevel::OnDisable() { Core::EventEmitter::OnStateChange.Remove(this, &PrologueLevel::HandleStateChange); }

// The death screen's ways on lead to a ride's end, with this level left standing behind them: the
// prologue is played again from its start instead.
void PrologueLevel::HandleStateChange(Types::State state) {
    if (state != Types::State::Death) return;
    StartRoutine(
        Common::Coroutines::AfterFrame([] { Core::EventEmitter::EmitStateChange(Types::State::PrologueRestart); }));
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
