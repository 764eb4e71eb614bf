// A placed banana peel: harmless for half a second, then tagged "Banana", the tag by which characters
// notice they stepped on one.
#pragma once

#include "engine/core/Component.h"

namespace RunItems {

class BananaPeel : public Engine::Component {
public:
    static constexpr float ARM_TIME = 0.5f;  // seconds of scaled time
    static constexpr const char* TAG = "Banana";

    // Object id of the character that placed it, for the slip's report.
    int OwnerId = 0;

protected:
    void OnEnable() override;
};

}  // namespace RunItems
