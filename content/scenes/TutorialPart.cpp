#include "content/scenes/TutorialPart.h"

#include <string>
#include <vector>

#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "content/templates/altered/Altereds.h"
#include "content/templates/rooms/RoomKit.h"
#include "content/templates/rooms/Rooms.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/TextLabel.h"
#include "game/characters/Vexlos/CharacterSpawner.h"
#include "game/core/Core/GameState.h"
#include "game/core/Triggers/Trigger.h"
#include "game/progression/Cinematics/TutorialV3Controller.h"
#include "game/progression/Tutorial/TutorialStates.h"
#include "game/world/Level/MachinePoint.h"
#include "game/world/Level/ReturnTrigger.h"

namespace Content {
namespace {

using namespace Engine;
using Code = Level::Generator::R;

constexpr Types::Rooms THEME = Types::Rooms::Office;
constexpr float STEP = Level::Generator::STEP;
// The level's cameras draw over the scene's own, as the character's does.
constexpr float CAMERA_DEPTH = 2;
// The wall that shuts the employee's room sinks into the floor when it opens.
constexpr Vector3 WALL_SIZE{0.3f, 2.3f, 2.0f};
constexpr float WALL_X = -(STEP - Rooms::WALL_THICKNESS / 2 - WALL_SIZE.x / 2);
// The wall stops the player but is left out of the navigation mesh, which is built once: when it
// has sunk, the employee's way out is already there.
constexpr int WALL_LAYER = 10;

// A piece of the three rooms, on its map cell (row and column of the floor grid, the entrance at
// the centre cell).
struct Piece {
    Code code;
    int row, column;
};
// The centre room opens toward the elevator and both side rooms; every other side is closed.
constexpr Piece PIECES[] = {
    {Code::Path, 9, 10},    {Code::TDown, 8, 10},    {Code::Path, 8, 9},    {Code::Path, 8, 11},
    {Code::EndLeft, 8, 8},  {Code::EndRight, 8, 12}, {Code::NoPath, 10, 9}, {Code::NoPath, 10, 11},
    {Code::NoPath, 11, 10}, {Code::NoPath, 7, 10},   {Code::NoPath, 7, 8},  {Code::NoPath, 9, 8},
    {Code::NoPath, 8, 7},   {Code::NoPath, 7, 12},   {Code::NoPath, 9, 12}, {Code::NoPath, 8, 13},
};

Vector3 CellPosition(int row, int column) {
    constexpr int CENTRE = Level::Generator::MAP_SIZE / 2;
    return {STEP * static_cast<float>(CENTRE - column), 0, STEP * static_cast<float>(row - CENTRE)};
}

// Spawns the chosen character in the car once the level stands, and hands its camera to the script.
class TutorialStart : public Component {
public:
    Ref<Cinematics::TutorialV3Controller> Script;
    Ref<NavMeshSurface> Surface;
    Ref<Transform> PlayerStart;

protected:
    void Start() override {
        StartRoutine(BuildNavigation());
        Vexlos::CharacterSpawner* spawner = Vexlos::CharacterSpawner::Current();
        const Core::GameState* game = Core::GameState::Current();
        if (!spawner || !game || !PlayerStart) {
            Log::Error("tutorial: no character spawner or game state; the level has no player");
            return;
        }
        GameObject* character =
            spawner->Spawn(game->Character, PlayerStart->position(), PlayerStart->rotation(), &transform());
        if (!character || !Script) return;
        for (Camera* camera : character->GetComponentsInChildren<Camera>(true)) {
            if (camera->gameObject().CompareTag("MainCamera")) Script->CharacterCamera = &camera->gameObject();
        }
    }

private:
    // A frame on, once every piece has woken and turned to its place, as a floor builds its own.
    Routine BuildNavigation() {
        co_await NextFrame{};
        if (!Surface) co_return;
        const Status built = Surface->BuildNavMesh();
        if (!built.IsOk()) Log::Error("tutorial: the navigation mesh was not built: " + built.Error());
    }
};

GameObject* CinematicCamera(GameObject& root, const char* name) {
    GameObject* go = GameObject::Create(name, &root.transform(), false);
    auto* camera = go->AddComponent<Camera>();
    camera->depth = CAMERA_DEPTH;
    camera->fieldOfView = 60;
    camera->nearClipPlane = 0.1f;
    return go;
}

// A pose for a camera at `at` looking toward `to`.
Transform* Pose(GameObject& root, const char* name, Vector3 at, Vector3 to) {
    GameObject* go = Modeling::Pivot(root, name, at);
    go->transform().LookAt(to);
    return &go->transform();
}

void BuildRooms(GameObject& root) {
    for (const Piece& piece : PIECES) {
        GameObject* room = Templates::Instantiate(RoomTemplateName(THEME, piece.code), &root.transform());
        if (room) room->transform().SetLocalPosition(CellPosition(piece.row, piece.column));
    }
}

// The ride's car, its return exit the level's way out once the machine is done; the other two exits
// stay dark.
void BuildElevator(GameObject& root) {
    GameObject* car = GameObject::Create("Elevator", &root.transform());
    ElevatorParts parts = BuildElevatorModel(*car);
    parts.nextLevel.display.display->SetActive(false);
    parts.doubleReturn.returnDisplay.display->SetActive(false);
    parts.doubleReturn.floorDisplay.display->SetActive(false);
    Level::ReturnTrigger* exit = AddReturnExit(parts.returnExit);
    exit->EarlyReturnEnabled = false;
    exit->ReturnState = Types::State::TutorialV3Finish;
    MakeEntrancePiece(*car);
}

// The machine against the machine room's first closed wall, where the room keeps its spot.
void BuildMachine(GameObject& root) {
    Vector3 at{TUTORIAL_SIDE_ROOM_X, 0, TUTORIAL_ROOMS_Z - (Rooms::INNER - Rooms::MACHINE_OFFSET)};
    Quaternion facing = Quaternion::Identity();
    for (Transform* child : root.transform().children()) {
        if (child->position().x < STEP) continue;
        if (auto* point = child->gameObject().GetComponentInChildren<Level::MachinePoint>(true)) {
            at = point->transform().position();
            facing = point->transform().rotation();
            break;
        }
    }
    GameObject* machine = Templates::Instantiate(MACHINE_TEMPLATE, &root.transform());
    if (machine) machine->transform().SetPositionAndRotation(at, facing);
}

struct Employee {
    GameObject* body = nullptr;
    NavMeshAgent* agent = nullptr;
};

// The altered employee waits just past the wall in the far room, its agent held until the script
// lets it go.
Employee BuildEmployee(GameObject& root) {
    Employee employee;
    const std::vector<std::string> kinds = AlteredTemplates();
    if (kinds.empty()) return employee;
    employee.body = Templates::Instantiate(kinds.front(), &root.transform());
    if (!employee.body) return employee;
    employee.body->transform().SetLocalPosition({-TUTORIAL_SIDE_ROOM_X + 1.6f, 0, TUTORIAL_ROOMS_Z});
    employee.body->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    employee.agent = employee.body->GetComponent<NavMeshAgent>();
    if (employee.agent) employee.agent->SetEnabled(false);
    return employee;
}

void BuildWall(GameObject& root, Cinematics::TutorialV3Controller& script) {
    const Vector3 closed{WALL_X, WALL_SIZE.y / 2, TUTORIAL_ROOMS_Z};
    GameObject* wall = Modeling::Solid(root, "Wall", Modeling::Paint(Color(0.72f, 0.74f, 0.78f)), closed, WALL_SIZE);
    wall->SetLayer(WALL_LAYER);
    // Warning bands across the side the player sees.
    const auto stripe = Modeling::Paint(Color(0.98f, 0.76f, 0.16f));
    for (int i = 0; i < 3; ++i) {
        Modeling::Part(*wall, PrimitiveType::Box, "Stripe", stripe, {0.52f, -0.3f + 0.3f * static_cast<float>(i), 0},
                       {0.05f, 0.08f, 0.96f});
    }
    GameObject* shadow =
        Modeling::Part(root, PrimitiveType::Box, "WallShadow", Modeling::Paint(Color(0.16f, 0.17f, 0.2f)),
                       {WALL_X + 0.35f, 0.005f, TUTORIAL_ROOMS_Z}, {0.5f, 0.01f, WALL_SIZE.z});
    script.Wall = wall;
    script.WallShadow = shadow;
    script.WallFrom = &Modeling::Pivot(root, "WallFrom", closed)->transform();
    script.WallTo = &Modeling::Pivot(root, "WallTo", closed - Vector3{0, WALL_SIZE.y + 0.05f, 0})->transform();

    // Red lamps over the opened doorway and a red glow in the employee's room.
    GameObject* warning = GameObject::Create("WarningEffect", &root.transform(), false);
    const auto lamp = Modeling::Glow(Color(0.9f, 0.12f, 0.1f), Color(1.0f, 0.15f, 0.1f));
    for (float z : {-1.1f, 1.1f}) {
        Modeling::Part(*warning, PrimitiveType::Sphere, "Lamp", lamp,
                       {WALL_X + 0.3f, Rooms::DOOR_HEIGHT + 0.2f, TUTORIAL_ROOMS_Z + z}, {0.22f, 0.22f, 0.22f});
    }
    auto* light = GameObject::Create("WarningLight", &warning->transform())->AddComponent<Light>(LightType::Point);
    light->transform().SetPosition({-TUTORIAL_SIDE_ROOM_X + 1, 2.2f, TUTORIAL_ROOMS_Z});
    light->color = Color(1.0f, 0.2f, 0.15f);
    light->intensity = 2.5f;
    light->range = 6;
    script.WarningEffect = warning;
}

void BuildLevel(GameObject& root) {
    BuildRooms(root);
    BuildElevator(root);
    BuildMachine(root);
    const Employee employee = BuildEmployee(root);

    GameObject* scriptObject = GameObject::Create("TutorialV3Controller", &root.transform(), false);
    auto* script = scriptObject->AddComponent<Cinematics::TutorialV3Controller>();
    script->Agent = employee.agent;

    // Welcome: down over the car's roof into the rooms.
    script->Camera1 = CinematicCamera(root, "Camera1");
    script->Camera1From = Pose(root, "Camera1From", {0, 8.5f, 4.5f}, {0, 0, TUTORIAL_ROOMS_Z});
    script->Camera1To = Pose(root, "Camera1To", {-1.2f, 4.2f, 0.4f}, {1.5f, 0.5f, TUTORIAL_ROOMS_Z});
    // The way back: from over the machine to the car.
    script->Camera2 = CinematicCamera(root, "Camera2");
    script->Camera2From = Pose(root, "Camera2From", {TUTORIAL_SIDE_ROOM_X - 1, 4.5f, TUTORIAL_ROOMS_Z + 1},
                               {TUTORIAL_SIDE_ROOM_X, 0.8f, -6.5f});
    script->Camera2To = Pose(root, "Camera2To", {1.5f, 4.0f, -7.2f}, {0, 0.8f, -0.5f});
    // High over the centre room: the wall sinking at its far side, the way back on its floor.
    script->Camera3 = CinematicCamera(root, "Camera3");
    script->Camera3->transform().SetPosition({2.6f, 7.0f, -2.6f});
    script->Camera3->transform().LookAt({-3.6f, 0, TUTORIAL_ROOMS_Z - 0.6f});

    BuildWall(root, *script);

    GameObject* trigger = GameObject::Create("TutorialV3Altered", &root.transform(), false);
    trigger->transform().SetPosition({0, 1, -3.4f});
    trigger->AddComponent<BoxCollider>(Vector3{4.2f, 2, 0.8f})->SetIsTrigger(true);
    trigger->AddComponent<Triggers::Trigger>()->Type = Types::Trigger::TutorialV3Altered;
    script->TriggerObj = trigger;

    script->GuideMaterial = Modeling::GuideRibbon();
    constexpr float ABOVE_FLOOR = 0.05f;
    script->Guide1From = &Modeling::Pivot(root, "Guide1From", {0, ABOVE_FLOOR, -4.2f})->transform();
    script->Guide1To =
        &Modeling::Pivot(root, "Guide1To", {TUTORIAL_SIDE_ROOM_X - 0.6f, ABOVE_FLOOR, TUTORIAL_ROOMS_Z - 0.7f})
             ->transform();
    script->Guide2From = &Modeling::Pivot(root, "Guide2From", {1.6f, ABOVE_FLOOR, TUTORIAL_ROOMS_Z})->transform();
    script->Guide2To = &Modeling::Pivot(root, "Guide2To", {0, ABOVE_FLOOR, -1.0f})->transform();

    auto* navigation = root.AddComponent<NavMeshSurface>();
    SetUpRoomNavigation(*navigation);
    navigation->layerMask = ~(1 << WALL_LAYER);
    auto* start = root.AddComponent<TutorialStart>();
    start->Script = script;
    start->Surface = navigation;
    start->PlayerStart = &Modeling::Pivot(root, "PlayerStart", ELEVATOR_START, {0, 180, 0})->transform();
    scriptObject->SetActive(true);
}

}  // namespace

void RegisterTutorialTemplates() { Templates::Register(Tutorial::TutorialStates::TUTORIAL_LEVEL, BuildLevel); }

}  // namespace Content
