#include "content/scenes/CharacterPickPart.h"

#include "content/Content.h"
#include "content/templates/Modeling.h"
#include "content/templates/characters/Characters.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIDocument.h"
#include "game/characters/Skins/PicturePicker.h"
#include "game/characters/Skins/TextureController.h"
#include "game/characters/Vexlos/CharacterPickScene.h"
#include "game/characters/Vexlos/CharacterSpawner.h"
#include "game/core/Core/GameState.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;

// The carousel's own sky: a warm dusk behind the characters, which the menu's panels sit on.
constexpr Color BACKDROP(0.33f, 0.27f, 0.5f);

void BuildStage(GameObject& at, int index) {
    static const MaterialPtr top = Paint(Color(0.95f, 0.85f, 0.62f));
    static const MaterialPtr rim = Paint(Color(0.85f, 0.45f, 0.35f));
    static const MaterialPtr glow = Glow(Color(1.0f, 0.9f, 0.7f), Color(0.35f, 0.28f, 0.18f));
    Part(at, PrimitiveType::Cylinder, "Stage", rim, {0, -0.06f, 0}, {1.5f, 0.06f, 1.5f});
    Part(at, PrimitiveType::Cylinder, "StageTop", index % 2 ? top : glow, {0, -0.01f, 0}, {1.36f, 0.02f, 1.36f});
}

}  // namespace

void BuildCharacterPickScene(GameObject& carousel) {
    carousel.transform().SetPosition({CAROUSEL_X, 0, 0});
    // The stage brings its own key light from in front: behind the menu the scene's sun (and whatever
    // colour the last floor gave it) falls on the characters' backs.
    GameObject* key = Pivot(carousel, "CarouselLight", Vector3::Zero(), {40, -150, 0});
    key->AddComponent<Light>(LightType::Directional)->intensity = 0.9f;
    auto* pick = carousel.AddComponent<Vexlos::CharacterPickScene>();
    for (size_t i = 0; i < PLAYABLE_CHARACTERS.size(); ++i) {
        const CharacterName character = PLAYABLE_CHARACTERS[i];
        GameObject* spot = Pivot(carousel, ToString(character).data(), {-CAROUSEL_STEP * static_cast<float>(i), 0, 0});
        BuildStage(*spot, static_cast<int>(i));
        GameObject* look = GameObject::Create("Look", &spot->transform());
        // Turned a little toward the light, so the face and one side both show.
        look->transform().SetLocalRotation(Quaternion::Euler(0, 14, 0));
        BuildCharacterLook(*look, character);
        pick->CharacterList.push_back(character);
    }
    GameObject* camera = Pivot(carousel, "CarouselCamera", Vector3::Zero(), {9, 180, 0});
    auto* view = camera->AddComponent<Camera>();
    view->fieldOfView = 40;
    view->depth = 1;
    view->clearFlags = CameraClearFlags::SolidColor;
    view->backgroundColor = BACKDROP;
    pick->Camera = camera;
    // Framed a little low, so the character stands clear of the title across the top of the menu.
    pick->CameraStart = {0, 1.05f, 3.6f};
    pick->CameraD = {-CAROUSEL_STEP, 0, 0};
    pick->PlaceCamera();
}

void BuildCharacterServices() {
    GameObject* services = GameObject::Create("CharacterServices");
    auto* spawner = services->AddComponent<Vexlos::CharacterSpawner>();
    for (CharacterName character : PLAYABLE_CHARACTERS) {
        spawner->CharacterNames.push_back(character);
        spawner->CharacterTemplates.push_back(CharacterTemplateName(character));
    }
    auto* textures = services->AddComponent<Skins::TextureController>();
    for (const CustomSkin& custom : CustomSkins()) {
        textures->Characters.push_back(custom.character);
        textures->Skins.push_back(custom.skin);
        textures->Materials.push_back(custom.material);
    }
    // The list a picture is picked from where the desktop has no chooser: over every screen.
    GameObject* list = GameObject::Create("PicturePicker", &services->transform(), false);
    auto* document = list->AddComponent<UI::UIDocument>();
    UI::PanelSettings settings;
    settings.scaleMode = UI::PanelScaleMode::ScaleWithScreenSize;
    settings.referenceResolution = {1080.0f, 1920.0f};
    settings.screenMatch = UI::ScreenMatch::Expand;
    document->SetPanel(UI::Panel::Create(settings));
    document->SetSortingOrder(100);
    document->SetSource(Path("ui/gallery/PicturePicker.xml"));
    services->AddComponent<Skins::PicturePicker>()->Document = document;
}

}  // namespace Content
