// Two numeric helpers: a remainder that never goes negative, and an unclamped range remap.
#pragma once

#include <cstdint>

namespace Common {

class MyMath {
public:
    // ((a mod b) + b) mod b with truncating mod: 0..b-1 for b > 0. b = 0 gives a; b = -1 gives 0.
    // Worked in 64 bits: the sum overflows an int near the limits, and INT_MIN % -1 traps; the result
    // is smaller than |b| and fits again.
    static int Mod(int a, int b) {
        if (b == 0) return a;
        const std::int64_t wideB = b;
        return static_cast<int>((a % wideB + wideB) % wideB);
    }
    // Maps value from [fromMin, fromMax] onto [toMin, toMax], outside values too.
    static float Remap(float value, float fromMin, float fromMax, float toMin, float toMax) {
        return (value - fromMin) * (toMax - toMin) / (fromMax - fromMin) + toMin;
    }
};

}  // namespace Common
