// An interactable's answer to a request to use it: whether the character enters a new state, which,
// and whether a process follows that the character's interact trait ticks.
#pragma once

#include "game/core/Types/State.h"

namespace Interactable {

struct InteractParams {
    bool EmitNewState = false;
    // None whenever EmitNewState is false.
    Types::State NewState = Types::State::None;
    bool HasProcess = false;

    friend bool operator==(const InteractParams&, const InteractParams&) = default;
};

}  // namespace Interactable
