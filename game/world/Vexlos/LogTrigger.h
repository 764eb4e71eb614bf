// A volume that logs its analytics event the first time in the process the player walks in.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Vexlos {

class LogTrigger : public Engine::Component {
public:
    // Authored: the analytics event's name.
    std::string Event;

    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Vexlos
