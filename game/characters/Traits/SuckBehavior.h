// Offers each interactable it touches for pulling in; the interactable decides.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Core/EventEmitter.h"

namespace Traits {

class SuckBehavior : public Engine::Component {
protected:
    void OnTriggerEnter(Engine::Collider& other) override {
        if (other.CompareTag("Interactable")) {
            Core::EventEmitter::EmitTrySuckItem(&gameObject(), other.gameObject().GetInstanceID());
        }
    }
};

}  // namespace Traits
