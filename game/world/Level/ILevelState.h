// The state of one floor behind the controller: which generator built it, how far its start has come,
// its machine counts and the re-entry timeout. The single-player state holds it in memory; the networked
// one shares it between the peers and answers whether this peer may write it.
#pragma once

#include "engine/core/Component.h"

namespace Level {

class ILevelState : public Engine::Component {
public:
    // Back to a floor that was never started: generator 0, every flag false, both machine counts 0.
    // The timeout is left as it is.
    virtual void StateReset() = 0;
    // Whether this peer builds and fills the floor (always so alone).
    virtual bool HasAccess() = 0;
    // Index of the floor's generator in the controller's Generators.
    virtual int GetLevelGenerator() = 0;
    virtual void SetLevelGenerator(int value) = 0;
    virtual bool GetHasLevel() = 0;
    virtual void SetHasLevel(bool value) = 0;
    virtual bool GetHasMachines() = 0;
    virtual void SetHasMachines(bool value) = 0;
    virtual int GetFinishedMachinesCount() = 0;
    virtual void SetFinishedMachinesCount(int value) = 0;
    virtual int GetTotalMachinesCount() = 0;
    virtual void SetTotalMachinesCount(int value) = 0;
    virtual bool GetHasAltereds() = 0;
    virtual void SetHasAltereds(bool value) = 0;
    virtual bool IsInit() = 0;
    virtual void SetIsInit(bool value) = 0;
    // Seconds during which a second start is ignored; counted down on the simulation tick.
    virtual float GetTimeout() = 0;
    virtual void SetTimeout(float value) = 0;
};

}  // namespace Level
