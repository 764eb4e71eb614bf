/*
 * Turns both eyes to the position of the registry's first character; with none registered, they
 * keep the direction they had.
 */
#include "game/world/Vexlos/ElEyes.h"

#include "engine/core/GameObject.h"
#include "game/core/Registries/LiveCharactersRegistry.h"

namespace Vexlos {

void ElEyes::FixedUpdate() {
    Engine::GameObject* watched = Registries::LiveCharactersRegistry::First();
    if (!watched) return;
    const Engine::Vector3 target = watched->transform().position();
    if (EyeL) EyeL->transform().LookAt(target);
    if (EyeR) EyeR->transform().LookAt(target);
}

}  // namespace Vexlos
