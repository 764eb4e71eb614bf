// The networked state of the online floor generator and its adapter, which the generator holds as its
// IGeneratorState: the floor's 441-cell map, shared so that every peer builds the same rooms, and the
// generation flag. The floor's authority writes them; the map always holds its 441 entries once spawned
// (a clear zeroes it), and reads as an empty list before. A peer building from the shared map checks
// it first (Generator::Construct), so a garbled map from another peer never reaches the room builder.
#pragma once

#include <vector>

#include "game/online/Multiplayer/NetworkBehaviour.h"
#include "game/world/Level/IGeneratorState.h"

namespace Multiplayer {

class MpGeneratorState : public NetworkBehaviour {
public:
    static constexpr size_t MAP_CELLS = 441;

    MpGeneratorState();

    // Local field: this peer has placed the floor's objects.
    bool PlacementDone = false;

    // Whether the map can be read: once spawned, as it then always holds its 441 entries.
    bool MapInit() const { return HasSpawned(); }
    const Engine::Wire::IntArray& Map() const { return GetIntArray(_map); }
    bool GetGenerationDone() const { return HasSpawned() && GetBool(_generationDone); }

    // Authority only: entries i below the length of `value` (at most 441) take its entries, the later
    // ones keep theirs.
    bool SetMap(const std::vector<int>& value);
    // Authority only: every entry 0.
    bool ClearMap();
    bool SetGenerationDone(bool value) { return HasStateAuthority() && Set(_generationDone, value); }

private:
    Property _map;
    Property _generationDone;
};

class MpGeneratorStateBehavior : public Level::IGeneratorState {
public:
    // Authored: the generator's networked state.
    MpGeneratorState* State = nullptr;

    std::vector<int> GetMap() override;
    void SetMap(const std::vector<int>& value) override;
    void ClearMap() override;
    // The same as ClearMap: the networked map keeps its 441 entries.
    void ResetMap() override;
    bool GetGenerationDone() override;
    void SetGenerationDone(bool value) override;
    // True only once spawned and placed; the setter writes this peer's own field, with or without authority.
    bool GetPlacementDone() override;
    void SetPlacementDone(bool value) override;
};

}  // namespace Multiplayer
