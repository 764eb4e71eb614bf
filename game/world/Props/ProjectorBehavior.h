// Switches a projector (a blob shadow, say) after the graphics setting: each time this is
// enabled, the projector is enabled exactly when GameState::IsPrettyGraphics.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Projector;
}

namespace Props {

class ProjectorBehavior : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::Projector> Projector;

protected:
    void OnEnable() override;
};

}  // namespace Props
