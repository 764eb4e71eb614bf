// Builds one friendly figure at its spot of a scene part: a random one of the figures whose character
// fits the player's progress and choice. Once the player has spoken to any figure, no controller
// builds another until the game starts again.
//
// The authored lists pair each encounter with its figure template; an encounter listed twice is
// refused (logged, its second pairing dropped) as the controller wakes. The controller builds its
// figure once: enabling it again keeps the figure it has.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/core/Types/Encounter.h"

namespace Engine {
class GameObject;
}

namespace Encounters {

class EncounterController : public Engine::Component {
public:
    // Authored; Encounters and Templates are parallel.
    std::vector<Types::Encounter> Encounters;
    std::vector<std::string> Templates;
    Engine::Ref<Engine::GameObject> SpawnPoint;

    // Whether a figure of `encounter` may be met with the player's current character and unlocks.
    static bool Condition(Types::Encounter encounter);

    // Builds the figure if none is built and no figure has been spoken to since the start.
    void SetEncounter();

    // The figure built, if any, and which one it is.
    Engine::GameObject* Figure() const { return _figure.Get(); }
    std::optional<Types::Encounter> FigureEncounter() const { return _figureEncounter; }
    const std::vector<std::pair<Types::Encounter, std::string>>& EncounterMap() const { return _encounterMap; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // In list order, as the figures are drawn from it.
    std::vector<std::pair<Types::Encounter, std::string>> _encounterMap;
    Engine::Random _random;
    Engine::Ref<Engine::GameObject> _figure;
    std::optional<Types::Encounter> _figureEncounter;
};

}  // namespace Encounters
