/*
 * Loads the main scene by its content key, from Start or through the static LoadMain, which needs
 * no instance.
 */
#include "game/core/Triggers/SceneLoader.h"

#include "engine/core/SceneManager.h"

namespace Triggers {

void SceneLoader::LoadMain() { Engine::SceneManager::LoadSceneByKey(MAIN_SCENE_KEY); }

void SceneLoader::Start() { LoadMain(); }

}  // namespace Triggers
