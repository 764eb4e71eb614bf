/*
 * Answers each page change of the comic with a projector sound and, on some pages, a timed
 * follow-up. While enabled it listens for the frame-change event, and each one starts DoCinematic.
 * On pages 1 and 2 that routine raises the shared page number and emits the same event again, so
 * it feeds itself.
 */
#include "game/progression/Cinematics/IntroCinematic.h"

#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Cinematics {

using Core::EventEmitter;

void IntroCinematic::OnEnable() {
    EventEmitter::OnCinematicFrameChange.Add(this, &IntroCinematic::HandleCinematic);
    EventEmitter::EmitSound(Types::SClip::SlideProjector);
}

void IntroCinematic::OnDisable() {
    EventEmitter::OnCinematicFrameChange.Remove(this, &IntroCinematic::HandleCinematic);
}

// Each turn gets a run of its own: a tap during a self-turning page's wait starts another beside it.
void IntroCinematic::HandleCinematic() { StartRoutine(DoCinematic()); }

Engine::Routine IntroCinematic::DoCinematic() {
    EventEmitter::EmitSound(Types::SClip::SlideProjector);
    Core::GameState* game = Core::GameState::Current();
    if (!game) co_return;
    const int frame = game->CinematicFrame;
    if (frame == 1 || frame == 2) {
        co_await Engine::WaitForSeconds(PAGE_SECONDS);
        // The state is fetched again because it may have gone during the wait.
        if (Core::GameState* now = Core::GameState::Current()) {
            now->CinematicFrame += 1;
            EventEmitter::EmitCinematicFrameChange();
        }
    } else if (frame == 5) {
        // The animator, renderer and material are optional; the prologue is requested after the
        // wait either way.
        if (Animator) Animator->SetBool("Idle", true);
        if (Renderer && AstonishedMat) Renderer->SetSharedMaterial(AstonishedMat);
        co_await Engine::WaitForSeconds(PAGE_SECONDS);
        EventEmitter::EmitStateChange(Types::State::Prologue);
    }
}

}  // namespace Cinematics
