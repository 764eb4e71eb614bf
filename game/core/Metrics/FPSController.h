// The frame-rate meter: the average rate over the last frames, which the start-up logs once.
//
// Every frame while Enabled, the frame's unscaled duration goes into a ring of windowSize entries
// and FPS becomes one over the mean of the entries filled so far (0 when that mean is 0). Once
// Enabled is switched off FPS keeps its last reading. FPS and Enabled are shared by every meter of
// the process.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace Metrics {

class FPSController : public Engine::Component {
public:
    // The last reading, frames per second; 0 until a meter has measured a frame.
    static inline float FPS = 0.0f;
    // On at the start of the process; the start-up switches it off after logging FPS.
    static inline bool Enabled = true;

    // Authored: frames averaged. Values below 1 are refused (logged) and taken as 1.
    int windowSize = 100;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<float> _frameTimes;  // seconds, unscaled
    int _frameIndex = 0;
    int _framesCollected = 0;
};

}  // namespace Metrics
