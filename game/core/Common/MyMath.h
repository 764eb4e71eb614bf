// Two numeric helpers: a remainder that never goes negative, and an unclamped range remap.
#pragma once

namespace Common {

class MyMath {
public:
    // ((a mod b) + b) mod b with truncating mod: 0..b-1 for b > 0. b = 0 gives a; b = -1 gives 0.
    static int Mod(int a, int b) {
        if (b == 0) return a;
        if (b == -1) return 0;  // also keeps INT_MIN % -1 from trapping
        return ((a % b) + b) % b;
    }
    // Maps value from [fromMin, fromMax] onto [toMin, toMax], outside values too.
    static float Remap(float value, float fromMin, float fromMax, float toMin, float toMax) {
        return (value - fromMin) * (toMax - toMin) / (fromMax - fromMin) + toMin;
    }
};

}  // namespace Common
