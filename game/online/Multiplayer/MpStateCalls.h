// What the networked state classes share about their writes. A forwarded write is made at once by the
// state authority and sent to it as the remote call by any other peer. A call's body takes the one
// argument of its declared type and writes its property; an argument of another type (a peer's garbled
// call) does nothing.
#pragma once

#include <variant>

#include "game/online/Multiplayer/NetworkBehaviour.h"
#include "game/online/Multiplayer/SessionRunner.h"

namespace Multiplayer {

// The session runner a behaviour's object belongs to: the one above it (a test's peer keeps its own
// runner above its objects), else the scene's.
inline SessionRunner* RunnerOf(const Engine::Component& component) {
    if (SessionRunner* runner = component.GetComponentInParent<SessionRunner>()) return runner;
    return SessionRunner::Current();
}

template <class Write, class Send>
void Forwarded(const NetworkBehaviour& state, Write write, Send send) {
    if (state.HasStateAuthority()) {
        write();
    } else {
        send();
    }
}

template <class T, class Write>
NetworkBehaviour::RpcBody Writes(Write write) {
    return [write](const NetworkBehaviour::Arg& argument, Engine::PlayerId) {
        if (const T* value = std::get_if<T>(&argument)) write(*value);
    };
}

}  // namespace Multiplayer
