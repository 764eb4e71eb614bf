#include "content/scenes/CharacterIntroPart.h"

#include "content/scenes/CharacterPickPart.h"
#include "content/templates/Modeling.h"
#include "content/templates/characters/Characters.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/Core/GameState.h"
#include "game/core/Types/UIName.h"
#include "game/core/UI/UIController.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;

// Beside the carousel, so the two never share a frame.
constexpr Vector3 INTRO_PLACE{CAROUSEL_X, 0, 40};
constexpr Vector3 CAMERA_FROM{0, 2.2f, 7.5f};
constexpr Vector3 CAMERA_TO{0, 1.1f, 4.0f};
constexpr float GLIDE_SECONDS = 1.2f;

// Glides the camera in, then brings up the introduction screen (the state machine has cleared
// every screen by then).
class IntroGlide : public Component {
public:
    Ref<GameObject> Camera;

protected:
    void Start() override { StartRoutine(Glide()); }

private:
    Routine Glide() {
        for (float t = 0; t < GLIDE_SECONDS; t += Time::deltaTime()) {
            const float k = t / GLIDE_SECONDS;
            const float eased = 1 - (1 - k) * (1 - k);
            if (Camera) Camera->transform().SetLocalPosition(CAMERA_FROM + (CAMERA_TO - CAMERA_FROM) * eased);
            co_await NextFrame{};
        }
        if (Camera) Camera->transform().SetLocalPosition(CAMERA_TO);
        if (UI::UIController* screens = UI::UIController::Current()) screens->Render(Types::UIName::CharacterIntro);
    }
};

}  // namespace

void BuildCharacterIntroPart(GameObject& root) {
    root.transform().SetPosition(INTRO_PLACE);
    const Core::GameState* game = Core::GameState::Current();
    const CharacterName character = game ? game->Character : CharacterName::Rollie;
    static const MaterialPtr rim = Paint(Color(0.85f, 0.45f, 0.35f));
    static const MaterialPtr glow = Glow(Color(1.0f, 0.9f, 0.7f), Color(0.45f, 0.36f, 0.2f));
    Part(root, PrimitiveType::Cylinder, "Stage", rim, {0, -0.06f, 0}, {1.6f, 0.06f, 1.6f});
    Part(root, PrimitiveType::Cylinder, "StageTop", glow, {0, -0.01f, 0}, {1.46f, 0.02f, 1.46f});
    GameObject* look = GameObject::Create("Look", &root.transform());
    look->transform().SetLocalRotation(Quaternion::Euler(0, 14, 0));
    BuildCharacterLook(*look, character);
    GameObject* key = Pivot(root, "IntroLight", Vector3::Zero(), {40, -150, 0});
    key->AddComponent<Light>(LightType::Directional)->intensity = 1.0f;
    GameObject* camera = Pivot(root, "IntroCamera", CAMERA_FROM, {12, 180, 0});
    auto* view = camera->AddComponent<Engine::Camera>();
    view->fieldOfView = 40;
    view->depth = 2;
    view->clearFlags = CameraClearFlags::SolidColor;
    view->backgroundColor = Color(0.22f, 0.18f, 0.4f);
    root.AddComponent<IntroGlide>()->Camera = camera;
}

}  // namespace Content
