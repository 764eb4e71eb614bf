// A machine's shared state: its progress toward the finish value, the finished flag, the seconds
// for which it still counts as worked (above zero: in use) and an occupied flag the machine itself
// never reads. Single-player and networked implementations; every peer's machine shows what it holds.
#pragma once

#include "engine/core/Component.h"

namespace Machines {

class IMachineState : public Engine::Component {
public:
    virtual float GetProgress() = 0;
    virtual void SetProgress(float value) = 0;
    virtual bool GetIsOccupied() = 0;
    virtual void SetIsOccupied(bool value) = 0;
    virtual bool GetIsFinished() = 0;
    virtual void SetIsFinished(bool value) = 0;
    virtual float GetOccupiedDelay() = 0;
    virtual void SetOccupiedDelay(float value) = 0;
};

}  // namespace Machines
