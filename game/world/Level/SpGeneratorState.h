// The floor map of a single-player floor, held in memory: empty until ResetMap or a generated map.
#pragma once

#include <vector>

#include "game/world/Level/IGeneratorState.h"

namespace Level {

class SpGeneratorState : public IGeneratorState {
public:
    std::vector<int> GetMap() override { return _map; }
    void SetMap(const std::vector<int>& value) override;
    void ClearMap() override { _map.clear(); }
    void ResetMap() override;
    bool GetGenerationDone() override { return _generationDone; }
    void SetGenerationDone(bool value) override { _generationDone = value; }
    bool GetPlacementDone() override { return _placementDone; }
    void SetPlacementDone(bool value) override { _placementDone = value; }

private:
    std::vector<int> _map;
    bool _generationDone = false;
    bool _placementDone = false;
};

}  // namespace Level
