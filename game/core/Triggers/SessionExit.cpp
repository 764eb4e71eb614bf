/*
 * Listens for the session exit event while enabled and answers it by loading the main scene
 * through SceneLoader.
 */
#include "game/core/Triggers/SessionExit.h"

#include "engine/core/Log.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Triggers/SceneLoader.h"

namespace Triggers {

void SessionExit::OnEnable() { Core::EventEmitter::OnSessionExit.Add(this, &SessionExit::HandleSessionExit); }

void SessionExit::OnDisable() { Core::EventEmitter::OnSessionExit.Remove(this, &SessionExit::HandleSessionExit); }

void SessionExit::HandleSessionExit() {
    Engine::Log::Info("HandleSessionExit");
    // Nothing here clears the flag, so a repeated event is logged but does not request a second
    // load.
    if (_isExiting) return;
    _isExiting = true;
    SceneLoader::LoadMain();
}

}  // namespace Triggers
