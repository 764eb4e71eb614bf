// The recorder of the run's statistics: counts, from the bus, the machines finished, the mind
// picked up and the items collected, counts the time played, and when the statistics state is
// entered writes the run's totals into GameState::Stats.
//
// One recorder serves the whole process: the first becomes Current and is kept across scene loads,
// a copy in a later scene destroys its own object and never listens, so single-player, online and
// tutorial play all count into the same recorder. It listens while enabled. Time counts on every
// fixed step while the state recorded in GameState is one of RECORD_STATES, and is zeroed only by
// Flush, so play before a run that never reaches the statistics counts toward the next flush. Main
// thread only.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Types/Items.h"
#include "game/core/Types/Pickup.h"
#include "game/core/Types/State.h"

namespace Stats {

class StatsListener : public Engine::Component, public Common::KeptSingleton<StatsListener> {
public:
    static constexpr std::array<Types::State, 3> RECORD_STATES = {Types::State::Play, Types::State::Machine,
                                                                  Types::State::TutorialV3};

    // Playtime = the seconds counted (truncated), Floors = GameState::RoomIndex + 1 and
    // NeuthCollected = GameState::UnsafeOil into GameState::Stats; then the count starts again
    // from 0.
    void Flush();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void HandleMachineFinish();
    // Only mind counts: the oil of a run is read whole from GameState at the flush.
    void HandlePickup(Types::Pickup pickup, int value);
    void HandleItemCollected(Types::Items item);

    // Seconds; a double, so that hours of fixed steps add up without drift.
    double _time = 0;
    bool _listening = false;
};

}  // namespace Stats
