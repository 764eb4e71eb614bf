// A scene's analytics funnel for a test, reached as the game reaches it: code outside the online
// layer logs through the core's interface, which the online layer's front door fills.
#pragma once

#include "engine/core/GameObject.h"
#include "game/online/External/LogsController.h"
#include "game/online/Register.h"

namespace Testing {

// The funnel on `object`; its Events() are what the game sent while it was the scene's.
inline External::LogsController* AddAnalytics(Engine::GameObject& object) {
    Game::RegisterOnline();
    return object.AddComponent<External::LogsController>();
}

}  // namespace Testing
