/*
 * Registers two mirrored one-shot slides on waking, and the door events start one or the other
 * while the door is enabled.
 */
#include "game/world/Props/ElevatorDoor.h"

#include <string>

#include "engine/core/Transform.h"
#include "game/core/Core/EventEmitter.h"

namespace Props {

void ElevatorDoor::Awake() {
    // Addresses are passed, not values; they point at this door's own fields and so last as long
    // as it does.
    AddSlide(Actions::Open, &ClosePos, &OpenPos);
    AddSlide(Actions::Close, &OpenPos, &ClosePos);
}

// The step callback blends between the ends, the finish callback sets the exact target, and the
// last one puts the door at its starting end, wherever it stood before.
void ElevatorDoor::AddSlide(Actions id, const Engine::Vector3* from, const Engine::Vector3* to) {
    // The positions are read when the slide runs, so they may be set after the door is made.
    AddTimerAction(
        std::string(Engine::ToString(id)),
        [this, from, to](float t) { transform().SetLocalPosition(Engine::Vector3::Lerp(*from, *to, t)); },
        [this, to] { transform().SetLocalPosition(*to); }, TIME, false,
        [this, from] { transform().SetLocalPosition(*from); });
}

void ElevatorDoor::OnEnable() {
    Core::EventEmitter::OnDoorOpen.Add(this, &ElevatorDoor::HandleDoorOpen);
    Core::EventEmitter::OnDoorClose.Add(this, &ElevatorDoor::HandleDoorClose);
}

void ElevatorDoor::OnDisable() {
    Core::EventEmitter::OnDoorOpen.Remove(this, &ElevatorDoor::HandleDoorOpen);
    Core::EventEmitter::OnDoorClose.Remove(this, &ElevatorDoor::HandleDoorClose);
}

void ElevatorDoor::HandleDoorOpen() { ExecuteAction(std::string(Engine::ToString(Actions::Open))); }

void ElevatorDoor::HandleDoorClose() { ExecuteAction(std::string(Engine::ToString(Actions::Close))); }

}  // namespace Props
