// Where a floor's map lives: the single-player state holds it here, the networked one carries it to
// the other peers, who build the same rooms from it.
//
// The map is 441 cell codes (Generator::R) of a 21 x 21 grid, row by row: cell (row, column) is element
// 21 row + column. A map that comes from outside (another peer) is checked with CheckMap before it is
// kept, so a short, long or garbled map never reaches the room builder.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Result.h"

namespace Level {

class IGeneratorState : public Engine::Component {
public:
    // A copy the caller may change freely.
    virtual std::vector<int> GetMap() = 0;
    // Keeps `value` as the floor map. A value that CheckMap refuses is logged as an error and leaves the
    // held map as it was.
    virtual void SetMap(const std::vector<int>& value) = 0;
    // Forgets the map.
    virtual void ClearMap() = 0;
    // The map becomes 441 Empty cells.
    virtual void ResetMap() = 0;
    // Flags held for the peers; nothing in the floor code sets or reads them.
    virtual bool GetGenerationDone() = 0;
    virtual void SetGenerationDone(bool value) = 0;
    virtual bool GetPlacementDone() = 0;
    virtual void SetPlacementDone(bool value) = 0;

    // Success for exactly 441 cells that each hold a declared code; otherwise a failure that says which
    // cell (or which length) is wrong.
    static Engine::Status CheckMap(const std::vector<int>& map);
};

}  // namespace Level
