/*
 * Stages the leaderboard screens and the house advert without a real ride or a server's answer.
 * Each builder sets up the common screen stage and adds the controller it needs, then a small
 * component whose Start supplies the data and opens the screen or the ad. The three leaderboard
 * scenes share one component and differ only in the screen's name.
 */
#include "content/showcase/ScoreboardScreenScenes.h"

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/AdService.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/AdsController.h"
#include "game/online/External/LeaderboardController.h"

namespace Content {
namespace {

using Engine::GameObject;

// The ride's end with today's board of floors 12, 9, 6, 4 and 2, then the screen of `state`.
class BoardStage : public Engine::Component {
public:
    // BuildBoardScreen replaces this right after adding the component; Start reads it later, so
    // the default only serves a stage added without a choice.
    Types::UIName Screen = Types::UIName::Scoreboard;

protected:
    void Start() override {
        Core::GameState& game = *Core::GameState::Current();
        // Floors count from zero here, so 4 is the fifth floor.
        game.RoomIndex = 4;
        game.HasScoreboard = true;
        game.ScoreboardName = "Cheeky Alchemist";
        const std::string today = Common::Timestamp::GetDateString();
        // The board is filled before Render, so the screen has its rows when it first draws. The
        // rows are entered already ranked, highest floor first.
        External::LeaderboardController::Current()->score = {{{1, today, "Brave Harold", 12},
                                                              {2, today, "Sassy Sage", 9},
                                                              {3, today, "Jolly Bard", 6},
                                                              {4, today, "Shy Rogue", 4},
                                                              {5, today, "Grumpy Nomad", 2}},
                                                             true,
                                                             Common::Timestamp::Get()};
        UI::UIController::Current()->Render(Screen);
        // The outcome is announced after Render, so the screen that shows it is already up. The
        // plain scoreboard gets neither event.
        if (Screen == Types::UIName::ScoreboardAuth) Core::EventEmitter::EmitAuthStateChange(Types::AuthState::Failed);
        if (Screen == Types::UIName::ScoreboardSubmit) {
            Core::EventEmitter::EmitScoreSubmitChange(Types::ScoreSubmitState::Success);
        }
    }
};

// Start also needs a GameState and a UIController; only the leaderboard is added here, so the
// other two have to come from BuildScreenStage.
void BuildBoardScreen(Types::UIName screen) {
    BuildScreenStage();
    GameObject::Create("Leaderboard")->AddComponent<External::LeaderboardController>();
    GameObject::Create("BoardStage")->AddComponent<BoardStage>()->Screen = screen;
}

// Asks for a rewarded ad as soon as the scene runs.
class AdStage : public Engine::Component {
protected:
    void Start() override {
        auto* ads = External::AdsController::Current();
        // Turned off before the ad is requested, since this scene is meant to show the ad itself
        // and not just its reward.
        ads->RewardAtOnce = false;
        ads->Init();
        // Unscaled time keeps running when the game's time scale is zero, so a paused game does
        // not hold up the ad's clock.
        Engine::AdService::Show(Engine::AdService::Format::Rewarded, Engine::Time::unscaledTimeAsDouble());
    }
};

void BuildHouseAd() {
    BuildScreenStage();
    GameObject* services = GameObject::Create("Ads");
    // The controller and its overlay are set up before AdStage joins the object, because AdStage's
    // Start uses the controller through Current() without a check.
    services->AddComponent<External::AdsController>()->Overlay = BuildAdOverlay();
    services->AddComponent<AdStage>();
}

}  // namespace

void RegisterScoreboardScreenScenes() {
    Engine::SceneManager::Register("ScoreboardScreen", [] { BuildBoardScreen(Types::UIName::Scoreboard); });
    Engine::SceneManager::Register("ScoreboardAuthScreen", [] { BuildBoardScreen(Types::UIName::ScoreboardAuth); });
    Engine::SceneManager::Register("ScoreboardSubmitScreen", [] { BuildBoardScreen(Types::UIName::ScoreboardSubmit); });
    Engine::SceneManager::Register("HouseAdScreen", BuildHouseAd);
}

}  // namespace Content
