#include "content/scenes/CharacterPickPart.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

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

// Keeps on only the stages the carousel's camera sees: the others are switched off, so their
// characters are neither posed nor gathered for drawing. It is decided just before the camera
// draws, after whatever paged the carousel that frame, and from the camera's own aspect, so a wide
// window that shows the neighbours keeps them.
class VisibleStages : public Component {
public:
    // Given here, so that an enable on being added finds them.
    VisibleStages(std::vector<Ref<GameObject>> spots, Camera* view) : Spots(std::move(spots)), View(view) {}

    std::vector<Ref<GameObject>> Spots;
    Ref<Camera> View;

protected:
    void OnEnable() override {
        if (Camera* view = View.Get()) {
            _camera = view;
            _callback = view->AddPreRender([this] { Choose(); });
        }
    }
    void OnDisable() override {
        if (Camera* view = _camera.Get()) view->RemoveRenderCallback(_callback);
        _camera = nullptr;
    }

private:
    void Choose() {
        Camera* view = View.Get();
        if (!view) return;
        // A stage's slot along the row, from its floor to well over the tallest head.
        constexpr float HALF = CAROUSEL_STEP / 2;
        const Vector3 row = transform().right() * HALF;
        for (const Ref<GameObject>& ref : Spots) {
            GameObject* spot = ref.Get();
            if (!spot) continue;
            const Vector3 at = spot->transform().position();
            float left = INFINITY, right = -INFINITY;
            bool behind = false;
            for (const Vector3 corner :
                 {at - row, at + row, at - row + Vector3::Up() * 2.5f, at + row + Vector3::Up() * 2.5f}) {
                const Vector3 seen = view->WorldToViewportPoint(corner);
                behind = behind || seen.z <= 0;
                left = std::min(left, seen.x);
                right = std::max(right, seen.x);
            }
            const bool visible = !behind && right >= 0 && left <= 1;
            if (spot->activeSelf() != visible) spot->SetActive(visible);
        }
    }

    Ref<Camera> _camera;
    int _callback = 0;
};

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
    std::vector<Ref<GameObject>> spots;
    for (size_t i = 0; i < PLAYABLE_CHARACTERS.size(); ++i) {
        const CharacterName character = PLAYABLE_CHARACTERS[i];
        const std::string name(ToString(character));
        GameObject* spot = Pivot(carousel, name.c_str(), {-CAROUSEL_STEP * static_cast<float>(i), 0, 0});
        spots.emplace_back(spot);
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
    carousel.AddComponent<VisibleStages>(std::move(spots), view);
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
