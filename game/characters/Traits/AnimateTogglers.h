// On each skin object of a character: when the skin is shown (its object enabled) its toggler points
// the character's animation driver at this skin's animator or ball body, so the skin just shown
// animates from the next fixed step on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/characters/Traits/AnimateBallBehavior.h"
#include "game/characters/Traits/AnimateBirdBehavior.h"
#include "game/characters/Traits/AnimateHumanoidBehavior.h"

namespace Engine {
class Animator;
}

namespace Traits {

class AnimatorToggler : public Engine::Component {
public:
    Engine::Ref<AnimateHumanoidBehavior> Behavior;
    Engine::Ref<Engine::Animator> Animator;

protected:
    void OnEnable() override {
        if (AnimateHumanoidBehavior* behavior = Behavior.Get()) behavior->Animator = Animator;
    }
};

class PigiToggler : public Engine::Component {
public:
    Engine::Ref<::Traits::AnimateBirdBehavior> AnimateBirdBehavior;
    Engine::Ref<Engine::Animator> Animator;

protected:
    void OnEnable() override {
        if (auto* behavior = AnimateBirdBehavior.Get()) behavior->Animator = Animator;
    }
};

class BallMeshToggler : public Engine::Component {
public:
    Engine::Ref<AnimateBallBehavior> Behavior;
    Engine::Ref<Engine::GameObject> MeshObject;

protected:
    void OnEnable() override {
        if (AnimateBallBehavior* behavior = Behavior.Get()) behavior->MeshObject = MeshObject;
    }
};

}  // namespace Traits
