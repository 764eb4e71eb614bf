// The task of the day: drawn from the UTC day number alone with a seeded generator, so every
// device has the same task without asking a server, and it changes at 00:00 UTC. Reading the task
// moves the profile on to it: the first read of a new day's task wipes the stored progress and the
// claim. The scene's one instance is Current; it keeps the tasks it drew.
//
// One thing depends on the player: a task to finish a floor as a character names a character the
// player owns, the owned candidate with the smallest draw (the same character on every device
// where the same ones are owned), so the task can always be done. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/Component.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Types/DailyCounter.h"
#include "game/progression/Daily/DailyTasks.h"

namespace Daily {

class DailyTaskController : public Engine::Component, public Common::SceneSingleton<DailyTaskController> {
public:
    static constexpr int SEED = 23092024;
    // Seconds added to the clock; every caller passes it.
    static constexpr int OFFSET = 0;
    static constexpr int DAY = 86400;  // seconds

    // The UTC day number of now + `offset` seconds, plus SEED.
    static int GetSeed(int offset);
    // The task of the day; when it is not the one the profile's progress belongs to, the profile
    // is moved on to it (its id stored, its counters emptied, its claim cleared).
    DailyTasks::TaskParams GetTask(int offset);
    // Claimed, or the counter of the task's type at its count or above.
    static bool IsCurrentTaskCompleted(const DailyTasks::TaskParams& task);
    // Seconds to the next UTC midnight: 86400 at midnight exactly, 1 a second before it.
    static int GetRemainingSeconds();
    // The counter that counts tasks of `type`.
    static DailyCounter CounterOf(DailyTasks::Type type);

    // The task the generator seeded with `seed` draws (or the one drawn before under the same id).
    DailyTasks::TaskParams GetParams(int seed);

protected:
    void Awake() override;

private:
    std::map<int, DailyTasks::TaskParams> _cache;
};

}  // namespace Daily
