// Points compared within a tolerance, saying where a point landed when it missed.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace Testing {

inline ::testing::AssertionResult Near(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-3f) {
    if (Engine::Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace Testing
