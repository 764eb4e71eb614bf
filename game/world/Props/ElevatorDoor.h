// An elevator door that slides open when a floor is ready (OnDoorOpen) and shut when the player
// leaves for the next one (OnDoorClose), in TIME seconds between two local positions.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "game/core/Common/TimerBehaviour.h"

namespace Props {

class ElevatorDoor : public Common::TimerBehaviour {
public:
    // Timer ids.
    ENGINE_NAMED_NESTED_ENUM(Actions, Open, Close);

    static constexpr float TIME = 1;  // seconds

    // Authored.
    Engine::Vector3 OpenPos;
    Engine::Vector3 ClosePos;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleDoorOpen();
    void HandleDoorClose();
    // A timer that starts the door at `from` and ends it at `to`.
    void AddSlide(Actions id, const Engine::Vector3* from, const Engine::Vector3* to);
};

}  // namespace Props
