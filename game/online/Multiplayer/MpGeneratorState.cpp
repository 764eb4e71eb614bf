/*
 * Shares the floor map as a fixed-length integer array and passes the generator's reads and writes
 * to it through an adapter that ignores writes when it has no state.
 */
#include "game/online/Multiplayer/MpGeneratorState.h"

#include <algorithm>

namespace Multiplayer {

MpGeneratorState::MpGeneratorState() {
    _map = DeclareProperty("Map", Engine::Wire::IntArray(MAP_CELLS, 0));
    _generationDone = DeclareProperty("GenerationDone", false);
}

bool MpGeneratorState::SetMap(const std::vector<int>& value) {
    if (!HasStateAuthority()) return false;
    // Works on a copy of the current map so that entries beyond the given list survive, then
    // stores the whole array with one Set.
    Engine::Wire::IntArray map = GetIntArray(_map);
    map.resize(MAP_CELLS, 0);
    // A list of 100 replaces entries 0 to 99 and leaves 100 to 440; of a list of 500, only the
    // first 441 are used.
    std::copy_n(value.begin(), std::min(value.size(), MAP_CELLS), map.begin());
    return Set(_map, std::move(map));
}

bool MpGeneratorState::ClearMap() { return HasStateAuthority() && Set(_map, Engine::Wire::IntArray(MAP_CELLS, 0)); }

std::vector<int> MpGeneratorStateBehavior::GetMap() {
    if (!State || !State->HasSpawned()) return {};
    const Engine::Wire::IntArray& map = State->Map();
    // The caller gets its own copy, so editing it changes nothing shared until SetMap is called.
    return std::vector<int>(map.begin(), map.end());
}

void MpGeneratorStateBehavior::SetMap(const std::vector<int>& value) {
    if (State) State->SetMap(value);
}

void MpGeneratorStateBehavior::ClearMap() {
    if (State) State->ClearMap();
}

void MpGeneratorStateBehavior::ResetMap() { ClearMap(); }

bool MpGeneratorStateBehavior::GetGenerationDone() { return State && State->GetGenerationDone(); }

void MpGeneratorStateBehavior::SetGenerationDone(bool value) {
    if (State) State->SetGenerationDone(value);
}

bool MpGeneratorStateBehavior::GetPlacementDone() { return State && State->HasSpawned() && State->PlacementDone; }

void MpGeneratorStateBehavior::SetPlacementDone(bool value) {
    if (State) State->PlacementDone = value;
}

}  // namespace Multiplayer
