// The rooms-pass scene's presenter: on its turntable, the model of the room the strip focuses.
// When enabled it fills its map from the authored lists paired by index, shows the focused row and
// listens to OnBpRooomIndexSet; each raise shows the row focused then. A room of a level just
// reached (PrevExp's level below the current one, the row at the current level) comes with its
// effects on and the flute; any other with the effects off. The turntable turns slowly all the
// while.
//
// A room whose model is missing from the lists shows nothing and is logged. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Types/BpRoomName.h"

namespace Engine {
class GameObject;
}

namespace Battlepass {

class BpRoomRenderer : public Engine::Component {
public:
    static constexpr float TURN_DEGREES_PER_SECOND = 15.0f;

    // Authored: the model template of each room, paired by index.
    std::vector<Types::BpRoomName> Names;
    std::vector<std::string> Templates;

    Engine::Ref<Engine::GameObject> SpawnPoint;
    Engine::Ref<Engine::GameObject> SpawnContainer;
    Engine::Ref<Engine::GameObject> Effects;

    void Render();
    // The model shown now (null before the first render, or for a room without a model).
    Engine::GameObject* Shown() const { return _shown.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    std::map<Types::BpRoomName, std::string> _rooms;
    bool _filled = false;
    Engine::Ref<Engine::GameObject> _shown;
};

}  // namespace Battlepass
