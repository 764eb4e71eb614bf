// Keeps a player character's camera in front of walls, and hides the character's own meshes when
// the camera comes so close that it would look through them.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace Traits {

class CameraBehavior;

class CameraTargetBehavior : public Engine::Component {
public:
    // The geometry that blocks the camera lies on this layer.
    static constexpr int CAMERA_BLOCK_LAYER = 8;
    static constexpr int CAMERA_BLOCK_MASK = 1 << CAMERA_BLOCK_LAYER;
    // How far short of a wall the camera stops: at the wall itself its near plane would reach through.
    static constexpr float WALL_MARGIN = 0.2f;

    Engine::Ref<CameraBehavior> Parent;
    // The point the ray is cast toward: the camera's spot with nothing in the way.
    Engine::Ref<Engine::GameObject> From;
    std::vector<Engine::Ref<Engine::Renderer>> RendererList;
    // The camera's local z with nothing in the way; its length is the ray's.
    float DefaultZ = -1.0f;
    // At this hit distance or closer the renderers are hidden.
    float HideDistance = 0.5f;

protected:
    void OnDisable() override;

private:
    void FixedUpdate() override;

    // The renderers this trait switched off, to switch on again once the camera is clear.
    std::vector<Engine::Ref<Engine::Renderer>> _hidden;
};

}  // namespace Traits
