#include "app/FrameTiming.h"

namespace App {

double FrameTiming::BeginFrame(Clock::time_point now) {
    std::optional<Clock::time_point> previous = _frameStart;
    // The rest is measured from here whatever the step, so a fixed step still rests.
    _frameStart = now;
    if (_fixedDelta) return *_fixedDelta;
    if (!_measured || !previous) return DEFAULT_DELTA;
    double seconds = std::chrono::duration<double>(now - *previous).count();
    return seconds > 0 ? seconds : DEFAULT_DELTA;
}

FrameTiming::Clock::duration FrameTiming::RestAfterFrame(Clock::time_point now) const {
    if (!_frameStart) return Clock::duration::zero();
    Clock::duration spent = now - *_frameStart;
    return spent < TARGET_FRAME ? TARGET_FRAME - spent : Clock::duration::zero();
}

}  // namespace App
