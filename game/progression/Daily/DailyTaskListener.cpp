/*
 * Feeds gameplay events into the daily task's counter. While enabled, it listens to four events,
 * and each handler passes Count the task type it serves and a test for the details. Count fetches
 * the current task and raises the counter only when both agree.
 */
#include "game/progression/Daily/DailyTaskListener.h"

#include "game/core/Core/EventEmitter.h"
#include "game/progression/Daily/DailyCountersController.h"
#include "game/progression/Daily/DailyTaskController.h"

namespace Daily {

using Core::EventEmitter;
using Task = DailyTasks::TaskParams;

void DailyTaskListener::OnEnable() {
    // Keeps a repeated enable from adding the handlers twice, which would count each event double.
    if (_listening) return;
    _listening = true;
    EventEmitter::OnTryIncCharacterFloorCounter.Add(this, &DailyTaskListener::HandleFloor);
    EventEmitter::OnTryIncAlteredEvadeCounter.Add(this, &DailyTaskListener::HandleAltered);
    EventEmitter::OnTryIncItemCollectedCounter.Add(this, &DailyTaskListener::HandleItem);
    EventEmitter::OnTryIncRoomFinishedCounter.Add(this, &DailyTaskListener::HandleRoom);
}

void DailyTaskListener::OnDisable() {
    if (!_listening) return;
    _listening = false;
    EventEmitter::OnTryIncCharacterFloorCounter.Remove(this, &DailyTaskListener::HandleFloor);
    EventEmitter::OnTryIncAlteredEvadeCounter.Remove(this, &DailyTaskListener::HandleAltered);
    EventEmitter::OnTryIncItemCollectedCounter.Remove(this, &DailyTaskListener::HandleItem);
    EventEmitter::OnTryIncRoomFinishedCounter.Remove(this, &DailyTaskListener::HandleRoom);
}

template <typename Matches>
void DailyTaskListener::Count(DailyTasks::Type type, Matches matches) {
    DailyTaskController* controller = DailyTaskController::Current();
    if (!controller) return;
    // Fetched before counting, because GetTask empties the counters on a new day; the first event
    // after midnight then counts towards the new task.
    const Task task = controller->GetTask(DailyTaskController::OFFSET);
    // The type is tested first: fields of other task types hold defaults, which could equal an
    // event's value by chance.
    if (task.Type != type || !matches(task)) return;
    // Sent before the increment, so a listener that reads the counter during this call still sees
    // the old value.
    EventEmitter::EmitDailyCounterShow();
    DailyCountersController::Inc(DailyTaskController::CounterOf(type));
}

void DailyTaskListener::HandleFloor(Types::CharacterName character, int floor) {
    Count(DailyTasks::Type::FinishFloorAsCharacterNTimes,
          [&](const Task& task) { return task.Character == character && task.Floor == floor; });
}

void DailyTaskListener::HandleAltered(Types::AlteredName altered) {
    Count(DailyTasks::Type::EvadeAlteredNTimes, [&](const Task& task) { return task.Altered == altered; });
}

void DailyTaskListener::HandleItem(Types::Items item) {
    Count(DailyTasks::Type::CollectNItems, [&](const Task& task) { return task.Item == item; });
}

void DailyTaskListener::HandleRoom(int room) {
    Count(DailyTasks::Type::FinishRoomNTimes, [&](const Task& task) { return task.Room == room; });
}

}  // namespace Daily
