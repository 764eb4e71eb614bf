// The 3D set behind the intro comic: it plays the projector at every page turn, turns the two
// wordless pages by itself, and holds the astonished last shot before the prologue starts.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {
class Animator;
class Material;
class Renderer;
}  // namespace Engine

namespace Cinematics {

class IntroCinematic : public Engine::Component {
public:
    // How long a page that turns by itself, and the last shot, stay up.
    static constexpr float PAGE_SECONDS = 3.0f;

    Engine::Ref<Engine::Renderer> Renderer;
    Engine::Ref<Engine::Animator> Animator;
    std::shared_ptr<Engine::Material> AstonishedMat;

    void HandleCinematic();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine DoCinematic();
};

}  // namespace Cinematics
