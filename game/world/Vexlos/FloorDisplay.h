// A label that shows the run's floor number, when it starts and whenever the floor changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class TextLabel;
}

namespace Vexlos {

class FloorDisplay : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::TextLabel> TextEl;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
};

}  // namespace Vexlos
