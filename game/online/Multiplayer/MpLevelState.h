// The networked state of the online floor and its adapter, which the floor controller holds as its
// ILevelState. The floor's flags, generator choice and machine counts are shared; the re-entry timeout
// is each peer's own. Every getter answers 0 or false until the object is spawned, every setter is the
// authority's only.
//
// The machine counts are kept in GameState on every peer (their change callbacks copy them there and
// raise OnMachineCountSet; spawning runs both once), and the floor's authority keeps the session
// property "IS_OPEN" true exactly while no machine of the floor is finished, so that matchmaking sends
// joiners only to floors still untouched.
#pragma once

#include "game/online/Multiplayer/NetworkBehaviour.h"
#include "game/world/Level/ILevelState.h"

namespace Multiplayer {

class MpLevelState : public NetworkBehaviour {
public:
    static constexpr const char* IS_OPEN = "IS_OPEN";

    MpLevelState();

    // Local fields.
    float Timeout = 0;

    int GetLevelGenerator() const { return HasSpawned() ? GetInt(_levelGenerator) : 0; }
    bool GetHasLevel() const { return HasSpawned() && GetBool(_hasLevel); }
    bool GetHasMachines() const { return HasSpawned() && GetBool(_hasMachines); }
    bool GetHasAltereds() const { return HasSpawned() && GetBool(_hasAltereds); }
    int GetFinishedMachinesCount() const { return HasSpawned() ? GetInt(_finishedMachinesCount) : 0; }
    int GetTotalMachinesCount() const { return HasSpawned() ? GetInt(_totalMachinesCount) : 0; }
    bool GetIsInit() const { return HasSpawned() && GetBool(_isInit); }

    // Authority only; false, and nothing written, elsewhere.
    bool SetLevelGenerator(int value) { return HasStateAuthority() && Set(_levelGenerator, int32_t{value}); }
    bool SetHasLevel(bool value) { return HasStateAuthority() && Set(_hasLevel, value); }
    bool SetHasMachines(bool value) { return HasStateAuthority() && Set(_hasMachines, value); }
    bool SetHasAltereds(bool value) { return HasStateAuthority() && Set(_hasAltereds, value); }
    bool SetFinishedMachinesCount(int value) {
        return HasStateAuthority() && Set(_finishedMachinesCount, int32_t{value});
    }
    bool SetTotalMachinesCount(int value) { return HasStateAuthority() && Set(_totalMachinesCount, int32_t{value}); }
    bool SetIsInit(bool value) { return HasStateAuthority() && Set(_isInit, value); }

protected:
    void Spawned() override;

private:
    void RenderFinishedMachines();
    void RenderTotalMachinesCount();

    Property _levelGenerator;
    Property _hasLevel;
    Property _hasMachines;
    Property _hasAltereds;
    Property _finishedMachinesCount;
    Property _totalMachinesCount;
    Property _isInit;
};

class MpLevelStateBehavior : public Level::ILevelState {
public:
    // Authored: the floor's networked state.
    MpLevelState* State = nullptr;

    // With authority: generator 0, every flag false and GameState's machine counts 0; the networked
    // counts are left for the next floor's count setters.
    void StateReset() override;
    bool HasAccess() override;
    int GetLevelGenerator() override;
    void SetLevelGenerator(int value) override;
    bool GetHasLevel() override;
    void SetHasLevel(bool value) override;
    bool GetHasMachines() override;
    void SetHasMachines(bool value) override;
    // The count setters also write GameState's count.
    int GetFinishedMachinesCount() override;
    void SetFinishedMachinesCount(int value) override;
    int GetTotalMachinesCount() override;
    void SetTotalMachinesCount(int value) override;
    bool GetHasAltereds() override;
    void SetHasAltereds(bool value) override;
    bool IsInit() override;
    void SetIsInit(bool value) override;
    float GetTimeout() override;
    void SetTimeout(float value) override;
};

}  // namespace Multiplayer
