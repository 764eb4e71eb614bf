// A paper trail that follows a foot: every fixed step it stands at Foot's position, turned as
// Rollie is and half a turn about Rollie's z axis. A missing object skips the step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
}

namespace Vexlos {

class PaperTrail : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::GameObject> Rollie;
    Engine::Ref<Engine::GameObject> Foot;

private:
    void FixedUpdate() override;
};

}  // namespace Vexlos
