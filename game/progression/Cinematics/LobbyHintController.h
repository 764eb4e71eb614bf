// The first lobby visit of a profile: a camera flight to the elevator, a hint saying to go there, and
// a guide ribbon on the floor from the player to it. Shown once per profile, saved when it ends.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Core/BusSubscriptions.h"

namespace Engine {
class GameObject;
class Material;
class Transform;
}  // namespace Engine

namespace Cinematics {

class LobbyHintController : public Engine::Component {
public:
    static constexpr const char* HINT = "Go to the elevator to start the shift";
    static constexpr float FLIGHT_DELAY = 0.5f;
    static constexpr float FLIGHT_TIME = 2.0f;

    // Authored.
    Engine::Ref<Engine::GameObject> Camera;  // inactive outside the hint
    Engine::Ref<Engine::Transform> CameraFrom, CameraTo;
    std::shared_ptr<Engine::Material> GuideMaterial;
    std::vector<Engine::Ref<Engine::Transform>> GuidePath;  // from the player's start to the elevator

    LobbyHintController();

protected:
    void OnEnable() override;
    void OnDisable() override { _bus.Unsubscribe(); }

private:
    void HandleHint() { ++_hintCount; }
    Engine::Routine DoHint();

    Core::BusSubscriptions _bus;
    int _hintCount = 0;
    Engine::Ref<Engine::GameObject> _playerCamera;
};

}  // namespace Cinematics
