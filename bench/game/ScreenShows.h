// A screen's showings timed one after another: each iteration shows the scene's screen (its
// Show(): activated and laid out) after `before`, both timed, then hides it again outside the
// timing, so that every showing starts from a hidden screen.
#pragma once

#include <benchmark/benchmark.h>

namespace Bench {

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
