/*
 * Declares the floor's shared properties, mirrors the machine counts into GameState and adapts the
 * whole to ILevelState. A count written through the adapter goes to the networked property, whose
 * change callback then copies it to GameState and raises the count event on the peer where it
 * runs. The adapter works without a State: getters answer 0 or false and setters do nothing.
 */
#include "game/online/Multiplayer/MpLevelState.h"

#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Multiplayer/MpStateCalls.h"

namespace Multiplayer {

MpLevelState::MpLevelState() {
    _levelGenerator = DeclareProperty("LevelGenerator", int32_t{0});
    _hasLevel = DeclareProperty("HasLevel", false);
    _hasMachines = DeclareProperty("HasMachines", false);
    _hasAltereds = DeclareProperty("HasAltereds", false);
    // Only the two counts carry a change callback; the other values are read through their getters
    // when needed.
    _finishedMachinesCount = DeclareProperty("FinishedMachinesCount", int32_t{0}, [this] { RenderFinishedMachines(); });
    _totalMachinesCount = DeclareProperty("TotalMachinesCount", int32_t{0}, [this] { RenderTotalMachinesCount(); });
    _isInit = DeclareProperty("IsInit", false);
}

void MpLevelState::Spawned() {
    // Run by hand so that GameState holds the counts from the spawn on, even if neither changes
    // afterwards.
    RenderFinishedMachines();
    RenderTotalMachinesCount();
}

void MpLevelState::RenderFinishedMachines() {
    Core::GameState* game = Core::GameState::Current();
    const int finished = GetInt(_finishedMachinesCount);
    if (game) game->FinishedMachines = finished;
    Core::EventEmitter::EmitMachineCountSet();
    // Every peer mirrors the count above; from here on only the authority continues, so the
    // session property has a single writer.
    if (!HasStateAuthority()) return;
    SessionRunner* runner = RunnerOf(*this);
    if (!runner || !runner->IsRunning()) return;
    // The whole set is fetched, one key changed and the set handed back, so the other session
    // properties keep their values.
    Engine::Wire::CustomProperties properties = runner->Runner().SessionProperties();
    // GameState is read again after the event, so a change made by a listener counts; without a
    // GameState the property's value serves. A count of 0 gives true, 1 or more gives false.
    properties[IS_OPEN] = (game ? game->FinishedMachines : finished) == 0;
    runner->Runner().SetSessionProperties(properties);
}

void MpLevelState::RenderTotalMachinesCount() {
    if (Core::GameState* game = Core::GameState::Current()) game->TotalMachines = GetInt(_totalMachinesCount);
    Core::EventEmitter::EmitMachineCountSet();
}

// --- MpLevelStateBehavior ---

void MpLevelStateBehavior::StateReset() {
    if (!HasAccess()) return;
    State->SetLevelGenerator(0);
    State->SetHasLevel(false);
    State->SetHasMachines(false);
    State->SetHasAltereds(false);
    State->SetIsInit(false);
    // These zeros bypass the networked counts, so no count callback runs from here. After a floor
    // with 3 finished machines GameState says 0 while GetFinishedMachinesCount still answers 3,
    // until the count is set again.
    if (Core::GameState* game = Core::GameState::Current()) {
        game->TotalMachines = 0;
        game->FinishedMachines = 0;
    }
}

bool MpLevelStateBehavior::HasAccess() { return State && State->HasSpawned() && State->HasStateAuthority(); }

int MpLevelStateBehavior::GetLevelGenerator() { return State ? State->GetLevelGenerator() : 0; }
void MpLevelStateBehavior::SetLevelGenerator(int value) {
    if (State) State->SetLevelGenerator(value);
}

bool MpLevelStateBehavior::GetHasLevel() { return State && State->GetHasLevel(); }
void MpLevelStateBehavior::SetHasLevel(bool value) {
    if (State) State->SetHasLevel(value);
}

bool MpLevelStateBehavior::GetHasMachines() { return State && State->GetHasMachines(); }
void MpLevelStateBehavior::SetHasMachines(bool value) {
    if (State) State->SetHasMachines(value);
}

int MpLevelStateBehavior::GetFinishedMachinesCount() { return State ? State->GetFinishedMachinesCount() : 0; }
void MpLevelStateBehavior::SetFinishedMachinesCount(int value) {
    // GameState is touched only after the networked write is accepted, so a peer without authority
    // cannot drift from the shared count. Writing it here too means it is right when this returns,
    // whether or not the change callback has run.
    if (!State || !State->SetFinishedMachinesCount(value)) return;
    if (Core::GameState* game = Core::GameState::Current()) game->FinishedMachines = value;
}

int MpLevelStateBehavior::GetTotalMachinesCount() { return State ? State->GetTotalMachinesCount() : 0; }
void MpLevelStateBehavior::SetTotalMachinesCount(int value) {
    if (!State || !State->SetTotalMachinesCount(value)) return;
    if (Core::GameState* game = Core::GameState::Current()) game->TotalMachines = value;
}

bool MpLevelStateBehavior::GetHasAltereds() { return State && State->GetHasAltereds(); }
void MpLevelStateBehavior::SetHasAltereds(bool value) {
    if (State) State->SetHasAltereds(value);
}

bool MpLevelStateBehavior::IsInit() { return State && State->GetIsInit(); }
void MpLevelStateBehavior::SetIsInit(bool value) {
    if (State) State->SetIsInit(value);
}

float MpLevelStateBehavior::GetTimeout() { return State ? State->Timeout : 0; }
// Needs no authority, unlike the setters above: the field is local, and a peer following to a new
// floor clears its own with 0.
void MpLevelStateBehavior::SetTimeout(float value) {
    if (State) State->Timeout = value;
}

}  // namespace Multiplayer
