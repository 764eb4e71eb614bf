#include "content/scenes/CompanionParts.h"

#include <string>
#include <vector>

#include "content/templates/Companions.h"
#include "content/templates/Modeling.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "game/progression/Rabuba/RabubaMenuRenderer.h"
#include "game/progression/Rabuba/RabubaRenderer.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;
using Types::Rabuba;

// Far below the floors and the other stages, out of every other camera's view.
constexpr Vector3 DISPLAY_POSITION{0, -400, 0};
constexpr Vector3 PICKER_POSITION{-160, 0, 0};
constexpr Vector3 PREVIEW_POSITION{-200, 0, 0};
// Where the preview's figure stands on its stage, and its layer, which its own shadow leaves alone.
constexpr Vector3 PREVIEW_FIGURE{-0.35f, 0, 0};
constexpr int PREVIEW_FIGURE_LAYER = 13;
// The night violet of the pass screens' cards.
constexpr Color NIGHT(0.09f, 0.07f, 0.19f);

// How far in front of the display's camera its canvas stands: at 25 metres through a 30 degree
// lens, the in-run display's 96-pixel anchor is about a metre across, the figures' height.
constexpr float CANVAS_DISTANCE = 25;
constexpr float DISPLAY_FIELD_OF_VIEW = 30;

// A stage's camera draws its stage in the stage's own light, whatever the scene around it is lit
// with: while it draws, its key light is the only light on, the ambient light is the stage's and
// there is no fog; everything is put back after it.
class StageLighting : public Component {
public:
    Ref<Light> Key;
    Color Ambient{0.42f, 0.42f, 0.48f};

protected:
    void OnEnable() override {
        auto* camera = gameObject().GetComponent<Camera>();
        if (!camera) return;
        _camera = camera;
        _pre = camera->AddPreRender([this] { Begin(); });
        _post = camera->AddPostRender([this] { End(); });
    }
    void OnDisable() override {
        if (_camera) {
            _camera->RemoveRenderCallback(_pre);
            _camera->RemoveRenderCallback(_post);
        }
        _camera = nullptr;
    }

private:
    void Begin() {
        _fog = RenderSettings::fog();
        _sky = RenderSettings::ambientSkyColor();
        _equator = RenderSettings::ambientEquatorColor();
        _ground = RenderSettings::ambientGroundColor();
        RenderSettings::SetFog(false);
        RenderSettings::SetAmbientLight(Ambient);
        _others.clear();
        for (Light* light : std::vector<Light*>(Light::allLights())) {
            if (light == Key.Get()) continue;
            _others.emplace_back(light);
            light->SetEnabled(false);
        }
        if (Key) Key->SetEnabled(true);
    }
    void End() {
        if (Key) Key->SetEnabled(false);
        for (const Ref<Light>& light : _others) {
            if (light) light->SetEnabled(true);
        }
        _others.clear();
        RenderSettings::SetFog(_fog);
        RenderSettings::SetAmbientSkyColor(_sky);
        RenderSettings::SetAmbientEquatorColor(_equator);
        RenderSettings::SetAmbientGroundColor(_ground);
    }

    Ref<Camera> _camera;
    int _pre = 0, _post = 0;
    bool _fog = false;
    Color _sky, _equator, _ground;
    std::vector<Ref<Light>> _others;
};

// The stage's key light, off but while its camera draws.
Light* KeyLight(GameObject& stage, const char* name, Vector3 euler, float intensity) {
    auto* light = Pivot(stage, name, Vector3::Zero(), euler)->AddComponent<Light>(LightType::Directional);
    light->intensity = intensity;
    light->SetEnabled(false);
    return light;
}

}  // namespace

void BuildCompanionDisplay(GameObject& ride) {
    GameObject* stage = GameObject::Create("CompanionDisplay", &ride.transform());
    stage->transform().SetPosition(DISPLAY_POSITION);

    GameObject* eye = Pivot(*stage, "CompanionCamera", Vector3::Zero());
    auto* camera = eye->AddComponent<Camera>();
    camera->depth = 5;
    camera->clearFlags = CameraClearFlags::Depth;
    camera->cullingMask = 1u << COMPANION_DISPLAY_LAYER;
    camera->fieldOfView = DISPLAY_FIELD_OF_VIEW;
    camera->nearClipPlane = 5;
    camera->farClipPlane = 60;
    GameObject* canvas = Pivot(*eye, "Canvas", {0, 0, CANVAS_DISTANCE});

    eye->AddComponent<StageLighting>()->Key = KeyLight(*stage, "CompanionLight", {35, 20, 0}, 0.8f);
    eye->SetActive(false);

    GameObject* holder = GameObject::Create("Companions", &stage->transform());
    auto* renderer = holder->AddComponent<::Rabuba::RabubaRenderer>();
    renderer->MarkerTemplate = COMPANION_MARKER_TEMPLATE;
    for (Rabuba rabuba : EnumNames<Rabuba>::Values()) {
        if (rabuba == Rabuba::None) continue;
        renderer->Rabubas.push_back(rabuba);
        renderer->Templates.push_back(CompanionTemplateName(rabuba));
    }
    renderer->Canvas = canvas;
    renderer->Camera = eye;
}

void BuildCompanionPickerPart(GameObject& root) {
    GameObject* stage = Pivot(root, "Stage", PICKER_POSITION);

    static const MaterialPtr rim = Paint(Color(1.0f, 0.48f, 0.69f));
    static const MaterialPtr top = Paint(Color(0.3f, 0.22f, 0.55f));
    GameObject* podium = Pivot(*stage, "Podium", Vector3::Zero());
    Part(*podium, PrimitiveType::Cylinder, "Base", rim, {0, -0.12f, 0}, {1.5f, 0.12f, 1.5f});
    Part(*podium, PrimitiveType::Cylinder, "Top", top, {0, 0.005f, 0}, {1.36f, 0.01f, 1.36f});
    // A little turned, so the figure shows its shape as well as its face.
    GameObject* spawn = Pivot(*podium, "SpawnPoint", {0, 0.01f, 0}, {0, -16, 0});

    // From the front (the figures face -z), far enough that the figure stands between the wallet
    // and the strip.
    GameObject* eye = Pivot(*stage, "PickerCamera", {0, 1.2f, -7.6f}, {9.4f, 0, 0});
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 40;
    camera->depth = 1;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = NIGHT;
    eye->AddComponent<StageLighting>()->Key = KeyLight(*stage, "PickerLight", {35, 30, 0}, 0.8f);

    auto* renderer = root.AddComponent<::Rabuba::RabubaMenuRenderer>();
    for (Rabuba rabuba : EnumNames<Rabuba>::Values()) {
        if (rabuba == Rabuba::None) continue;
        renderer->Names.push_back(rabuba);
        renderer->Templates.push_back(CompanionMenuTemplateName(rabuba));
    }
    renderer->SpawnPoint = spawn;
}

void BuildSettingsPart(GameObject& root) {
    GameObject* stage = Pivot(root, "Stage", PREVIEW_POSITION);

    static const MaterialPtr floor = Paint(Color(0.78f, 0.76f, 0.84f));
    static const MaterialPtr wall = Paint(Color(0.36f, 0.3f, 0.58f));
    static const MaterialPtr stripe = Paint(Color(0.98f, 0.82f, 0.25f));
    static const MaterialPtr post = Paint(Color(0.2f, 0.2f, 0.26f));
    static const MaterialPtr lamp = Glow(Color(1.0f, 0.9f, 0.6f), Color(1.0f, 0.8f, 0.4f));
    Part(*stage, PrimitiveType::Box, "Floor", floor, {0, -0.05f, 0.6f}, {6, 0.1f, 4});
    Part(*stage, PrimitiveType::Box, "Wall", wall, {0, 1.5f, 2.5f}, {6, 3, 0.2f});
    // Thin stripes on the wall: the detail that half resolution breaks into steps.
    for (int i = 0; i < 7; ++i) {
        Part(*stage, PrimitiveType::Box, "Stripe", stripe, {-1.5f + 0.3f * static_cast<float>(i), 1.75f, 2.38f},
             {0.04f, 0.9f, 0.02f}, {0, 0, 8});
    }

    GameObject* figure = Templates::Instantiate(CompanionMenuTemplateName(Rabuba::Orange), &stage->transform());
    if (figure) {
        figure->transform().SetLocalPosition(PREVIEW_FIGURE);
        figure->transform().SetLocalRotation(Quaternion::Euler(0, -20, 0));
        SetLayerAll(*figure, PREVIEW_FIGURE_LAYER);
    }
    // The figure's shadow, cast straight down onto the floor round its feet.
    GameObject* shadow = Pivot(*stage, "FigureShadow", PREVIEW_FIGURE + Vector3(0, 2, 0), {90, 0, 0});
    auto* projector = shadow->AddComponent<Projector>(Material::Create("Projector"));
    projector->orthographicSize = 0.55f;
    projector->farClipPlane = 3;
    projector->ignoreLayers = 1u << PREVIEW_FIGURE_LAYER;

    // A lamp on a post, showering sparks.
    Part(*stage, PrimitiveType::Cylinder, "LampPost", post, {0.95f, 0.6f, 0.9f}, {0.08f, 0.6f, 0.08f});
    Part(*stage, PrimitiveType::Sphere, "Lamp", lamp, {0.95f, 1.3f, 0.9f}, {0.3f, 0.3f, 0.3f});
    Spray sparks;
    sparks.rate = 40;
    sparks.lifetime = 0.9f;
    sparks.speed = 1.6f;
    sparks.startSize = 0.12f;
    sparks.endSize = 0.04f;
    sparks.spread = 40;
    sparks.gravity = {0, -2.5f, 0};
    sparks.startColor = Color(1.0f, 0.85f, 0.3f);
    sparks.endColor = Color(1.0f, 0.4f, 0.1f, 0);
    Emitter(*stage, "Sparks", {0.95f, 1.45f, 0.9f}, sparks);

    GameObject* eye = Pivot(*stage, "PreviewCamera", {0, 1.3f, -6.0f}, {6, 0, 0});
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 45;
    camera->depth = 1;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = NIGHT;
    eye->AddComponent<StageLighting>()->Key = KeyLight(*stage, "PreviewLight", {40, 25, 0}, 0.8f);
}

}  // namespace Content
