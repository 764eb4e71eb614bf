// The ten altered characters' models, each built under a body pivot, with the parts their traits and
// their pose move.
#pragma once

#include "content/templates/altered/AlteredPose.h"
#include "game/core/Types/AlteredName.h"

namespace Engine {
class GameObject;
class Renderer;
}  // namespace Engine

namespace Content {

struct AlteredModel {
    // Under the root: the part that leans into turns, and under it the posed body with the animator.
    Engine::GameObject* lean = nullptr;
    Engine::GameObject* body = nullptr;
    AlteredPose* pose = nullptr;
    // Height of the eyes, for the scare camera.
    float eyeHeight = 1.2f;
    // Sam: the glowing hide and the flame on his head.
    Engine::Renderer* skin = nullptr;
    Engine::GameObject* flame = nullptr;
    // Chordy: the instrument hand the chord moves, and its two arm pivots.
    Engine::GameObject* strumHand = nullptr;
    // Eg: the two halves of his shell and his head.
    Engine::GameObject* backBody = nullptr;
    Engine::GameObject* frontBody = nullptr;
    Engine::GameObject* head = nullptr;
    // Razzy: his disguise, off as built (a crate like the item boxes, with eyes peering out).
    Engine::GameObject* disguise = nullptr;
    // The ball: the part that rolls.
    Engine::GameObject* ball = nullptr;
};

// Builds `kind`'s model under `root`.
AlteredModel BuildAlteredModel(Engine::GameObject& root, Types::AlteredName kind);

}  // namespace Content
