// The part of every spawned floor object through which the floor's clean-up takes it away.
#pragma once

#include "engine/core/Component.h"

namespace Level {

class ISpawnable : public Engine::Component {
public:
    virtual void Despawn() = 0;
};

}  // namespace Level
