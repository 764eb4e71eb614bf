// A player character's camera rig: the pivot (follow, turn and occlusion), the camera behind it and
// the point its occlusion ray aims at, the camera's spot with nothing in the way.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/characters/Traits/CameraBehavior.h"
#include "game/characters/Traits/ToggleBehavior.h"

namespace Content {

struct CameraRigSettings {
    // Metres behind the pivot with nothing in the way.
    float Distance = 2.6f;
    // Closer than this the character's own meshes are hidden. The camera stops short of the wall and
    // the pivot sits in the head, so below this the biggest heads (Rollie's, with its cap's brim) would
    // be seen from inside.
    float HideDistance = 0.85f;
    // Height of the pivot above the character's origin.
    float Offset = 0.4f;
    bool StandartInput = true;
};

// Builds the rig under `character` (it moves itself off the character at its first frame) and wires
// it to the character's toggle. `renderers` are the meshes hidden when the camera comes too close.
Traits::CameraBehavior* AddCameraRig(Engine::GameObject& character, Traits::ToggleBehavior* toggle,
                                     const std::vector<Engine::Renderer*>& renderers = {},
                                     const CameraRigSettings& settings = {});

}  // namespace Content
