// The experiment variant: drawn once per installation from the scene's list, kept in the profile,
// and tested by the rest of the game with IsVar.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/core/Common/Singleton.h"

namespace Core {

class VarController : public Engine::Component, public Common::SceneSingleton<VarController> {
public:
    // Whether the saved variant is `var`; false while there is no GameState.
    static bool IsVar(int var);

    // Draws the variant when the profile has none (0): a uniformly chosen entry of Vars, or 0 when
    // the list is empty, so the draw is tried again at the next start. A saved variant stays even
    // when the list no longer holds it. Saves at once and writes "VAR {0}" to the console. Needs
    // GameState::Current with its profile loaded.
    void Init();

    // Authored: the variants to draw from.
    std::vector<int> Vars{43, 44};

protected:
    void Awake() override;

private:
    Engine::Random _random;
};

}  // namespace Core
