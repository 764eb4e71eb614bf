#include "content/templates/characters/CameraRig.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/characters/Traits/CameraTargetBehavior.h"
#include "game/core/Registries/CameraRegisterBehavior.h"

namespace Content {

namespace {

// Drawn over the floor's overview camera, which stands in while no character is on the floor.
constexpr float CAMERA_DEPTH = 2;
constexpr float FIELD_OF_VIEW = 60;
constexpr float NEAR_CLIP = 0.1f;

}  // namespace

Traits::CameraBehavior* AddCameraRig(Engine::GameObject& character, Traits::ToggleBehavior* toggle,
                                     const std::vector<Engine::Renderer*>& renderers,
                                     const CameraRigSettings& settings) {
    Engine::GameObject* pivot = Engine::GameObject::Create("CameraRig", &character.transform());
    pivot->transform().SetLocalPosition(Engine::Vector3::Up() * settings.Offset);

    Engine::GameObject* cameraObject = Engine::GameObject::Create("Camera", &pivot->transform());
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetLocalPosition({0, 0, -settings.Distance});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->depth = CAMERA_DEPTH;
    camera->fieldOfView = FIELD_OF_VIEW;
    camera->nearClipPlane = NEAR_CLIP;
    // The player's camera is the one the scene's camera users look for (the lobby, the snapshot, hits).
    cameraObject->AddComponent<Registries::CameraRegisterBehavior>();

    Engine::GameObject* from = Engine::GameObject::Create("OcclusionPoint", &pivot->transform());
    from->transform().SetLocalPosition({0, 0, -settings.Distance});

    auto* rig = pivot->AddComponent<Traits::CameraBehavior>();
    rig->Parent = &character;
    rig->ToggleBehavior = toggle;
    rig->Camera = camera;
    rig->StandartInput = settings.StandartInput;
    rig->Offset = settings.Offset;

    auto* occlusion = pivot->AddComponent<Traits::CameraTargetBehavior>();
    occlusion->Parent = rig;
    occlusion->From = from;
    occlusion->DefaultZ = -settings.Distance;
    occlusion->HideDistance = settings.HideDistance;
    for (Engine::Renderer* renderer : renderers) occlusion->RendererList.emplace_back(renderer);
    return rig;
}

}  // namespace Content
