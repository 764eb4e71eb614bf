/*
 * Keeps at most one figure alive: each Render destroys the last one, has RabubaController turn the
 * focused index in GameState into a companion, and instantiates the template paired with it under
 * SpawnPoint.
 */
#include "game/progression/Rabuba/RabubaMenuRenderer.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Rabuba/RabubaController.h"

namespace Rabuba {

void RabubaMenuRenderer::OnEnable() {
    // Drawn once directly, since raises made before the subscription below were not heard.
    Render();
    Core::EventEmitter::OnRabubaMenuRender.Add(this, &RabubaMenuRenderer::Render);
}

void RabubaMenuRenderer::OnDisable() {
    Core::EventEmitter::OnRabubaMenuRender.Remove(this, &RabubaMenuRenderer::Render);
}

void RabubaMenuRenderer::Render() {
    // The old figure goes before any early return, so None, no profile or an unknown companion
    // leaves the spot empty.
    if (_shown) Engine::Destroy(_shown.Get());
    _shown = nullptr;
    const Core::GameState* game = Core::GameState::Current();
    if (!game || !SpawnPoint) return;
    const Types::Rabuba focused = RabubaController::GetRabuba(game->RabubaMenuIndex);
    if (focused == Types::Rabuba::None) return;
    // Filled at the first figure shown: the lists are authored after the component is added.
    if (_templates.empty()) {
        if (Names.size() != Templates.size()) {
            Engine::Log::Error("RabubaMenuRenderer: Names and Templates differ in length");
        }
        // With three names and two templates only the first two pair up; focusing the third ends
        // in the "no figure" error below.
        for (size_t i = 0; i < std::min(Names.size(), Templates.size()); ++i)
            _templates.emplace(Names[i], Templates[i]);
    }
    const auto found = _templates.find(focused);
    if (found == _templates.end()) {
        Engine::Log::Error("RabubaMenuRenderer: no figure for " + std::string(Engine::ToString(focused)));
        return;
    }
    _shown = Engine::Templates::Instantiate(found->second, &SpawnPoint->transform());
}

}  // namespace Rabuba
