// Switches a list of scene objects on one per frame, through the job queue, each time it is
// enabled.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Common {

class SequentialEnable : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> Objects;

protected:
    void OnEnable() override;
};

}  // namespace Common
