// A room TV's state in single-player play: two plain values.
#pragma once

#include "game/world/Interactable/ITVState.h"

namespace Interactable {

class SpTVState : public ITVState {
public:
    bool GetHasBeenEnabled() override { return HasBeenEnabled; }
    void SetHasBeenEnabled(bool value) override { HasBeenEnabled = value; }
    float GetEnableTime() override { return EnableTime; }
    void SetEnableTime(float value) override { EnableTime = value; }

    bool HasBeenEnabled = false;
    float EnableTime = 0;  // seconds
};

}  // namespace Interactable
