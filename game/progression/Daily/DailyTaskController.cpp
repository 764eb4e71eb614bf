/*
 * Turns the day number into a seed, the seed into a task, and compares that task with the one the
 * profile's progress belongs to. GetTask is the entry point that may change the profile; GetParams
 * draws or finds the task and touches only the cache. The completion test and the countdown read
 * state without moving the profile on.
 */
#include "game/progression/Daily/DailyTaskController.h"

#include <algorithm>
#include <limits>

#include "engine/core/Random.h"
#include "game/core/Common/Helper.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Daily/DailyCountersController.h"

namespace Daily {

namespace {

using Task = DailyTasks::TaskParams;

// One draw per candidate, in list order, so the draws after a pick do not depend on who may
// compete; the smallest draw among those that may wins, the earlier one on a tie.
template <typename List, typename Allowed>
auto Pick(Engine::Random& random, const List& candidates, Allowed allowed) {
    // The list must not be empty. Its first entry is the result when no candidate is allowed.
    auto chosen = candidates.front();
    int smallest = std::numeric_limits<int>::max();
    bool any = false;
    for (auto candidate : candidates) {
        const int draw = random.Next();
        if (!allowed(candidate)) continue;
        if (!any || draw < smallest) {
            chosen = candidate;
            smallest = draw;
            any = true;
        }
    }
    return chosen;
}

// The characters a task may ask for: those the player owns, or all of them without a profile or
// when none of them is owned.
bool MayAskFor(Types::CharacterName character) {
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return true;
    const auto owned = [game](Types::CharacterName c) { return Common::Helper::IsCharacterUnlocked(*game, c); };
    return owned(character) || std::none_of(DailyTasks::Characters.begin(), DailyTasks::Characters.end(), owned);
}

}  // namespace

void DailyTaskController::Awake() { BecomeCurrent(); }

int DailyTaskController::GetSeed(int offset) {
    const std::int64_t now = Common::Timestamp::Get() + offset;
    // Floor division: a clock before 1970 still gives whole days.
    const std::int64_t day = now >= 0 ? now / DAY : (now - DAY + 1) / DAY;
    return static_cast<int>(day + SEED);
}

Task DailyTaskController::GetParams(int seed) {
    Engine::Random random(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
    Task task;
    task.Id = random.Next();
    // The id is the first draw, so it is known before the rest and does not depend on the player.
    // A cached task keeps the character picked when it was first drawn, even if the player unlocks
    // another later.
    if (const auto cached = _cache.find(task.Id); cached != _cache.end()) return cached->second;
    task.Type = static_cast<DailyTasks::Type>(random.Next(DailyTasks::TYPES_COUNT));
    // Each case draws just the fields its type uses; the others keep their defaults. The order of
    // draws is part of the result: adding or swapping one changes the tasks that existing seeds
    // give.
    switch (task.Type) {
        case DailyTasks::Type::FinishFloorAsCharacterNTimes:
            task.Character = Pick(random, DailyTasks::Characters, MayAskFor);
            task.Floor = DailyTasks::FLOOR_FROM + random.Next(DailyTasks::FLOOR_TO - DailyTasks::FLOOR_FROM);
            task.Count = DailyTasks::FINISH_FLOOR_COUNT_FROM +
                         random.Next(DailyTasks::FINISH_FLOOR_COUNT_TO - DailyTasks::FINISH_FLOOR_COUNT_FROM);
            break;
        case DailyTasks::Type::EvadeAlteredNTimes:
            task.Altered = Pick(random, DailyTasks::Altereds, [](auto) { return true; });
            task.Count = DailyTasks::EVADE_ALTERED_COUNT_FROM +
                         random.Next(DailyTasks::EVADE_ALTERED_COUNT_TO - DailyTasks::EVADE_ALTERED_COUNT_FROM);
            break;
        case DailyTasks::Type::CollectNItems:
            task.Item = Pick(random, DailyTasks::Items, [](auto) { return true; });
            task.Count = DailyTasks::COLLECT_ITEM_COUNT_FROM +
                         random.Next(DailyTasks::COLLECT_ITEM_COUNT_TO - DailyTasks::COLLECT_ITEM_COUNT_FROM);
            break;
        case DailyTasks::Type::FinishRoomNTimes:
            task.Room = random.Next(DailyTasks::ROOMS_COUNT);
            task.Count = DailyTasks::FINISH_ROOM_COUNT_FROM +
                         random.Next(DailyTasks::FINISH_ROOM_COUNT_TO - DailyTasks::FINISH_ROOM_COUNT_FROM);
            break;
    }
    task.Stars = DailyTasks::STARS_FROM + random.Next(DailyTasks::STARS_TO - DailyTasks::STARS_FROM);
    _cache.emplace(task.Id, task);
    return task;
}

Task DailyTaskController::GetTask(int offset) {
    const Task task = GetParams(GetSeed(offset));
    Core::GameState* game = Core::GameState::Current();
    // Unlocking a character does not change the id, so it cannot wipe the day's progress.
    if (game && task.Id != game->DailyTaskId()) {
        game->SetDailyTaskId(task.Id);
        game->SetDailyCounters({});
        game->SetIsDailyTaskCompleted(false);
    }
    return task;
}

// The cast needs DailyCounter to list its values in the same order as DailyTasks::Type.
DailyCounter DailyTaskController::CounterOf(DailyTasks::Type type) { return static_cast<DailyCounter>(type); }

// Judges by the profile as it stands, so the task should come from GetTask first; otherwise an
// earlier day's claim would count for the new task.
bool DailyTaskController::IsCurrentTaskCompleted(const Task& task) {
    const Core::GameState* game = Core::GameState::Current();
    if (game && game->IsDailyTaskCompleted()) return true;
    const int type = static_cast<int>(task.Type);
    if (type < 0 || type >= DailyTasks::TYPES_COUNT) return false;
    return DailyCountersController::Get(CounterOf(task.Type)) >= task.Count;
}

int DailyTaskController::GetRemainingSeconds() {
    const std::int64_t now = Common::Timestamp::Get() + OFFSET;
    // The remainder takes the sign of `now`, so a day is added and the remainder taken again: -1
    // becomes 86399, which leaves 1 second.
    const std::int64_t intoDay = ((now % DAY) + DAY) % DAY;
    return static_cast<int>(DAY - intoDay);
}

}  // namespace Daily
