/*
 * Polls on each fixed step until the character's skin number is known, then shows the matching
 * skin object and does no more.
 */
#include "game/online/Multiplayer/MpSkinToggler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Core/GameState.h"
#include "game/online/Multiplayer/MpState.h"

namespace Multiplayer {

void MpSkinToggler::FixedUpdate() {
    // HasSpawned has to be tested before the value is read: until spawning GetSkinValue returns 0,
    // which would be shown as if it were a real choice.
    if (_skinSet || !State || !State->HasSpawned()) return;
    if (State->HasStateAuthority()) {
        const Core::GameState* game = Core::GameState::Current();
        const int skin = game ? game->CurrentSkin : 0;
        State->SetSkinValue(skin);
        Show(skin);
    } else {
        const int skin = State->GetSkinValue();
        if (skin == -1) return;
        Show(skin);
    }
    _skinSet = true;
}

void MpSkinToggler::Show(int skin) {
    // With three skins, 0 to 2 pass, while 3 is logged and shown as 0.
    if (skin < 0 || static_cast<size_t>(skin) >= Skins.size()) {
        Engine::Log::Error("MpSkinToggler on '" + name() + "': skin " + std::to_string(skin) + " of " +
                           std::to_string(Skins.size()) + "; the plain look is shown");
        skin = 0;
    }
    for (size_t i = 0; i < Skins.size(); ++i) {
        if (Skins[i].IsAlive()) Skins[i]->SetActive(static_cast<int>(i) == skin);
    }
}

}  // namespace Multiplayer
