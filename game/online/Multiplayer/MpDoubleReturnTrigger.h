// The online floor's exit home with twice the oil, for one coin: as the return exit, once every
// machine is finished, and only with a coin to pay; it doubles the run's unbanked oil before the
// player leaves. Without a coin nothing happens and nothing is said.
//
// Displays: once the floor is finished "Save {0}" with twice the unbanked oil on ReturnDisplay and
// FloorDisplay hidden; before, "Floor {0}" with the floor's number on FloorDisplay and
// ReturnDisplay hidden.
#pragma once

#include "game/online/Multiplayer/MpReturnTrigger.h"

namespace Multiplayer {

class MpDoubleReturnTrigger : public MpReturnTrigger {
public:
    static constexpr int MULTIPLIER = 2;
    static constexpr int PRICE = 1;  // coins

    // Authored; each may be left empty.
    Engine::Ref<Engine::GameObject> FloorDisplay;
    Engine::Ref<Engine::TextLabel> FloorText;

    void Refresh() override;

protected:
    bool Pay() override;
    void Grant() override;
    const char* EventName() const override { return "mp_win_return_ad"; }
    int OfferedOil() const override;
};

}  // namespace Multiplayer
