// The main scene's screens under a bench: set up as on a 720 x 1280 phone, and their showings timed.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/input/Input.h"
#include "game/core/UI/SafeAreaContainer.h"
#include "game/vector/SVGRenderer/SVGElement.h"

namespace Bench {

// The screen size and the element types the screens' documents name, before the screens are built.
inline void PrepareScreens() {
    Engine::Input::SetScreenSize(720, 1280);
    UI::SafeAreaContainer::RegisterElementTypes();
    PlimbeStudios::SVGRenderer::SVGElement::RegisterElementType();
}

// Each iteration shows the scene's screen (its Show(): activated and laid out) after `before`, both
// timed, then hides it again outside the timing, so that every showing starts from a hidden screen.
template <class Scene, class Before>
void TimeShowings(benchmark::State& state, Scene& scene, Before before) {
    for (auto _ : state) {
        before();
        scene.Show();
        state.PauseTiming();
        scene.screen->SetActive(false);
        state.ResumeTiming();
    }
}

template <class Scene>
void TimeShowings(benchmark::State& state, Scene& scene) {
    TimeShowings(state, scene, [] {});
}

}  // namespace Bench
