// What the player characters' looks are built with: a skeleton of pivots the rig swings (a body on
// the ground, hips, shoulders and a neck), limbs that hang from them, faces, and the animator and
// rig that pose a skin from its driver's action.
//
// A look faces its local +z and stands on its origin, about 1.3 m tall; every part sits under the
// skin object, so showing or hiding the skin shows or hides all of it.
#pragma once

#include "content/templates/Modeling.h"
#include "engine/core/Math.h"

namespace Engine {
class Animator;
class GameObject;
}  // namespace Engine

namespace Traits {
class AnimateRig;
}

namespace Content::CharacterKit {

using Modeling::MaterialPtr;

// Where a skeleton's joints are, metres above the ground and out from the middle.
struct Frame {
    float hipHeight = 0.4f;
    float hipSpread = 0.14f;
    float shoulderHeight = 0.85f;
    float shoulderSpread = 0.3f;
    float neckHeight = 0.95f;
};

// The pivots a rig turns: the whole body (at the ground), the head, and each limb at its root.
struct Skeleton {
    Engine::GameObject* body = nullptr;
    Engine::GameObject* head = nullptr;
    Engine::GameObject* armL = nullptr;
    Engine::GameObject* armR = nullptr;
    Engine::GameObject* legL = nullptr;
    Engine::GameObject* legR = nullptr;
};

Skeleton MakeSkeleton(Engine::GameObject& skin, const Frame& frame);

// A limb hanging from `pivot`: a capsule `length` long and `thickness` across, ending in a foot (a
// flattened sphere pointing forward) or a hand (a ball).
void Leg(Engine::GameObject& pivot, const MaterialPtr& paint, float length, float thickness, const MaterialPtr& foot);
void Arm(Engine::GameObject& pivot, const MaterialPtr& paint, float length, float thickness, const MaterialPtr& hand);
// Two round eyes looking forward from `at` (the middle between them), `size` across, `spread` apart.
void Eyes(Engine::GameObject& head, Engine::Vector3 at, float spread, float size);
// A smile: a thin dark bar curved by three pieces.
void Smile(Engine::GameObject& head, Engine::Vector3 at, float width);

// The animator of a skin, with the states its driver switches between through the booleans
// "Forward", "Run", "Interact", "Fall" (and for a bird "Fly" and "Glide"); Idle when none is true.
Engine::Animator* AddAnimator(Engine::GameObject& skin, bool bird);
// The rig that poses `skeleton` from `animator`: idle breathing, walking and running strides,
// working with both hands, lying fallen, and for a bird flapping and gliding wings.
Traits::AnimateRig* AddRig(Engine::GameObject& skin, Engine::Animator& animator, const Skeleton& skeleton, bool bird);

}  // namespace Content::CharacterKit
