/*
 * Stores a callback that looks up the current MaterialResetter when it runs, so registering needs
 * no resetter yet.
 */
#include "game/characters/Skins/CoreServices.h"

#include "game/characters/Skins/MaterialResetter.h"
#include "game/core/Core/StartUpServices.h"

namespace Skins {

void CoreServices::Register() {
    Core::StartUpServices::ResetSkinMaterials = [] {
        if (MaterialResetter* resetter = MaterialResetter::Current()) resetter->Init();
    };
}

}  // namespace Skins
