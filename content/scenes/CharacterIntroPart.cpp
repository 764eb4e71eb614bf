/*
 * Builds the introduction's stage, light and camera, then wires them into a
 * CharacterIntroController. The camera and the halo each get a pair of marker transforms for the
 * start and end of their movement, and the controller receives every playable character with the
 * name of its look template. It is created switched off and switched on as the last step, because
 * it begins work as soon as it is active.
 */
#include "content/scenes/CharacterIntroPart.h"

#include "content/scenes/CharacterPickPart.h"
#include "content/scenes/StoryParts.h"
#include "content/templates/Modeling.h"
#include "content/templates/characters/Characters.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/progression/Cinematics/CharacterIntroController.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;

// Beside the carousel, so the two never share a frame.
constexpr Vector3 INTRO_PLACE{CAROUSEL_X, 0, 40};
// Each position goes with the pitch used at its marker: 12 degrees from here and 6 from CAMERA_TO.
// Both centre lines cross the character's axis at a height of 0.6 to 0.7, so the figure stays
// centred as the distance shrinks from 7.5 to 4. Change a position and its pitch together.
constexpr Vector3 CAMERA_FROM{0, 2.2f, 7.5f};
constexpr Vector3 CAMERA_TO{0, 1.1f, 4.0f};
// The halo behind the character rises with the camera's glide.
constexpr Vector3 SPHERE_FROM{0, 0.2f, -1.6f};
constexpr Vector3 SPHERE_TO{0, 1.0f, -1.4f};

}  // namespace

void BuildCharacterIntroPart(GameObject& root) {
    root.transform().SetPosition(INTRO_PLACE);
    static const MaterialPtr rim = Paint(Color(0.85f, 0.45f, 0.35f));
    static const MaterialPtr glow = Glow(Color(1.0f, 0.9f, 0.7f), Color(0.45f, 0.36f, 0.2f));
    static const MaterialPtr halo = Glow(Color(1.0f, 0.78f, 0.45f), Color(0.6f, 0.4f, 0.2f));
    Part(root, PrimitiveType::Cylinder, "Stage", rim, {0, -0.06f, 0}, {1.6f, 0.06f, 1.6f});
    Part(root, PrimitiveType::Cylinder, "StageTop", glow, {0, -0.01f, 0}, {1.46f, 0.02f, 1.46f});
    // Starts exactly at its SphereFrom marker, as the camera does at CameraFrom, so neither jumps
    // when the glide begins.
    GameObject* sphere = Part(root, PrimitiveType::Sphere, "Halo", halo, SPHERE_FROM, {2.2f, 2.2f, 0.2f});
    GameObject* spawn = Pivot(root, "SpawnPoint", Vector3::Zero());
    GameObject* key = Pivot(root, "IntroLight", Vector3::Zero(), {40, -150, 0});
    key->AddComponent<Light>(LightType::Directional)->intensity = 1.0f;
    GameObject* camera = Pivot(root, "IntroCamera", CAMERA_FROM, {12, 180, 0});
    auto* view = camera->AddComponent<Engine::Camera>();
    view->fieldOfView = 40;
    // Above the depth of 1 used by the carousel and both pass stages, so this view is drawn over
    // theirs.
    view->depth = 2;
    view->clearFlags = CameraClearFlags::SolidColor;
    view->backgroundColor = Color(0.22f, 0.18f, 0.4f);

    // Off while it is wired: its routine starts when it is switched on, with every reference set.
    GameObject* go = GameObject::Create("CharacterIntro", &root.transform(), false);
    auto* intro = go->AddComponent<Cinematics::CharacterIntroController>();
    intro->Camera = camera;
    // The markers are children of the root and not of the camera or halo, so they hold still while
    // those move.
    intro->CameraFrom = &Pivot(root, "CameraFrom", CAMERA_FROM, {12, 180, 0})->transform();
    intro->CameraTo = &Pivot(root, "CameraTo", CAMERA_TO, {6, 180, 0})->transform();
    intro->Sphere = sphere;
    intro->SphereFrom = &Pivot(root, "SphereFrom", SPHERE_FROM)->transform();
    intro->SphereTo = &Pivot(root, "SphereTo", SPHERE_TO)->transform();
    intro->SpawnPoint = spawn;
    // The two lists are matched by index, so they must be filled together.
    for (CharacterName character : PLAYABLE_CHARACTERS) {
        intro->Characters.push_back(character);
        intro->Templates.push_back(IntroLookTemplate(character));
    }
    // Any reference added to the controller later has to be set above this line.
    go->SetActive(true);
}

}  // namespace Content
