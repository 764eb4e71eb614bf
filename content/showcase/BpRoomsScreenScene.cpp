#include "content/showcase/BpRoomsScreenScene.h"

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Content {
namespace {

// Level 4 with a third of the way to level 5 behind.
constexpr int EXP = 700;

class RoomsProfile : public Engine::Component {
public:
    int RoomIndex = 1;

protected:
    void Start() override {
        Core::GameState& game = *Core::GameState::Current();
        game.SetSpSessionsCount(6);
        game.SetExp(EXP);
        game.PrevExp = EXP;
        game.SetOil(420);
        game.SetMind(135);
        game.SetCoins(9);
        game.SetBpRoomIndex(RoomIndex);
        Core::EventEmitter::EmitStateChange(Types::State::BpRoomsInit);
    }
};

void BuildRoomsScreen(int roomIndex) {
    BuildScreenStage();
    // The pass states make their scene and show their screen over frames, as in the main scene.
    Engine::GameObject::Create("Jobs")->AddComponent<Common::Jobs>();
    Engine::GameObject::Create("RoomsProfile")->AddComponent<RoomsProfile>()->RoomIndex = roomIndex;
}

}  // namespace

void RegisterBpRoomsScreenScenes() {
    Engine::SceneManager::Register("BpRoomsScreen", [] { BuildRoomsScreen(1); });
    Engine::SceneManager::Register("BpRoomsLocked", [] { BuildRoomsScreen(2); });
}

}  // namespace Content
