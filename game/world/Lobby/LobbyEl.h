// The lobby's inner elevator: the platform that carries the chosen character between the hub floors.
// It stands at the saved hub floor when the lobby is made and rides to each floor selected after.
//
// A floor selected while the platform moves makes it turn towards the new floor from where it is,
// never jump back to the floor it left.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Types/CharacterName.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Lobby {

class LobbyEl : public Engine::Component {
public:
    static constexpr float FLOOR_OFFSET = 3;  // metres between two hub floors
    static constexpr float MOVE_TIME = 0.5f;  // seconds from one floor to another

    // Makes the lobby character at a world pose under a parent; filled by whoever owns the lobby's
    // character spawner. Without it the platform rides empty.
    using SpawnCharacterFn = std::function<Engine::GameObject*(Types::CharacterName, Engine::Vector3,
                                                               Engine::Quaternion, Engine::Transform*)>;

    // Authored.
    Engine::Ref<Engine::GameObject> SpawnPoint;
    SpawnCharacterFn SpawnCharacter;

    // The platform's height in floors (fractional while it moves).
    float HeightInFloors() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleFloorSet();
    Engine::Routine Move(float from, int to);
    void PlaceAt(float floors);

    int _prevFloor = 0;
    Engine::RoutineHandle _move;
};

}  // namespace Lobby
