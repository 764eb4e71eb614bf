// Lists the character in the elevator-characters registry while it stands inside the elevator.
#pragma once

#include "engine/core/Component.h"

namespace Traits {

class ElevatorBehavior : public Engine::Component {
protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    // A character switched off or destroyed inside reports no exit: take out what it put in.
    void OnDisable() override;

private:
    int _listed = 0;
};

}  // namespace Traits
