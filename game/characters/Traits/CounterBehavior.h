// Counts other characters slipping on this character's banana peels.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"

namespace Traits {

class CounterBehavior : public Engine::Component {
protected:
    void OnEnable() override { Core::EventEmitter::OnBananaFall.Add(this, &CounterBehavior::HandleBananaFall); }
    void OnDisable() override { Core::EventEmitter::OnBananaFall.Remove(this, &CounterBehavior::HandleBananaFall); }

private:
    // Falls on anyone's peel arrive here, so both ids are compared: with self 7, owner 7 and
    // faller 9 counts, while owner 7 and faller 7, a slip on one's own peel, does not.
    void HandleBananaFall(int ownerId, int fallingId) {
        const int self = gameObject().GetInstanceID();
        if (ownerId == self && fallingId != self) Core::CountersController::Inc(Types::Counter::BananaSlip);
    }
};

}  // namespace Traits
