/*
 * Gives access to one shared time state that the frame loop advances. While a fixed step runs, the
 * delta and time readings switch to their fixed counterparts, so the same component code works in
 * both kinds of step.
 */
#include "engine/core/Time.h"

namespace Engine {

Time::State& Time::Get() {
    static State state;
    return state;
}

float Time::deltaTime() { return Get().inFixedStep ? Get().fixedDeltaTime : Get().deltaTime; }
float Time::unscaledDeltaTime() { return Get().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Get().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // Steps of 0.0001 s or less are ignored and the old length stays, which bounds how many fixed
    // steps a frame can need.
    if (seconds > 0.0001f) Get().fixedDeltaTime = seconds;
}
float Time::timeScale() { return Get().timeScale; }
// A NaN fails the comparison too and becomes 0.
void Time::SetTimeScale(float scale) { Get().timeScale = scale > 0.0f ? scale : 0.0f; }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return Get().inFixedStep ? Get().fixedTime : Get().time; }
float Time::unscaledTime() { return static_cast<float>(Get().unscaledTime); }
double Time::unscaledTimeAsDouble() { return Get().unscaledTime; }
float Time::fixedTime() { return static_cast<float>(Get().fixedTime); }
int64_t Time::frameCount() { return Get().frameCount; }
bool Time::inFixedTimeStep() { return Get().inFixedStep; }
float Time::maximumDeltaTime() { return Get().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0.0f) Get().maximumDeltaTime = seconds;
}

}  // namespace Engine
