/*
 * Averages frame durations in a ring buffer and publishes the inverse as a shared rate. Awake must
 * size the ring before Update runs, since Update writes into it and wraps by its size.
 */
#include "game/core/Metrics/FPSController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Metrics {

void FPSController::Awake() {
    if (windowSize < 1) {
        Engine::Log::Error("FPSController on '" + name() + "': windowSize " + std::to_string(windowSize) +
                           " averages no frame; using 1");
        windowSize = 1;
    }
    _frameTimes.assign(static_cast<size_t>(windowSize), 0.0f);
}

void FPSController::Update() {
    if (!Enabled) return;
    // The ring keeps the size it was made with, whatever windowSize says later.
    const int size = static_cast<int>(_frameTimes.size());
    _frameTimes[static_cast<size_t>(_frameIndex)] = Engine::Time::unscaledDeltaTime();
    _frameIndex = (_frameIndex + 1) % size;
    if (_framesCollected < size) ++_framesCollected;
    double sum = 0;
    // Writing starts at slot 0, so the first _framesCollected slots are the filled ones. The count
    // is at least 1 here, which keeps the division valid: frames of 0.01 s and 0.03 s give a mean
    // of 0.02 and an FPS of 50.
    for (int i = 0; i < _framesCollected; ++i) sum += _frameTimes[static_cast<size_t>(i)];
    const double mean = sum / _framesCollected;
    FPS = mean > 0 ? static_cast<float>(1.0 / mean) : 0.0f;
}

}  // namespace Metrics
