#include "content/scenes/LobbyPart.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/PartNavigation.h"
#include "content/scenes/SceneParts.h"
#include "content/templates/FloorObjects.h"
#include "content/templates/GuideFigure.h"
#include "content/templates/Modeling.h"
#include "content/templates/lobby/Figures.h"
#include "content/templates/lobby/LobbyModels.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/TextLabel.h"
#include "game/characters/Vexlos/CharacterSpawner.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Triggers/BallTrigger.h"
#include "game/core/Triggers/MpTrigger.h"
#include "game/progression/Battlepass/BpItemList.h"
#include "game/progression/Cinematics/LobbyHintController.h"
#include "game/progression/Tutorial/TutorialTargetToggle.h"
#include "game/progression/Tutorial/TutorialTrigger.h"
#include "game/screens/UIComponents/MenuStates.h"
#include "game/world/Encounters/EncounterBehavior.h"
#include "game/world/Encounters/EncounterController.h"
#include "game/world/Lobby/BpStand.h"
#include "game/world/Lobby/ElEnterTrigger.h"
#include "game/world/Lobby/ElExitTrigger.h"
#include "game/world/Lobby/FloorLock.h"
#include "game/world/Lobby/FloorTrigger.h"
#include "game/world/Lobby/FloorUnlockController.h"
#include "game/world/Lobby/LobbyEl.h"
#include "game/world/Lobby/LobbyGuide.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Content::Lobby;

// The reward stands of each hub floor, by row of the battle-pass reward table, and where they stand.
struct StandPlace {
    int floor;
    int row;
    float x;
};
constexpr StandPlace STANDS[] = {
    {0, 0, 3.2f}, {1, 1, 3.3f}, {1, 4, 5.4f}, {2, 7, 3.3f}, {2, 8, 5.4f}, {3, 13, 3.3f}, {3, 15, 5.4f},
};
constexpr float STAND_Z = 0.9f;
// The figure waits at the front of the ground floor, right of the shaft.
constexpr Vector3 FIGURE_SPOT{5.0f, 0, -2.6f};
// Where the character looks on arrival, from the middle of the platform: out of the shaft's front,
// past the run elevator's corner, onto the floor before its open door, so that the way to the next
// ride is in view at once and no post of the shaft stands in it.
constexpr Vector3 FIRST_LOOK_AT{-2.6f, 0, -5.6f};
// The heading, about the vertical, of a direction: 0 along +z, 90 along +x.
float Yaw(Vector3 direction) { return std::atan2(direction.x, direction.z) * 180.0f / 3.14159265f; }
// Right of the shaft, in front of the upper floors, clear of the figure and the way to the run elevator.
constexpr Vector3 BALL_ENTRANCE{2.6f, 0, -4.8f};
// The online entrance, in the front right corner of the ground floor.
constexpr Vector3 ONLINE_ENTRANCE{5.4f, 0, -5.6f};
// The whole atrium in a portrait frame, from in front and a little above the first floor.
constexpr Vector3 VIEW_AT{0.5f, 6.4f, -20.5f};
constexpr Vector3 VIEW_TO{0.5f, 6.0f, 0};

// Until the character's own camera comes, and whenever it is off, the atrium is seen whole.
class LobbyView : public Component {
public:
    Ref<Camera> View;

protected:
    void LateUpdate() override {
        const bool alone = Registries::CameraRegistry::First() == nullptr;
        if (View && View->enabled() != alone) View->SetEnabled(alone);
    }
};

// The character's camera starts at one heading in the world whatever the scene; in the lobby it is
// turned once, as soon as it has taken its place, to look where the character does on arrival.
class FirstLook : public Component {
public:
    Ref<GameObject> SpawnPoint;

protected:
    void LateUpdate() override {
        if (_done || !SpawnPoint) return;
        GameObject* camera = Registries::CameraRegistry::First();
        GameObject* character = Registries::ControlledCharacterRegistry::First();
        if (!camera || !character) return;
        Transform* rig = camera->transform().parent();
        // The rig leaves the character when it starts, setting its own heading: turned before
        // that, it would be turned back.
        if (!rig || rig->parent() == &character->transform()) return;
        const Vector3 look = transform().TransformPoint(FIRST_LOOK_AT) - SpawnPoint->transform().position();
        rig->SetRotation(Quaternion::Euler(rig->eulerAngles().x, Yaw(look), 0));
        _done = true;
    }

private:
    bool _done = false;
};

// The lobby's character comes from the scene's character spawner, which replaces it when the player
// picks another character or skin there.
GameObject* SpawnLobbyCharacter(Types::CharacterName character, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    Vexlos::CharacterSpawner* spawner = Vexlos::CharacterSpawner::Current();
    if (!spawner) {
        Log::Warning("lobby: no character spawner in the scene; the platform rides empty");
        return nullptr;
    }
    return spawner->Spawn(character, position, rotation, parent);
}

void BuildView(GameObject& root) {
    GameObject* go = GameObject::Create("LobbyCamera", &root.transform());
    go->transform().SetPosition(VIEW_AT);
    go->transform().LookAt(VIEW_TO);
    auto* camera = go->AddComponent<Camera>();
    camera->depth = 1;
    camera->fieldOfView = 60;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.07f, 0.09f, 0.14f);
    root.AddComponent<LobbyView>()->View = camera;
}

::Lobby::LobbyEl* BuildInnerElevator(GameObject& root) {
    GameObject* platform = GameObject::Create("InnerElevator", &root.transform(), false);
    const PlatformParts parts = BuildPlatformModel(*platform);
    for (size_t floor = 0; floor < parts.pads.size(); ++floor) {
        parts.pads[floor]->AddComponent<::Lobby::FloorTrigger>()->Floor = static_cast<int>(floor);
    }
    auto* el = platform->AddComponent<::Lobby::LobbyEl>();
    // The character arrives facing where its camera is turned to look, its back to the player.
    parts.spawnPoint->transform().SetLocalRotation(Quaternion::Euler(0, Yaw(FIRST_LOOK_AT), 0));
    el->SpawnPoint = parts.spawnPoint;
    el->SpawnCharacter = SpawnLobbyCharacter;
    root.AddComponent<FirstLook>()->SpawnPoint = parts.spawnPoint;
    platform->SetActive(true);
    return el;
}

std::vector<::Lobby::FloorLock*> BuildLocks(GameObject& root) {
    std::vector<::Lobby::FloorLock*> locks;
    for (int floor = 1; floor < HUB_FLOORS; ++floor) {
        GameObject* go = GameObject::Create("Lock" + std::to_string(floor), &root.transform(), false);
        go->transform().SetPosition({WING_LEFT + 0.35f, FLOOR_HEIGHT * static_cast<float>(floor), 0});
        const LockParts parts = BuildLockModel(*go, LOBBY_LOCK_LEVELS[floor], FloorColor(floor));
        auto* lock = go->AddComponent<::Lobby::FloorLock>();
        lock->Floor = LOBBY_LOCK_LEVELS[floor];
        lock->Camera = parts.camera;
        lock->LockEffect = parts.lockEffect;
        lock->UnlockEffect = parts.unlock.effect;
        lock->UnlockEffectRenderer = parts.unlock.renderer;
        lock->SpriteObject = parts.sign;
        lock->BlockCollider = parts.block;
        go->SetActive(true);
        locks.push_back(lock);
    }
    return locks;
}

void BuildStands(GameObject& root) {
    const auto rows = Battlepass::BpItemList::GetList();
    for (const StandPlace& place : STANDS) {
        GameObject* go = GameObject::Create("Stand" + std::to_string(place.row), &root.transform(), false);
        go->transform().SetPosition({place.x, FLOOR_HEIGHT * static_cast<float>(place.floor), STAND_Z});
        const StandParts parts = BuildStandModel(*go, rows[static_cast<size_t>(place.row)]);
        auto* stand = go->AddComponent<::Lobby::BpStand>();
        stand->BpItemIndex = place.row;
        stand->LockEffect = parts.lockEffect;
        stand->UnlockEffect = parts.unlock.effect;
        stand->UnlockEffectRenderer = parts.unlock.renderer;
        stand->Camera = parts.camera;
        go->SetActive(true);
    }
}

// The car a ride starts in, its door open toward the viewer; walking out past its doorway and back in
// starts the next ride.
void BuildRunElevator(GameObject& root) {
    GameObject* car = GameObject::Create("RunElevator", &root.transform());
    car->transform().SetPosition(RUN_ELEVATOR);
    ElevatorParts parts = BuildElevatorModel(*car);
    for (ElevatorParts::Door* door : {&parts.left, &parts.right})
        door->leaf->transform().SetLocalPosition(door->openPos);
    parts.nextLevel.display.display->SetActive(true);
    parts.nextLevel.display.text->SetText("Ride down");
    for (ElevatorParts::Display* display : {&parts.returnExit.returnDisplay, &parts.returnExit.earlyReturnDisplay,
                                            &parts.doubleReturn.returnDisplay, &parts.doubleReturn.floorDisplay}) {
        display->display->SetActive(false);
    }
    auto* sign = GameObject::Create("Sign", &car->transform())->AddComponent<TextLabel>("ELEVATOR");
    sign->transform().SetLocalPosition({0, 3.45f, -1.95f});
    sign->characterSize = 0.55f;
    sign->SetColor(Color(1.0f, 0.72f, 0.2f));

    GameObject* doorway = GameObject::Create("ElExitTrigger", &car->transform());
    doorway->transform().SetLocalPosition({0, 1, -2.7f});
    doorway->AddComponent<BoxCollider>(Vector3{2.2f, 2, 0.8f})->SetIsTrigger(true);
    auto* exit = doorway->AddComponent<::Lobby::ElExitTrigger>();
    GameObject* cabin = GameObject::Create("ElEnterTrigger", &car->transform());
    cabin->transform().SetLocalPosition({0, 1, 0.1f});
    cabin->AddComponent<BoxCollider>(Vector3{2.6f, 2, 2.6f})->SetIsTrigger(true);
    cabin->AddComponent<::Lobby::ElEnterTrigger>()->ExitTrigger = exit;
    // A new player's lobby stage ends in the car, which the guide figure points at until then.
    cabin->AddComponent<Tutorial::TutorialTrigger>()->Stage = Tutorial::TutorialStage::SpLobbyEnter;
    auto* target = car->AddComponent<Tutorial::TutorialTargetToggle>();
    target->Stage = Tutorial::TutorialStage::SpLobbyEnter;
    target->Target = car;
}

// The way into the ball challenge: a ball on a glowing pad at the front of the ground floor; rolling
// it needs Ballie unlocked.
void BuildBallEntrance(GameObject& root) {
    GameObject* go = GameObject::Create("BallTrigger", &root.transform(), false);
    go->transform().SetLocalPosition(BALL_ENTRANCE);
    Modeling::Part(*go, Engine::PrimitiveType::Cylinder, "Pad",
                   Modeling::Glow(Color(0.2f, 0.55f, 0.95f), Color(0.1f, 0.35f, 0.8f)), {0, 0.02f, 0},
                   {1.4f, 0.02f, 1.4f});
    Modeling::Part(*go, Engine::PrimitiveType::Sphere, "Ball", Modeling::Paint(Color(0.2f, 0.55f, 0.95f)),
                   {0, 0.45f, 0}, {0.8f, 0.8f, 0.8f});
    go->AddComponent<BoxCollider>(Vector3{1.4f, 2, 1.4f}, Vector3{0, 1, 0})->SetIsTrigger(true);
    go->AddComponent<Triggers::BallTrigger>();
    go->SetActive(true);
}

// The way into online play: a violet pad under a sign in the ground floor's front corner, away from
// the walks to the stands and the run elevator; stepping on it starts an online ride.
void BuildOnlineEntrance(GameObject& root) {
    GameObject* go = GameObject::Create("MpTrigger", &root.transform(), false);
    go->transform().SetLocalPosition(ONLINE_ENTRANCE);
    const Color violet(0.62f, 0.36f, 0.95f);
    Modeling::Part(*go, Engine::PrimitiveType::Cylinder, "Pad", Modeling::Glow(violet, Color(0.4f, 0.2f, 0.7f)),
                   {0, 0.02f, 0}, {1.4f, 0.02f, 1.4f});
    for (float side : {-1.0f, 1.0f}) {
        Modeling::Part(*go, Engine::PrimitiveType::Box, "Post", Modeling::Paint(Color(0.3f, 0.3f, 0.36f)),
                       {0.75f * side, 1.1f, 0.6f}, {0.08f, 2.2f, 0.08f});
    }
    // A board between the posts with the word on both faces: it is read from the atrium's front and,
    // far more often, by a character coming from the shaft behind it.
    Modeling::Part(*go, Engine::PrimitiveType::Box, "Board", Modeling::Paint(Color(0.16f, 0.14f, 0.22f)),
                   {0, 2.35f, 0.6f}, {1.62f, 0.56f, 0.05f});
    for (float face : {-1.0f, 1.0f}) {
        auto* sign = GameObject::Create("Sign", &go->transform())->AddComponent<TextLabel>("ONLINE");
        sign->transform().SetLocalPosition({0, 2.35f, 0.6f + 0.03f * face});
        if (face > 0) sign->transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
        sign->characterSize = 0.4f;
        sign->SetColor(violet);
    }
    go->AddComponent<BoxCollider>(Vector3{1.4f, 2, 1.4f}, Vector3{0, 1, 0})->SetIsTrigger(true);
    go->AddComponent<Triggers::MpTrigger>();
    go->SetActive(true);
}

void BuildEncounter(GameObject& root) {
    GameObject* go = GameObject::Create("Encounters", &root.transform(), false);
    GameObject* spot = Modeling::Pivot(*go, "SpawnPoint", FIGURE_SPOT, {0, 200, 0});
    auto* controller = go->AddComponent<Encounters::EncounterController>();
    for (Types::Encounter encounter : EnumValues<Types::Encounter>()) {
        controller->Encounters.push_back(encounter);
        controller->Templates.push_back(FigureTemplateName(encounter));
    }
    controller->SpawnPoint = spot;
    go->SetActive(true);
}

// The first visit's guide: up to Suk's stand on the first floor, then back down to the run elevator.
void BuildGuide(GameObject& root, ::Lobby::FloorLock* firstLock) {
    GameObject* go = GameObject::Create("LobbyGuide", &root.transform(), false);
    auto* guide = go->AddComponent<::Lobby::LobbyGuide>();
    guide->FirstFloorLock = firstLock;
    const float first = FLOOR_HEIGHT;
    for (Vector3 at : {Vector3{WING_LEFT, first, -0.6f}, Vector3{2.8f, first, -0.6f}, Vector3{3.3f, first, 0.1f}}) {
        guide->Path1Points.emplace_back(Modeling::Pivot(*go, "Path1", at));
    }
    for (Vector3 at : {Vector3{-PLATFORM_HALF, 0, -0.4f}, Vector3{-2.6f, 0, -2.4f}, RUN_ELEVATOR + Vector3{0, 0, -2.7f},
                       RUN_ELEVATOR}) {
        guide->Path2Points.emplace_back(Modeling::Pivot(*go, "Path2", at));
    }
    guide->GuideMaterial = Modeling::GuideRibbon();
    go->SetActive(true);
}

// The first visit's hint: a flight from over the platform to the run elevator, then a ribbon from
// the platform to the car.
void BuildHint(GameObject& root) {
    GameObject* go = GameObject::Create("LobbyHint", &root.transform(), false);
    auto* hint = go->AddComponent<Cinematics::LobbyHintController>();
    GameObject* view = GameObject::Create("LobbyHintCamera", &go->transform(), false);
    auto* camera = view->AddComponent<Camera>();
    camera->depth = 3;
    camera->fieldOfView = 60;
    hint->Camera = view;
    const auto pose = [go](const char* name, Vector3 at, Vector3 to) {
        GameObject* pivot = Modeling::Pivot(*go, name, at);
        pivot->transform().LookAt(pivot->transform().parent()->TransformPoint(to));
        return &pivot->transform();
    };
    hint->CameraFrom = pose("CameraFrom", {0.5f, 5.5f, -9.0f}, {0, 1.2f, 0});
    hint->CameraTo = pose("CameraTo", {-1.0f, 4.0f, -10.0f}, RUN_ELEVATOR + Vector3{0, 3.4f, 0});
    constexpr float ABOVE_FLOOR = 0.05f;
    for (Vector3 at : {Vector3{-PLATFORM_HALF, ABOVE_FLOOR, -0.4f}, Vector3{-2.6f, ABOVE_FLOOR, -2.4f},
                       RUN_ELEVATOR + Vector3{0, ABOVE_FLOOR, -2.7f}, RUN_ELEVATOR + Vector3{0, ABOVE_FLOOR, 0}}) {
        hint->GuidePath.emplace_back(&Modeling::Pivot(*go, "GuidePath", at)->transform());
    }
    hint->GuideMaterial = Modeling::GuideRibbon();
    go->SetActive(true);
}

void BuildLobby(GameObject& root) {
    BuildHubShell(root);
    BuildView(root);
    BuildInnerElevator(root);
    const std::vector<::Lobby::FloorLock*> locks = BuildLocks(root);
    BuildStands(root);
    // Before what it points at, so that it hears the first announcement.
    BuildGuideFigure(root);
    BuildRunElevator(root);
    BuildEncounter(root);
    BuildBallEntrance(root);
    BuildOnlineEntrance(root);
    BuildGuide(root, locks.front());
    BuildHint(root);
    auto* navigation = root.AddComponent<NavMeshSurface>();
    navigation->collectObjects = NavMeshCollectObjects::Children;
    // The hub's floors are walked along a navigation mesh of their own, built once the platform is at
    // its floor and the barriers of the closed locks stand.
    auto* built = root.AddComponent<PartNavigation>();
    built->Surface = navigation;
    built->Part = "lobby";
    // Last, so that every lock has looked at its level before the newest one is raised.
    root.AddComponent<::Lobby::FloorUnlockController>();
    // Built facing -z, turned about the shaft so that it faces +z.
    root.transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
}

}  // namespace

void RegisterLobbyTemplates() {
    Templates::Register(UIComponents::MenuStates::LOBBY, BuildLobby);
    RegisterFigureTemplates();
}

}  // namespace Content
