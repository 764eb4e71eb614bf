// The guide on the ground on the visit right after the first battle-pass level is reached: once the
// first floor's lock is open it leads along a first path, and once the player has picked Suk, along
// a second one that stays while the lobby stands.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {
class GameObject;
class Material;
}  // namespace Engine

namespace Lobby {

class FloorLock;

class LobbyGuide : public Engine::Component {
public:
    // Authored.
    Engine::Ref<FloorLock> FirstFloorLock;
    std::vector<Engine::Ref<Engine::GameObject>> Path1Points;
    std::vector<Engine::Ref<Engine::GameObject>> Path2Points;
    std::shared_ptr<Engine::Material> GuideMaterial;

    // The guide drawn now, if any.
    Engine::GameObject* Shown() const { return _guide.Get(); }

protected:
    void OnEnable() override;

private:
    Engine::Routine Lead();
    void Draw(const std::vector<Engine::Ref<Engine::GameObject>>& points);

    Engine::Ref<Engine::GameObject> _guide;
};

}  // namespace Lobby
