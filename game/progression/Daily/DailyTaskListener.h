// Counts the day's task from the bus while enabled: a floor left through an exit, an altered
// character evaded, an item picked from a box, a floor of a room finished. An event that matches
// the task first raises OnDailyCounterShow (the in-run screens flash the counter) and then adds one
// to the task's counter, which goes on past the task's count. Without a DailyTaskController nothing
// is counted. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Types/AlteredName.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Items.h"
#include "game/progression/Daily/DailyTasks.h"

namespace Daily {

class DailyTaskListener : public Engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleFloor(Types::CharacterName character, int floor);
    void HandleAltered(Types::AlteredName altered);
    void HandleItem(Types::Items item);
    void HandleRoom(int room);
    // Counts when the day's task is of `type` and `matches` it.
    template <typename Matches>
    void Count(DailyTasks::Type type, Matches matches);

    bool _listening = false;
};

}  // namespace Daily
