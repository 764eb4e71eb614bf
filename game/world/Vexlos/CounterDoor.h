// A door that opens once the disk of its counter has been collected: Interact then slides it from
// ClosedPosition to OpenedPosition over OPEN_TIME, and it stays open for the rest of the scene.
#pragma once

#include "engine/core/Math.h"
#include "game/core/Types/Counter.h"
#include "game/world/Vexlos/InteractBehavior.h"

namespace Vexlos {

class CounterDoor : public InteractBehavior {
public:
    static constexpr float OPEN_TIME = 1;  // seconds

    // Authored: the counter that unlocks it and its two local positions.
    Types::Counter Counter = Types::Counter::RedFloppyDisk;
    Engine::Vector3 ClosedPosition;
    Engine::Vector3 OpenedPosition;

    // Starts opening, whatever the counter.
    void Open() { _time = OPEN_TIME; }

protected:
    void OnEnable() override;

private:
    void FixedUpdate() override;

    float _time = 0;
};

}  // namespace Vexlos
