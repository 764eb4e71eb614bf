// The blizzard card's cold: away from the elevator and the fire barrels the character loses a heart
// every FREZE_TIME seconds of play.
#pragma once

#include "engine/core/Component.h"

namespace Traits {

class FreezeBehavior : public Engine::Component {
protected:
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    bool _inElevator = false;
    bool _nearFire = false;
};

}  // namespace Traits
