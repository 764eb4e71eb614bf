/*
 * Shares two values that are only polled through the getters: neither property has a change
 * callback, so a new value raises nothing here.
 */
#include "game/online/Multiplayer/MpTVState.h"

#include "game/online/Multiplayer/MpStateCalls.h"

namespace Multiplayer {

MpTVState::MpTVState() {
    _hasBeenEnabled = DeclareProperty("HasBeenEnabled", false);
    _enableTime = DeclareProperty("EnableTime", 0.0f);
    // Calls are numbered by declaration order, so peers must declare them in the same order to
    // reach the same body.
    _rpcSetHasBeenEnabled = DeclareRpc(Writes<bool>([this](bool v) { Set(_hasBeenEnabled, v); }));
    _rpcSetEnableTime = DeclareRpc(Writes<float>([this](float v) { Set(_enableTime, v); }));
}

void MpTVState::ChangeHasBeenEnabled(bool value) {
    Forwarded(
        *this, [&] { Set(_hasBeenEnabled, value); }, [&] { Rpc(_rpcSetHasBeenEnabled, value); });
}

void MpTVState::ChangeEnableTime(float value) {
    Forwarded(
        *this, [&] { Set(_enableTime, value); }, [&] { Rpc(_rpcSetEnableTime, value); });
}

}  // namespace Multiplayer
