/*
 * Keeps a floor object in SpawnableRegistry between Start and OnDestroy, and hands its despawn to
 * MpSpawnableHandler, which settles whether this peer may act itself.
 */
#include "game/online/Multiplayer/MpSpawnable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Registries/SpawnableRegistry.h"
#include "game/online/Multiplayer/MpSpawnableHandler.h"

namespace Multiplayer {

void MpSpawnable::Start() { Registries::SpawnableRegistry::Add(&gameObject()); }

void MpSpawnable::OnDestroy() { Registries::SpawnableRegistry::RemoveDirect(&gameObject()); }

void MpSpawnable::Despawn() {
    // An unset Handler falls back to the component on this same object.
    MpSpawnableHandler* handler = Handler ? Handler.Get() : GetComponent<MpSpawnableHandler>();
    if (!handler) {
        Engine::Log::Error("MpSpawnable on '" + gameObject().name() + "': no handler to despawn it through");
        return;
    }
    handler->Despawn();
}

}  // namespace Multiplayer
