// Rides along inside moving container volumes by taking the volume's object as parent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Traits {

class ContainerBehavior : public Engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::Transform> _originalParent;
    bool _hadParent = false;
    bool _inContainer = false;
    void Remember();
    void Restore();
};

}  // namespace Traits
