// Takes the player back to the main scene when an online session ends or is left.
//
// Lives in the online scene, so every session starts with a fresh one: the first OnSessionExit
// loads the main scene, later ones only write their console line, so a burst of exits (a shutdown
// right after a return exit) still loads once.
#pragma once

#include "engine/core/Component.h"

namespace Triggers {

class SessionExit : public Engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleSessionExit();

    bool _isExiting = false;
};

}  // namespace Triggers
