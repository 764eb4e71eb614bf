/*
 * Builds a random name from an adjective and a noun and can store it as the game state's
 * scoreboard name.
 */
#include "game/online/External/RandomNameController.h"

#include "engine/core/Log.h"
#include "game/core/Core/GameState.h"

namespace External {

void RandomNameController::Awake() { BecomeCurrent(); }

std::string RandomNameController::DrawFrom(Engine::Random& random) {
    // Drawn in separate statements because operands of + have no fixed evaluation order, and a
    // seeded source must give the same name each time.
    const int adjective = random.Range(0, static_cast<int>(ADJECTIVES.size()));
    const int noun = random.Range(0, static_cast<int>(NOUNS.size()));
    return std::string(ADJECTIVES[static_cast<size_t>(adjective)]) + " " +
           std::string(NOUNS[static_cast<size_t>(noun)]);
}

std::string RandomNameController::Draw() {
    if (!_random) _random.emplace();
    return DrawFrom(*_random);
}

void RandomNameController::Generate() {
    Core::GameState* game = Core::GameState::Current();
    // Leaving before the draw keeps the random source unmade and unadvanced.
    if (!game) {
        Engine::Log::Warning("RandomNameController: no GameState in the scene to take the random name");
        return;
    }
    game->ScoreboardName = Draw();
}

}  // namespace External
