// The blizzard card's cold: away from the elevator and the fire barrels the character loses a heart
// every FREZE_TIME seconds of play. The time runs on the game that plays the character: online, the
// other peers' copies of it neither spend that game's time nor reset it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/characters/Traits/IStateBehavior.h"

namespace Traits {

class FreezeBehavior : public Engine::Component {
protected:
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    bool PlayedHere();

    Engine::Ref<IStateBehavior> _state;
    bool _inElevator = false;
    bool _nearFire = false;
};

}  // namespace Traits
