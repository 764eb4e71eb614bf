/*
 * Switches a list of skin objects so that at most one is active, following the skin index in
 * GameState. Apply runs on OnSkinSet and also from OnEnable, since a change made while this
 * component was disabled is not heard.
 */
#include "game/characters/Skins/SkinToggler.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Skins {

void SkinToggler::OnEnable() {
    Core::EventEmitter::OnSkinSet.Add(this, &SkinToggler::Apply);
    Apply();
}

void SkinToggler::OnDisable() { Core::EventEmitter::OnSkinSet.Remove(this, &SkinToggler::Apply); }

void SkinToggler::Apply() {
    const Core::GameState* game = Core::GameState::Current();
    if (!game || game->Character != Character) return;
    int shown = game->CurrentSkin;
    // With three skins, both 3 and -1 are logged and replaced by 0. An empty list logs too, and
    // then the loop below has nothing to switch.
    if (shown < 0 || static_cast<size_t>(shown) >= Skins.size()) {
        Engine::Log::Error("SkinToggler on '" + name() + "': " + std::string(Engine::ToString(Character)) +
                           " has no skin " + std::to_string(shown) + " (it has " + std::to_string(Skins.size()) +
                           "); showing its plain look");
        shown = 0;
    }
    for (size_t i = 0; i < Skins.size(); ++i) {
        // An empty reference is passed over and the rest are still switched.
        if (Engine::GameObject* skin = Skins[i].Get()) skin->SetActive(static_cast<int>(i) == shown);
    }
}

}  // namespace Skins
