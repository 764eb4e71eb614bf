/*
 * Registers the companion picker's scene and the two graphics scenes, and offers a component that
 * gives another scene's profile a companion. The registered scenes share one stage with a Jobs
 * object, and each adds a component that prepares the GameState as it starts and then emits the
 * state to enter. The companion component only changes the profile and leaves the flow to its host
 * scene.
 */
#include "content/showcase/CompanionScenes.h"

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Types/Rabuba.h"

namespace Content {
namespace {

// Level 5 with a sixth of the way to level 6 behind.
constexpr int EXP = 1000;

class PickerProfile : public Engine::Component {
protected:
    void Start() override {
        Core::GameState& game = *Core::GameState::Current();
        game.SetSpSessionsCount(4);
        game.SetExp(EXP);
        // Equal to the current experience, so the profile carries no gain still to be shown.
        game.PrevExp = EXP;
        game.SetOil(420);
        game.SetMind(135);
        game.SetCoins(9);
        // Ownership goes by the companion's name, with true for owned.
        game.SetUnlockedRabubas({{"Blue", true}, {"Pink", true}});
        Core::EventEmitter::EmitStateChange(Types::State::RabubasInit);
    }
};

class SettingsProfile : public Engine::Component {
public:
    bool Pretty = true;

protected:
    // The choice is stored before the state is entered, so the screen and its preview open on it.
    void Start() override {
        Core::GameState::Current()->SetIsPrettyGraphics(Pretty);
        Core::EventEmitter::EmitStateChange(Types::State::SettingsScene);
    }
};

class CompanionPick : public Engine::Component {
protected:
    void Start() override {
        Core::GameState& game = *Core::GameState::Current();
        game.SetUnlockedRabubas({{"Orange", true}});
        // The pick is stored as the enum's number while ownership above goes by name, so the two
        // lines must be changed together.
        game.SetPickedRabuba(static_cast<int>(Types::Rabuba::Orange));
    }
};

// The states make their scene and show their screen over frames, as in the main scene.
void BuildStage() {
    BuildScreenStage();
    Engine::GameObject::Create("Jobs")->AddComponent<Common::Jobs>();
}

}  // namespace

// The component goes on the scene's own object and takes effect at its Start, so the scene needs a
// GameState by then.
void AddPickedCompanion(Engine::GameObject& scene) { scene.AddComponent<CompanionPick>(); }

void RegisterCompanionScenes() {
    Engine::SceneManager::Register("CompanionPicker", [] {
        BuildStage();
        Engine::GameObject::Create("PickerProfile")->AddComponent<PickerProfile>();
    });
    // One pass registers GraphicsPretty with true, the other GraphicsFast with false. The flag is
    // captured by value, as the builder runs after the loop has ended.
    for (bool pretty : {true, false}) {
        Engine::SceneManager::Register(pretty ? "GraphicsPretty" : "GraphicsFast", [pretty] {
            BuildStage();
            Engine::GameObject::Create("SettingsProfile")->AddComponent<SettingsProfile>()->Pretty = pretty;
        });
    }
}

}  // namespace Content
