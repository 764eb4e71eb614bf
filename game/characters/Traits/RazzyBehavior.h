// Razzy's special: for a few seconds she is a berry, her body hidden and out of the way of the world;
// watching peers redraw her from the published flag.
#pragma once

#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Common/TimerBehaviour.h"

namespace Traits {

class RazzyBehavior : public Common::TimerBehaviour {
public:
    ENGINE_NAMED_NESTED_ENUM(Actions, Special = 0);

    static constexpr float BERRY_TIME = 5.0f;
    // Counted from the moment the berry shows.
    static constexpr float SPECIAL_DELAY = 30.0f;

    Engine::Ref<IStateBehavior> StateBehavior;
    Engine::Ref<IRazzyStateBehavior> RazzyStateBehavior;
    Engine::Ref<Engine::Collider> CharacterCollider;
    // The shown skin's visible parts; its toggler refills the list.
    std::vector<Engine::Ref<Engine::Renderer>> CharacterRenderers;
    // Off while hidden, so the movement does not move the berry.
    Engine::Ref<Engine::CharacterController> CharacterController;
    Engine::Ref<Engine::GameObject> BerryObj;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void ListenSpecial();
    void ListenRazzyHiding(int id);
    void TurnBerry();
    void TurnBack();
    void ShowBody(bool body);
};

}  // namespace Traits
