#include "game/characters/Skins/MaterialResetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace Skins {

void MaterialResetter::Awake() { BecomeCurrent(); }

void MaterialResetter::Init() {
    // Mismatched lists are an authoring slip that the game has always let pass quietly.
    if (Materials.size() != Textures.size()) return;
    for (size_t i = 0; i < Materials.size(); ++i) {
        if (!Materials[i]) return;
        Materials[i]->SetMainTexture(Textures[i]);
    }
}

}  // namespace Skins
