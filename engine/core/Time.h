// Frame and simulation time as game code reads it. Seconds throughout; written only by the
// frame loop (World), read anywhere on the main thread.
#pragma once

#include <cstdint>

namespace Engine {

class Time {
public:
    // Scaled duration of this frame; inside a fixed step it reads as the fixed step length.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    // 0 freezes fixed steps and scaled waits; negative values are taken as 0.
    static void SetTimeScale(float scale);
    // Scaled seconds since start, at the beginning of this frame (fixed time inside a fixed step).
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedTime();
    static int64_t frameCount();
    static bool inFixedTimeStep();
    // The longest frame the loop simulates; slower frames are cut to it so the fixed steps
    // cannot spiral. It also caps the fixed steps of one frame at what such a frame needs at time
    // scale 1, whatever the time scale (at the default 0.02 s step, 17); scaled time beyond the
    // cap is dropped.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

private:
    friend class World;
    struct State {
        double time = 0;
        double unscaledTime = 0;
        double fixedTime = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1;
        float maximumDeltaTime = 1.0f / 3.0f;
        int64_t frameCount = 0;
        bool inFixedStep = false;
        double accumulator = 0;
    };
    static State& Get();
};

}  // namespace Engine
