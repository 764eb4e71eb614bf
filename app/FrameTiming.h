// How long each frame of a run advances the game, and how long a windowed run rests after showing
// a frame so that it keeps near 60 frames a second where vsync does not pace it. Times are handed
// in, so the rules are tested without a clock.
#pragma once

#include <chrono>
#include <optional>

namespace App {

class FrameTiming {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double DEFAULT_DELTA = 1.0 / 60.0;
    static constexpr Clock::duration TARGET_FRAME = std::chrono::microseconds(16'667);

    // `fixedDelta`: every frame advances by it. Otherwise a `measured` run (one with a window)
    // advances by the time that passed since the last frame began, and any other by DEFAULT_DELTA.
    FrameTiming(std::optional<double> fixedDelta, bool measured) : _fixedDelta(fixedDelta), _measured(measured) {}

    // Called as a frame begins; the seconds the frame advances the game.
    double BeginFrame(Clock::time_point now);
    // Called once the frame is shown: what is left of TARGET_FRAME since it began, or zero.
    Clock::duration RestAfterFrame(Clock::time_point now) const;

private:
    std::optional<double> _fixedDelta;
    bool _measured = false;
    std::optional<Clock::time_point> _frameStart;
};

}  // namespace App
