#include "content/Content.h"
#include "content/scenes/RenderTestScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace Content {
namespace {

// The boot scene's one job: hand over to the main scene through its content key.
class BootLoader : public Engine::Component {
protected:
    void Start() override { Engine::SceneManager::LoadSceneByKey("Main"); }
};

}  // namespace

void RegisterAll() {
    using Engine::GameObject;
    using Engine::SceneManager;

    SceneManager::Register("Loader", [] { GameObject::Create("SceneLoader")->AddComponent<BootLoader>(); });
    SceneManager::Register("Main", [] { GameObject::Create("Main"); });
    SceneManager::Register("Multiplayer", [] { GameObject::Create("Multiplayer"); });
    SceneManager::Register("BallLevel", [] { GameObject::Create("BallLevel"); });
    SceneManager::RegisterKey("Main", "Main");
    RegisterRenderTestScene();
}

}  // namespace Content
