#include "content/scenes/StoryParts.h"

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/scenes/PartNavigation.h"
#include "content/scenes/SceneParts.h"
#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "content/templates/altered/Altereds.h"
#include "content/templates/characters/Characters.h"
#include "content/templates/rooms/Rooms.h"
#include "engine/animation/Animator.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshIgnore.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Core/GameState.h"
#include "game/core/Triggers/Trigger.h"
#include "game/progression/Cinematics/CharacterIntroController.h"
#include "game/progression/Cinematics/IntroCinematic.h"
#include "game/progression/Cinematics/PrologueController.h"
#include "game/progression/Cinematics/PrologueFinishController.h"
#include "game/progression/Cinematics/PrologueLevel.h"
#include "game/progression/Cinematics/StoryStates.h"
#include "game/screens/UIComponents/PrologueComponent.h"
#include "game/world/Level/Generator.h"
#include "game/world/Machines/Machine.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;
using Code = Level::Generator::R;

constexpr float STEP = Level::Generator::STEP;
constexpr int CENTRE = Level::Generator::MAP_SIZE / 2;

// A cell of the floor map, placed as the generator places it (map left is +x, map up is -z), in the
// level's own space.
Vector3 Cell(int row, int column) {
    return {STEP * static_cast<float>(CENTRE - column), 0, STEP * static_cast<float>(row - CENTRE)};
}

// The prologue's floor: the lift at the entrance (10, 10); above it the machine room, open down
// and right; to its right the hall; at the hall's right the dead end of the altered employee.
struct Piece {
    int row, column;
    Code code;
};
constexpr Piece PIECES[] = {
    {9, 10, Code::Path},   {8, 10, Code::TDownRight}, {7, 10, Code::NoPath}, {8, 9, Code::NoPath},
    {8, 11, Code::Path},   {8, 12, Code::HallH},      {7, 12, Code::NoPath}, {9, 12, Code::NoPath},
    {8, 13, Code::Path},   {8, 14, Code::EndRight},   {7, 14, Code::NoPath}, {9, 14, Code::NoPath},
    {8, 15, Code::NoPath},
};
constexpr Types::Rooms THEME = Types::Rooms::Office;
constexpr float PROLOGUE_MACHINE_SPEED = 3.5f;

// How long the intro's set and the prologue's cameras see.
constexpr float CINEMATIC_FOV = 50;
constexpr float CINEMATIC_DEPTH = 3;

// The lift's right door leaf follows the left one, mirrored, as the finish closes the door.
class MirrorLeaf : public Component {
public:
    Ref<GameObject> Leader;

protected:
    void LateUpdate() override {
        if (!Leader) return;
        const Vector3 at = Leader->transform().localPosition();
        transform().SetLocalPosition({-at.x, at.y, at.z});
    }
};

GameObject* CinematicCamera(GameObject& root, const char* name, Vector3 at, Vector3 euler, Color background) {
    GameObject* go = Pivot(root, name, at, euler);
    auto* camera = go->AddComponent<Camera>();
    camera->fieldOfView = CINEMATIC_FOV;
    camera->depth = CINEMATIC_DEPTH;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    go->SetActive(false);
    return go;
}

Transform* Marker(GameObject& root, const char* name, Vector3 at, Vector3 euler = Vector3::Zero()) {
    return &Pivot(root, name, at, euler)->transform();
}

Color ThemeLight() {
    for (const RoomLight& light : RoomLights()) {
        if (light.room == THEME) return light.light;
    }
    return Color(1, 1, 1);
}

// The rooms, the lights over them and the navigation built from them.
void BuildRooms(GameObject& root) {
    const Vector3 origin = root.transform().position();
    for (const Piece& piece : PIECES) {
        Templates::Instantiate(RoomTemplateName(THEME, piece.code), origin + Cell(piece.row, piece.column),
                               Quaternion::Identity(), &root.transform());
    }
    GameObject* sun = Pivot(root, "PrologueLight", Vector3::Zero(), {52, -35, 0});
    auto* light = sun->AddComponent<Light>(LightType::Directional);
    light->color = ThemeLight();
    light->intensity = 0.95f;
    for (const Piece& piece : PIECES) {
        if (piece.code == Code::Path || piece.code == Code::NoPath) continue;
        GameObject* lamp = Pivot(root, "RoomLamp", Cell(piece.row, piece.column) + Vector3{0, 2.4f, 0});
        auto* bulb = lamp->AddComponent<Light>(LightType::Point);
        bulb->color = Color(1.0f, 0.93f, 0.8f);
        bulb->intensity = 0.8f;
        bulb->range = 5.5f;
    }
}

// The lift car on the entrance cell, its left leaf open (the right one follows it) and the finish
// trigger inside; the finish cinematic's cameras and door ends.
GameObject* BuildLift(GameObject& root, Cinematics::PrologueFinishController*& finish) {
    GameObject* car = GameObject::Create("PrologueElevator", &root.transform());
    ElevatorParts parts = BuildElevatorModel(*car);
    MakeEntrancePiece(*car);
    parts.left.leaf->transform().SetLocalPosition(parts.left.openPos);
    parts.right.leaf->transform().SetLocalPosition(parts.right.openPos);
    parts.right.leaf->AddComponent<MirrorLeaf>()->Leader = parts.left.leaf;
    for (ElevatorParts::Door* door : {&parts.left, &parts.right}) door->leaf->AddComponent<NavMeshIgnore>();
    parts.nextLevel.display.display->SetActive(true);
    parts.nextLevel.display.text->SetText("Way out");
    for (ElevatorParts::Display* display : {&parts.returnExit.returnDisplay, &parts.returnExit.earlyReturnDisplay,
                                            &parts.doubleReturn.returnDisplay, &parts.doubleReturn.floorDisplay}) {
        display->display->SetActive(false);
    }
    // The back of the car: stepping in out of the doorway is getting away.
    GameObject* volume = Pivot(*car, "PrologueFinishTrigger", {0, 1, 0.6f});
    volume->AddComponent<BoxCollider>(Vector3{2.2f, 2, 1.4f})->SetIsTrigger(true);
    volume->AddComponent<Triggers::Trigger>()->Type = Types::Trigger::PrologueFinish;

    GameObject* go = GameObject::Create("PrologueFinish", &root.transform(), false);
    finish = go->AddComponent<Cinematics::PrologueFinishController>();
    const Color hall(0.12f, 0.12f, 0.18f);
    // Across the machine room at the door as it shuts on the rider; the car's front from its other
    // side, higher; high over the car as it goes.
    finish->Camera1 = CinematicCamera(*go, "FinishCamera1", {1.6f, 1.5f, -6.6f}, {4, 339, 0}, hall);
    finish->Camera2 = CinematicCamera(*go, "FinishCamera2", {-1.7f, 2.3f, -6.4f}, {12, 27, 0}, hall);
    finish->Camera3 = CinematicCamera(*go, "FinishCamera3", {0, 7.5f, -6.5f}, {48, 0, 0}, hall);
    finish->Door = parts.left.leaf;
    finish->DoorFrom = Marker(*car, "DoorFrom", parts.left.openPos);
    finish->DoorTo = Marker(*car, "DoorTo", parts.left.closePos);
    return car;
}

// The shutter that closes the machine room from the hall (sinking into the floor) and the door of
// the dead end (swinging open into it), each a solid panel left out of the navigation.
GameObject* Shutter(GameObject& root, const char* name, Vector3 at, Vector3 size, Vector3 offset,
                    const MaterialPtr& paint) {
    GameObject* pivot = Pivot(root, name, at);
    Solid(*pivot, "Panel", paint, offset, size);
    Part(*pivot, PrimitiveType::Box, "Stripe", Paint(Color(0.95f, 0.75f, 0.15f)), offset + Vector3{0, 0.6f, 0},
         {size.x + 0.02f, 0.18f, size.z + 0.02f});
    pivot->AddComponent<NavMeshIgnore>();
    return pivot;
}

void BuildPrologue(GameObject& root) {
    root.transform().SetPosition({PROLOGUE_X, 0, PROLOGUE_Z});
    BuildRooms(root);
    Cinematics::PrologueFinishController* finish = nullptr;
    BuildLift(root, finish);

    const Vector3 machineRoom = Cell(8, 10);
    const Vector3 hall = Cell(8, 12);
    const Vector3 deadEnd = Cell(8, 14);

    // The one machine, against the machine room's far wall, with one timing check on the way.
    GameObject* machineObject = Templates::Instantiate(
        MACHINE_TEMPLATE, root.transform().position() + machineRoom + Vector3{0, 0, -(STEP - 1.15f)},
        Quaternion::Identity(), &root.transform());
    if (machineObject) {
        if (auto* machine = machineObject->GetComponent<Machines::Machine>()) {
            machine->ManualChecksEnabled = true;
            machine->ManualChecksLimits = {0.35f};
            // A first machine that takes half a minute, not a floor's two.
            machine->SpeedMod = PROLOGUE_MACHINE_SPEED;
        }
    }

    // The altered employee, at the back of the dead end, facing the door.
    GameObject* alteredObject = Templates::Instantiate(AlteredTemplate(Types::AlteredName::Vexlo),
                                                       root.transform().position() + deadEnd + Vector3{-1.4f, 0, 0},
                                                       Quaternion::Euler(0, 90, 0), &root.transform());
    NavMeshAgent* agent = alteredObject ? alteredObject->GetComponent<NavMeshAgent>() : nullptr;
    if (agent) agent->SetEnabled(false);

    // What the pick-up hint is about: a crate and a mind disc along the hall's walls.
    const Vector3 at = root.transform().position();
    Templates::Instantiate(ITEM_BOX_TEMPLATE, at + hall + Vector3{-0.1f, 0, -1.6f}, Quaternion::Identity(),
                           &root.transform());
    Templates::Instantiate(DISC_TEMPLATE, at + hall + Vector3{-0.1f, 0, 1.5f}, Quaternion::Euler(0, 180, 0),
                           &root.transform());

    // The hall's far end, before the dead end's door: walking on is meeting the altered employee.
    GameObject* meet = Pivot(root, "PrologueAlteredTrigger", hall + Vector3{-1.5f, 1, 0});
    meet->AddComponent<BoxCollider>(Vector3{1.4f, 2, 3.0f})->SetIsTrigger(true);
    meet->AddComponent<Triggers::Trigger>()->Type = Types::Trigger::PrologueAltered;

    const MaterialPtr steel = Paint(Color(0.55f, 0.6f, 0.7f));
    const Vector3 shutterAt = Cell(8, 11);
    GameObject* wall1 = Shutter(root, "Wall1", shutterAt, {0.2f, 2.3f, 1.9f}, {0, 1.15f, 0}, steel);
    const Vector3 doorHinge = Cell(8, 13) + Vector3{0, 0, -0.95f};
    GameObject* wall2 =
        Shutter(root, "Wall2", doorHinge, {0.12f, 2.2f, 1.9f}, {0, 1.1f, 0.95f}, Paint(Color(0.62f, 0.32f, 0.26f)));

    GameObject* character = nullptr;
    const Core::GameState* game = Core::GameState::Current();
    const CharacterName who = game ? game->Character : CharacterName::Rollie;
    character = Templates::Instantiate(CharacterTemplateName(who), &root.transform());
    if (character) {
        // Placed while asleep, so that its components wake already at the pose.
        character->SetActive(false);
        // Just out of the lift it came in, facing the machine room.
        character->transform().SetPositionAndRotation(root.transform().position() + Cell(9, 10),
                                                      Quaternion::Euler(0, 180, 0));
    }

    auto* script = root.AddComponent<Cinematics::PrologueController>();
    script->Character = character;
    const Color view(0.1f, 0.1f, 0.16f);
    // Over the lift down into the machine room; at the shutter from the machine room; at the dead
    // end's door from the hall, closing in on the altered employee.
    script->Camera1 = CinematicCamera(root, "Camera1", {0, 6, 3}, {35, 180, 0}, view);
    script->Camera1From = Marker(root, "Camera1From", {0, 6, 3}, {35, 180, 0});
    script->Camera1To = Marker(root, "Camera1To", machineRoom + Vector3{0.8f, 2.2f, 1.6f}, {18, 190, 0});
    script->Wall1 = wall1;
    script->Wall1From = Marker(root, "Wall1From", shutterAt);
    script->Wall1To = Marker(root, "Wall1To", shutterAt + Vector3{0, -2.45f, 0});
    script->Camera2 = CinematicCamera(root, "Camera2", machineRoom + Vector3{1.2f, 1.8f, 0.6f}, {10, 255, 0}, view);
    script->Camera2From = Marker(root, "Camera2From", machineRoom + Vector3{1.2f, 1.8f, 0.6f}, {10, 255, 0});
    script->Camera2To = Marker(root, "Camera2To", hall + Vector3{2.2f, 1.8f, 0}, {16, 270, 0});
    script->Camera3 = CinematicCamera(root, "Camera3", hall + Vector3{1.0f, 1.7f, 1.0f}, {8, 255, 0}, view);
    script->Camera3From = Marker(root, "Camera3From", hall + Vector3{1.0f, 1.7f, 1.0f}, {8, 255, 0});
    script->Camera3To = Marker(root, "Camera3To", deadEnd + Vector3{1.2f, 1.5f, 0.4f}, {10, 262, 0});
    script->Wall2 = wall2;
    script->Wall2From = Marker(root, "Wall2From", doorHinge);
    script->Wall2To = Marker(root, "Wall2To", doorHinge, {0, -100, 0});
    script->AltAgent = agent;

    GameObject* display = BuildPrologueDisplay(&root.transform());

    auto* level = root.AddComponent<Cinematics::PrologueLevel>();
    level->Controller = script;
    level->Character = character;
    level->FinishCinematic = &finish->gameObject();
    level->Display = display;

    auto* navigation = root.AddComponent<NavMeshSurface>();
    navigation->collectObjects = NavMeshCollectObjects::Children;
    SetUpRoomNavigation(*navigation);
    auto* built = root.AddComponent<PartNavigation>();
    built->Surface = navigation;
    built->Part = "prologue";
    if (character) character->SetActive(true);
}

// The intro's set: the new hire before the machine the flower grew on, in a dark room with a
// backdrop that flares as the last shot comes.
void BuildIntroSet(GameObject& root) {
    root.transform().SetPosition({PROLOGUE_X, 0, PROLOGUE_Z + 60});
    static const MaterialPtr floor = Paint(Color(0.32f, 0.3f, 0.36f));
    static const MaterialPtr backdrop = Paint(Color(0.2f, 0.22f, 0.34f));
    static const MaterialPtr astonished = Glow(Color(1.0f, 0.86f, 0.3f), Color(0.9f, 0.65f, 0.15f));
    Part(root, PrimitiveType::Cylinder, "Floor", floor, {0, -0.05f, 0}, {6, 0.05f, 6});
    GameObject* back = Part(root, PrimitiveType::Box, "Backdrop", backdrop, {0, 2.5f, 2.2f}, {9, 5, 0.1f});
    Templates::Instantiate(MACHINE_TEMPLATE, root.transform().position() + Vector3{1.3f, 0, 1.0f},
                           Quaternion::Euler(0, 200, 0), &root.transform());
    GameObject* stem = Part(root, PrimitiveType::Cylinder, "FlowerStem", Paint(Color(0.23f, 0.62f, 0.3f)),
                            {1.3f, 1.75f, 1.0f}, {0.04f, 0.25f, 0.04f});
    (void)stem;
    Part(root, PrimitiveType::Sphere, "FlowerHead", Glow(Color(1.0f, 0.45f, 0.7f), Color(0.5f, 0.15f, 0.3f)),
         {1.3f, 2.05f, 1.0f}, {0.26f, 0.26f, 0.12f});
    GameObject* look = GameObject::Create("Look", &root.transform());
    look->transform().SetLocalPosition({-0.5f, 0, 0});
    look->transform().SetLocalRotation(Quaternion::Euler(0, 160, 0));
    const CharacterLook built = BuildCharacterLook(*look, CharacterName::Rollie);
    GameObject* key = Pivot(root, "IntroLight", Vector3::Zero(), {40, 200, 0});
    key->AddComponent<Light>(LightType::Directional)->intensity = 1.0f;
    GameObject* camera =
        CinematicCamera(root, "IntroCamera", {0.45f, 1.35f, -5.6f}, {4, 0, 0}, Color(0.1f, 0.1f, 0.16f));
    camera->SetActive(true);

    auto* set = root.AddComponent<Cinematics::IntroCinematic>();
    set->Renderer = back->GetComponent<Renderer>();
    set->Animator = built.animators.empty() ? nullptr : built.animators.front();
    set->AstonishedMat = astonished;
}

// A character's model as the introduction shows it, turned a little toward the camera.
void BuildIntroLook(GameObject& root, CharacterName character) {
    root.transform().SetLocalRotation(Quaternion::Euler(0, 14, 0));
    BuildCharacterLook(root, character);
}

}  // namespace

GameObject* BuildPrologueDisplay(Transform* parent) {
    GameObject* display = GameObject::Create("PrologueDisplay", parent, false);
    auto* screen = display->AddComponent<UIComponents::PrologueComponent>();
    screen->Run = Picture("images/run.svg");
    screen->Walk = Picture("images/walk.svg");
    screen->Oil = Picture("images/oil.svg");
    screen->Mind = Picture("images/mind.svg");
    for (const char* kind : {"claws", "splat", "crack"}) {
        screen->Attacks.push_back(Picture(std::string("images/story/attack-") + kind + ".svg"));
    }
    auto* document = display->AddComponent<Engine::UI::UIDocument>();
    document->SetPanel(FittedPanel({720.0f, 1280.0f}));
    document->SetSource(Path("ui/screens/Prologue.xml"));
    screen->document = document;
    return display;
}

std::string IntroLookTemplate(CharacterName character) {
    return "IntroLook" + std::string(Engine::ToString(character));
}

void RegisterStoryTemplates() {
    Templates::Register(Cinematics::StoryStates::INTRO_PART, BuildIntroSet);
    Templates::Register(Cinematics::StoryStates::PROLOGUE_PART, BuildPrologue);
    for (CharacterName character : PLAYABLE_CHARACTERS) {
        Templates::Register(IntroLookTemplate(character),
                            [character](GameObject& root) { BuildIntroLook(root, character); });
    }
}

}  // namespace Content
