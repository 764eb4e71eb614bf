// A carousel turning about its own vertical axis by a fixed angle on every simulation tick.
#pragma once

#include "game/core/Common/IRunnerBehavior.h"

namespace Props {

class Carousel : public Common::IRunnerBehavior {
public:
    // Authored: degrees per tick, whatever the tick's length.
    float D = 0;

    void RunnerUpdate(float deltaTime) override;
};

}  // namespace Props
