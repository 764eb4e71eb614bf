// The boot scene's loader: replaces the boot scene with the main scene as soon as it starts.
#pragma once

#include "engine/core/Component.h"

namespace Triggers {

class SceneLoader : public Engine::Component {
public:
    // Content key of the main scene.
    static constexpr const char* MAIN_SCENE_KEY = "Main";

    // Loads the main scene through its content key; it replaces the current scene at the end of
    // the next frame. The session exit loads it the same way.
    static void LoadMain();

protected:
    void Start() override;
};

}  // namespace Triggers
