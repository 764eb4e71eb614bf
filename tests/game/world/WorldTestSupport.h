// Shared by the floor and run-item tests: steps of game time at the fixed step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"

namespace Testing {

// Frames of exactly one fixed step each, so timings read in whole steps.
inline constexpr double STEP = 0.02;
inline void RunSeconds(double seconds) {
    const long frames = std::lround(seconds / STEP);
    for (long i = 0; i < frames; ++i) Engine::World::Current().RunFrame(STEP);
}

}  // namespace Testing
