// An online floor object: listed in SpawnableRegistry from its start until it goes, and taken away
// through its networked handler, so that a floor's clean-up on any peer removes it from the session.
#pragma once

#include "engine/core/Object.h"
#include "game/world/Level/ISpawnable.h"

namespace Multiplayer {

class MpSpawnableHandler;

class MpSpawnable : public Level::ISpawnable {
public:
    // Authored: the handler on the same object.
    Engine::Ref<MpSpawnableHandler> Handler;

    void Despawn() override;

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Multiplayer
