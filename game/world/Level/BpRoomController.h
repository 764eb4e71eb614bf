// Where each battle-pass room leads: to a floor controller of its own, or to a game state.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Types/BpRoomName.h"
#include "game/core/Types/State.h"

namespace Level {

class LevelController;

class BpRoomController : public Engine::Component {
public:
    // Authored, as two pairs of parallel lists: the rooms with a floor controller and those
    // controllers, the rooms with a state and those states. A room listed twice keeps its first entry.
    std::vector<Types::BpRoomName> BpRoomWithController;
    std::vector<Engine::Ref<LevelController>> LevelControllers;
    std::vector<Types::BpRoomName> BpRoomWithState;
    std::vector<Types::State> States;

    bool HasController(Types::BpRoomName room) const;
    // For a room HasController answers true for; any other room is logged as an error and gives null.
    LevelController* GetController(Types::BpRoomName room) const;
    // For a room with a state; any other room is logged as an error and gives State::None.
    Types::State GetState(Types::BpRoomName room) const;

protected:
    void Awake() override;

private:
    std::map<Types::BpRoomName, Engine::Ref<LevelController>> _controllers;
    std::map<Types::BpRoomName, Types::State> _states;
};

}  // namespace Level
