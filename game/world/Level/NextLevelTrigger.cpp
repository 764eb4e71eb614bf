/*
 * Leads the exit from a finished floor to the card draw. Walking in and the debug event both end
 * in StartNextLevel, but the finished check sits in Enter alone, so the debug event passes it by.
 */
#include "game/world/Level/NextLevelTrigger.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextLabel.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"

namespace Level {

void NextLevelTrigger::OnEnable() {
    ExitTrigger::OnEnable();
    Core::EventEmitter::OnDebugNextLevel.Add(this, &NextLevelTrigger::StartNextLevel);
}

void NextLevelTrigger::OnDisable() {
    ExitTrigger::OnDisable();
    Core::EventEmitter::OnDebugNextLevel.Remove(this, &NextLevelTrigger::StartNextLevel);
}

void NextLevelTrigger::Start() { Refresh(); }

void NextLevelTrigger::Refresh() {
    const bool finished = IsFloorFinished();
    Show(Display, finished);
    // On floor 3 the label reads "Go to floor 4"; until the floor is finished the text is left as
    // it was.
    if (finished) Label(Text, Engine::Format("Go to floor {0}", FloorNumber() + 1));
}

void NextLevelTrigger::Enter() {
    if (IsFloorFinished()) StartNextLevel();
}

void NextLevelTrigger::StartNextLevel() { StartRoutine(NextLevel()); }

Engine::Routine NextLevelTrigger::NextLevel() {
    // Logged before the wait, so the event carries the number of the floor being left.
    Core::IAnalytics::Current().LogIntEvent("win_next_room", "room", FloorNumber());
    Core::EventEmitter::EmitDoorClose();
    co_await Engine::WaitForSeconds(DOOR_TIME);
    CountFloor();
    Core::EventEmitter::EmitStateChange(Types::State::Cards);
}

}  // namespace Level
