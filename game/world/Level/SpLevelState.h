// The floor state of a single-player floor. The machine counts are GameState's, where the in-run
// display and the exits read them and a finished machine adds to them.
#pragma once

#include "game/world/Level/ILevelState.h"

namespace Level {

class SpLevelState : public ILevelState {
public:
    void StateReset() override;
    bool HasAccess() override { return true; }
    int GetLevelGenerator() override { return _levelGenerator; }
    void SetLevelGenerator(int value) override { _levelGenerator = value; }
    bool GetHasLevel() override { return _hasLevel; }
    void SetHasLevel(bool value) override { _hasLevel = value; }
    bool GetHasMachines() override { return _hasMachines; }
    void SetHasMachines(bool value) override { _hasMachines = value; }
    // GameState::FinishedMachines and TotalMachines; 0 (and writes dropped) while there is no GameState.
    int GetFinishedMachinesCount() override;
    void SetFinishedMachinesCount(int value) override;
    int GetTotalMachinesCount() override;
    void SetTotalMachinesCount(int value) override;
    bool GetHasAltereds() override { return _hasAltereds; }
    void SetHasAltereds(bool value) override { _hasAltereds = value; }
    bool IsInit() override { return _isInit; }
    void SetIsInit(bool value) override { _isInit = value; }
    float GetTimeout() override { return _timeout; }
    void SetTimeout(float value) override { _timeout = value; }

private:
    int _levelGenerator = 0;
    bool _hasLevel = false;
    bool _hasMachines = false;
    bool _hasAltereds = false;
    bool _isInit = false;
    float _timeout = 0;
};

}  // namespace Level
