// The introduction of a newly unlocked character: its model on the stage, a flute and a one-second
// camera move, then the introduction screen.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Types/CharacterName.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Cinematics {

class CharacterIntroController : public Engine::Component {
public:
    static constexpr float MOVE_SECONDS = 1.0f;

    Engine::Ref<Engine::GameObject> Camera;
    Engine::Ref<Engine::Transform> CameraFrom;
    Engine::Ref<Engine::Transform> CameraTo;
    Engine::Ref<Engine::GameObject> Sphere;
    Engine::Ref<Engine::Transform> SphereFrom;
    Engine::Ref<Engine::Transform> SphereTo;
    Engine::Ref<Engine::GameObject> SpawnPoint;
    // Every character that can be introduced, each once, with the name of its model's template.
    std::vector<Types::CharacterName> Characters;
    std::vector<std::string> Templates;

    // The model made for this showing, or null (none yet, or none for the character).
    Engine::GameObject* Figure() const { return _figure.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Routine DoIntro();
    void Place(float progress);

    std::map<Types::CharacterName, std::string> _characterMap;
    Engine::Ref<Engine::GameObject> _figure;
};

}  // namespace Cinematics
