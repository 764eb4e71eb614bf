/*
 * Runs a two-step guide as one routine, started on enable when the previous experience gives level
 * 0 and the present one level 1. Each step waits for its condition, then Draw replaces the earlier
 * guide with a new one.
 */
#include "game/world/Lobby/LobbyGuide.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/progression/Guide/GuideRenderer.h"
#include "game/world/Lobby/FloorLock.h"

namespace Lobby {

void LobbyGuide::OnEnable() {
    const Core::GameState* game = Core::GameState::Current();
    if (!game) return;
    const bool firstLevelJustReached = Battlepass::BattlepassController::GetLevel(game->PrevExp) == 0 &&
                                       Battlepass::BattlepassController::GetLevel() == 1;
    if (firstLevelJustReached) StartRoutine(Lead());
}

Engine::Routine LobbyGuide::Lead() {
    // IsUnlocked turns true after the lock's whole sequence, so the first path appears once the
    // close-up is over.
    co_await Engine::WaitUntil([this] { return FirstFloorLock && FirstFloorLock->IsUnlocked; });
    Draw(Path1Points);
    co_await Engine::WaitUntil([] {
        const Core::GameState* game = Core::GameState::Current();
        return game && game->Character == Types::CharacterName::Suk;
    });
    Draw(Path2Points);
}

void LobbyGuide::Draw(const std::vector<Engine::Ref<Engine::GameObject>>& points) {
    // The old guide goes first, so two paths are not left on the ground together.
    if (Engine::GameObject* old = _guide.Get()) Engine::Destroy(old);
    std::vector<Engine::Vector3> positions;
    for (const auto& point : points) {
        // Unset points are skipped, and the path joins the remaining ones.
        if (point) positions.push_back(point->transform().position());
    }
    _guide = Guide::GuideRenderer::Render(positions, &transform(), GuideMaterial);
}

}  // namespace Lobby
