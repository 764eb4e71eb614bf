// A machine's state in single-player play: four plain values.
#pragma once

#include "game/world/Machines/IMachineState.h"

namespace Machines {

// Keeps the values in the component itself: each setter stores its argument unchanged, with no
// clamping, and the matching getter returns it at once.
class SpMachineState : public IMachineState {
public:
    float GetProgress() override { return _progress; }
    void SetProgress(float value) override { _progress = value; }
    bool GetIsOccupied() override { return _isOccupied; }
    void SetIsOccupied(bool value) override { _isOccupied = value; }
    bool GetIsFinished() override { return _isFinished; }
    void SetIsFinished(bool value) override { _isFinished = value; }
    float GetOccupiedDelay() override { return _occupiedDelay; }
    void SetOccupiedDelay(float value) override { _occupiedDelay = value; }

private:
    float _progress = 0;
    bool _isOccupied = false;
    bool _isFinished = false;
    // Zero means not in use, so a new machine accepts its first start; the countdown may take it
    // below zero.
    float _occupiedDelay = 0;
};

}  // namespace Machines
