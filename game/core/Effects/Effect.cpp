/*
 * Plays a sprite sheet by writing _Frame from a counting coroutine, then hides the renderer and
 * releases the effect to the current pool.
 */
#include "game/core/Effects/Effect.h"

#include "engine/render/Material.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Effects/EffectsPool.h"

namespace Effects {

void Effect::Run() { StartRoutine(Play()); }

Engine::Routine Effect::Play() {
    if (!Renderer) co_return;
    // material() is this object's own copy, so effects of one kind step their frames apart.
    auto material = Renderer->material();
    // Reset before the renderer is enabled, or a reused effect could show its previous run's last
    // frame.
    if (material) material->SetInt("_Frame", 0);
    Renderer->SetEnabled(true);
    const int frames = Frames;
    Engine::Ref<Effect> self(this);
    // With Frames at 8, c = 8 selects frame 0 and c = 0 selects frame 8.
    std::function<void(int)> step = [self, frames](int c) {
        if (!self || !self->Renderer) return;
        if (auto m = self->Renderer->material()) m->SetInt("_Frame", frames - c);
    };
    std::function<void()> done = [self] {
        if (!self) return;
        if (self->Renderer) self->Renderer->SetEnabled(false);
        if (EffectsPool* pool = EffectsPool::Current()) pool->Release(self.Get());
    };
    Engine::Routine count = Common::Coroutines::CounterAction(std::move(step), std::move(done), frames, FRAME_TIME);
    co_await count;
}

}  // namespace Effects
