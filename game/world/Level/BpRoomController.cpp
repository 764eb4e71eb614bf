#include "game/world/Level/BpRoomController.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "game/world/Level/LevelController.h"

namespace Level {
namespace {

// Pairs the lists entry by entry; what is unpaired or listed again is reported, never kept.
template <class V>
void Pair(const std::string& owner, const char* what, const std::vector<Types::BpRoomName>& rooms,
          const std::vector<V>& values, std::map<Types::BpRoomName, V>& into) {
    if (rooms.size() != values.size()) {
        Engine::Log::Error("BpRoomController on '" + owner + "': " + std::to_string(rooms.size()) + " rooms but " +
                           std::to_string(values.size()) + " " + what + "; the unpaired entries are left out");
    }
    for (size_t i = 0; i < rooms.size() && i < values.size(); ++i) {
        if (!into.emplace(rooms[i], values[i]).second) {
            Engine::Log::Error("BpRoomController on '" + owner + "': the room " +
                               std::string(Engine::ToString(rooms[i])) + " is listed twice among the " + what +
                               "; the first entry counts");
        }
    }
}

}  // namespace

void BpRoomController::Awake() {
    // Copied when the object wakes rather than at its first frame, so a ride started in the frame
    // the scene loads already finds its room.
    Pair(name(), "controllers", BpRoomWithController, LevelControllers, _controllers);
    Pair(name(), "states", BpRoomWithState, States, _states);
}

bool BpRoomController::HasController(Types::BpRoomName room) const { return _controllers.contains(room); }

LevelController* BpRoomController::GetController(Types::BpRoomName room) const {
    const auto found = _controllers.find(room);
    if (found == _controllers.end()) {
        Engine::Log::Error("BpRoomController on '" + name() + "': the room " + std::string(Engine::ToString(room)) +
                           " has no floor controller; ask HasController first and use GetState for it");
        return nullptr;
    }
    return found->second.Get();
}

Types::State BpRoomController::GetState(Types::BpRoomName room) const {
    const auto found = _states.find(room);
    if (found == _states.end()) {
        Engine::Log::Error("BpRoomController on '" + name() + "': the room " + std::string(Engine::ToString(room)) +
                           " leads to no state");
        return Types::State::None;
    }
    return found->second;
}

}  // namespace Level
