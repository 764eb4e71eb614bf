// The companion picker scene's presenter: the 3D figure of the companion the picker focuses,
// standing at SpawnPoint. When enabled it shows the focused companion and listens to
// OnRabubaMenuRender; each raise shows the one focused then. None shows nothing; a companion
// missing from the authored lists shows nothing and is logged. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Types/Rabuba.h"

namespace Engine {
class GameObject;
}

namespace Rabuba {

class RabubaMenuRenderer : public Engine::Component {
public:
    // Authored: the figures' templates, paired by index with their companions.
    std::vector<Types::Rabuba> Names;
    std::vector<std::string> Templates;
    Engine::Ref<Engine::GameObject> SpawnPoint;

    void Render();
    // The figure shown now, or null.
    Engine::GameObject* Shown() const { return _shown.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::map<Types::Rabuba, std::string> _templates;
    Engine::Ref<Engine::GameObject> _shown;
};

}  // namespace Rabuba
