#include "content/showcase/StatsScreenScene.h"

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/External/LeaderboardController.h"
#include "game/progression/Stats/StatsController.h"

namespace Content {
namespace {

using Engine::GameObject;
using Stats::StatsController;

// A ride of 12 minutes 34 seconds down to the fifth floor, with today's board of floors 12, 9, 6,
// 4 and 2, which the run enters in fourth place, or with no board loaded. The scene has no
// recorder, so the statistics stand as the ride left them.
class RideStatistics : public Engine::Component {
public:
    bool HasScoreboard = true;

protected:
    void Start() override {
        Core::GameState& game = *Core::GameState::Current();
        game.state = Types::State::ScoreboardInit;
        game.RoomIndex = 4;
        game.UnsafeOil = 186;
        game.HasScoreboard = HasScoreboard;
        game.SetExp(640);
        game.PrevExp = 400;
        StatsController::Set(Types::Stats::Playtime, 754);
        StatsController::Set(Types::Stats::Floors, 5);
        StatsController::Set(Types::Stats::MachinesCompleted, 11);
        StatsController::Set(Types::Stats::NeuthCollected, 186);
        StatsController::Set(Types::Stats::MindCollected, 23);
        StatsController::Set(Types::Stats::ItemsCollected, 6);
        const std::string today = Common::Timestamp::GetDateString();
        External::LeaderboardController::Current()->score.list = {
            {1, today, "Brave Harold", 12}, {2, today, "Sassy Sage", 9},   {3, today, "Jolly Bard", 6},
            {4, today, "Shy Rogue", 4},     {5, today, "Grumpy Nomad", 2},
        };
        Core::EventEmitter::EmitStateChange(Types::State::Stats);
    }
};

void BuildStatsScreen(bool hasScoreboard) {
    BuildScreenStage();
    GameObject::Create("Leaderboard")->AddComponent<External::LeaderboardController>();
    GameObject::Create("RideStatistics")->AddComponent<RideStatistics>()->HasScoreboard = hasScoreboard;
}

}  // namespace

void RegisterStatsScreenScenes() {
    Engine::SceneManager::Register("StatsScreen", [] { BuildStatsScreen(true); });
    Engine::SceneManager::Register("StatsScreenWithoutBoard", [] { BuildStatsScreen(false); });
}

}  // namespace Content
