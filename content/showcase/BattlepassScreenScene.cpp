#include "content/showcase/BattlepassScreenScene.h"

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Content {
namespace {

// Level 5 with a sixth of the way to level 6 behind; Marco's row is the fourteenth of the strip.
constexpr int EXP = 1000;
constexpr int CHORDY_ROW = 13;

class PassProfile : public Engine::Component {
public:
    bool LevelUp = false;

protected:
    void Start() override {
        Core::GameState& game = *Core::GameState::Current();
        game.SetSpSessionsCount(4);
        game.SetExp(EXP);
        game.PrevExp = LevelUp ? 600 : EXP;
        game.SetOil(420);
        game.SetMind(135);
        game.SetCoins(9);
        game.SetBpIndex(CHORDY_ROW);
        Core::EventEmitter::EmitStateChange(Types::State::BattlepassInit);
    }
};

void BuildBattlepassScreen(bool levelUp) {
    BuildScreenStage();
    // The pass states make their scene and show their screen over frames, as in the main scene.
    Engine::GameObject::Create("Jobs")->AddComponent<Common::Jobs>();
    Engine::GameObject::Create("PassProfile")->AddComponent<PassProfile>()->LevelUp = levelUp;
}

}  // namespace

void RegisterBattlepassScreenScenes() {
    Engine::SceneManager::Register("BattlepassScreen", [] { BuildBattlepassScreen(false); });
    Engine::SceneManager::Register("BattlepassLevelUp", [] { BuildBattlepassScreen(true); });
}

}  // namespace Content
