/*
 * Lists the owning object with the altered registry on enable and takes it out directly on
 * disable, holding no state itself.
 */
#include "game/characters/AlteredTraits/RegisterBehavior.h"

#include "engine/core/GameObject.h"
#include "game/core/Registries/AlteredRegistry.h"

namespace AlteredTraits {

void RegisterBehavior::OnEnable() { Registries::AlteredRegistry::Add(&gameObject()); }

void RegisterBehavior::OnDisable() { Registries::AlteredRegistry::RemoveDirect(&gameObject()); }

}  // namespace AlteredTraits
