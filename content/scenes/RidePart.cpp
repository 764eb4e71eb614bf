// The ride part. The floors of the three department rooms share the ten themes' generators (one ride
// runs at a time) and differ in how many machines and altered characters they hold; the ball challenge
// and the lobby are rooms without a floor of their own.
#include "content/scenes/RidePart.h"

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/CompanionParts.h"
#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "content/templates/RunItems.h"
#include "content/templates/altered/Altereds.h"
#include "content/templates/characters/Characters.h"
#include "content/templates/rooms/Rooms.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Memory.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/BarrelPointRegistry.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Registries/CharactersRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Registries/DiscPointRegistry.h"
#include "game/core/Registries/ItemBoxPointRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "game/core/Registries/MachinePointsRegistry.h"
#include "game/core/Registries/MachineRegistry.h"
#include "game/core/Registries/SpawnPointsRegistry.h"
#include "game/core/Registries/SpawnableRegistry.h"
#include "game/core/Registries/TVPointRegistry.h"
#include "game/core/Registries/VendingPointsRegistry.h"
#include "game/core/Registries/WalkPointRegistry.h"
#include "game/progression/Tutorial/TutorialMachineFinishListener.h"
#include "game/world/Level/BpRoomController.h"
#include "game/world/Level/CharacterSpawner.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/LevelController.h"
#include "game/world/Level/LightController.h"
#include "game/world/Level/RunStates.h"
#include "game/world/Level/SpGeneratorState.h"
#include "game/world/Level/SpLevelState.h"
#include "game/world/Level/SpSpawner.h"
#include "game/world/Pools/ItemsFactory.h"
#include "game/world/Pools/ItemsPool.h"
#include "game/world/RunItems/BuffController.h"
#include "game/world/Vexlos/DebuffController.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::GameObject;
using Types::BpRoomName;

// The floors of the rooms pass that have one.
struct Department {
    BpRoomName room;
    int machines;
    int altereds;
};
constexpr Department DEPARTMENTS[] = {
    {BpRoomName::DepartmentA, 3, 1},
    {BpRoomName::DepartmentB, 4, 2},
    {BpRoomName::DepartmentC, 5, 3},
};

// The light switch waits on the elevator's front wall beside the door, its back on the wall, facing
// the rooms.
constexpr Engine::Vector3 SWITCH_POSITION{1.4f, 0, -1.98f};
// Above the elevator's door, looking down the first rooms with the sky above the far ones.
constexpr Engine::Vector3 FLOOR_CAMERA_POSITION{0, 6.5f, -1.5f};
constexpr Engine::Vector3 FLOOR_CAMERA_ANGLES{30, 180, 0};

void AddRegistries(GameObject& ride) {
    ride.AddComponent<Registries::MachinePointsRegistry>();
    ride.AddComponent<Registries::VendingPointsRegistry>();
    ride.AddComponent<Registries::ItemBoxPointRegistry>();
    ride.AddComponent<Registries::DiscPointRegistry>();
    ride.AddComponent<Registries::TVPointRegistry>();
    ride.AddComponent<Registries::BarrelPointRegistry>();
    ride.AddComponent<Registries::SpawnPointsRegistry>();
    ride.AddComponent<Registries::WalkPointRegistry>();
    ride.AddComponent<Registries::SpawnableRegistry>();
    ride.AddComponent<Registries::MachineRegistry>();
    ride.AddComponent<Registries::AlteredRegistry>();
    ride.AddComponent<Registries::CharactersRegistry>();
    ride.AddComponent<Registries::LiveCharactersRegistry>();
    ride.AddComponent<Registries::ControlledCharacterRegistry>();
    // The player character's camera registers here; hits and the snapshot look for it.
    ride.AddComponent<Registries::CameraRegistry>();
}

std::vector<Level::Generator*> BuildGenerators(GameObject& ride) {
    GameObject* root = GameObject::Create("Generators", &ride.transform());
    std::vector<Level::Generator*> generators;
    for (Types::Rooms theme : Engine::EnumNames<Types::Rooms>::Values()) {
        GameObject* go = GameObject::Create(std::string(Engine::ToString(theme)) + "Generator", &root->transform());
        auto* generator = go->AddComponent<Level::Generator>();
        generator->State = go->AddComponent<Level::SpGeneratorState>();
        SetUpRoomGenerator(*generator, theme);
        generators.push_back(generator);
    }
    return generators;
}

void BuildItems(GameObject& ride) {
    GameObject* go = GameObject::Create("Items", &ride.transform());
    auto* factory = go->AddComponent<Pools::ItemsFactory>();
    factory->Items = {Types::Items::Alarm, Types::Items::Banana};
    factory->Templates = {ALARM_TEMPLATE, BANANA_TEMPLATE};
    go->AddComponent<Pools::ItemsPool>()->ItemsFactory = factory;
    go->AddComponent<RunItems::BuffController>();
    go->AddComponent<Vexlos::DebuffController>();
}

std::shared_ptr<Engine::Material> Sky(Color top, Color horizon, Color bottom) {
    auto sky = Engine::Material::Create("Sky");
    sky->SetColor("_TopColor", top);
    sky->SetColor("_HorizonColor", horizon);
    sky->SetColor("_BottomColor", bottom);
    return sky;
}

void BuildLight(GameObject& ride, Engine::Light* sun) {
    auto* light = GameObject::Create("LightController", &ride.transform())->AddComponent<Level::LightController>();
    light->LevelLight = sun;
    SetUpRoomLights(*light);
    light->SkyboxDefault = Sky(Color(0.42f, 0.62f, 0.86f), Color(0.86f, 0.9f, 0.94f), Color(0.55f, 0.55f, 0.6f));
    light->SkyboxBattlepass = Sky(Color(0.05f, 0.04f, 0.12f), Color(0.16f, 0.12f, 0.3f), Color(0.04f, 0.03f, 0.08f));
    // The fog only thickens while a floor's lights are off: a night-blue dark, so that the rooms a few
    // metres away sink into shadow rather than into a grey haze.
    Engine::RenderSettings::SetFogColor(Color(0.02f, 0.025f, 0.05f));
}

// Far below the floors, out of every floor's view; only its own camera sees it.
constexpr Engine::Vector3 VENDING_POSITION{0, -200, 0};

// The vending machine the vending screen is laid over, lit up, its shelves stocked with the run items it
// sells, seen from close in front. Its camera draws over the scene's own while it is shown.
GameObject* BuildVendingScene() {
    using Engine::PrimitiveType;
    using Modeling::Glow;
    using Modeling::Paint;
    using Modeling::Part;
    GameObject* root = GameObject::Create("VendingScene", nullptr, false);
    root->transform().SetPosition(VENDING_POSITION);
    GameObject& scene = *root;
    Part(scene, PrimitiveType::Box, "Backdrop", Paint(Color(0.16f, 0.12f, 0.26f)), {0, 1.2f, 1.2f}, {8, 5, 0.2f});
    Part(scene, PrimitiveType::Box, "Floor", Paint(Color(0.3f, 0.28f, 0.34f)), {0, -0.05f, 0}, {8, 0.1f, 4});
    Part(scene, PrimitiveType::Box, "Body", Paint(Color(0.1f, 0.55f, 0.6f)), {0, 1.1f, 0.4f}, {1.6f, 2.2f, 0.9f});
    Part(scene, PrimitiveType::Box, "Window", Glow(Color(0.75f, 0.9f, 1.0f), Color(0.35f, 0.45f, 0.5f)),
         {-0.15f, 1.25f, -0.06f}, {1.05f, 1.55f, 0.02f});
    Part(scene, PrimitiveType::Box, "Panel", Glow(Color(0.95f, 0.8f, 0.25f), Color(0.6f, 0.45f, 0.1f)),
         {0.6f, 1.4f, -0.06f}, {0.25f, 0.5f, 0.02f});
    Part(scene, PrimitiveType::Box, "Tray", Paint(Color(0.06f, 0.08f, 0.1f)), {-0.15f, 0.25f, -0.06f},
         {1.05f, 0.25f, 0.02f});
    // Three shelves: beans cans, bananas, milk bottles.
    const Color stock[] = {Color(0.85f, 0.3f, 0.2f), Color(1.0f, 0.85f, 0.2f), Color(0.95f, 0.95f, 0.92f)};
    for (int shelf = 0; shelf < 3; ++shelf) {
        const float y = 0.7f + 0.5f * static_cast<float>(shelf);
        Part(scene, PrimitiveType::Box, "Shelf", Paint(Color(0.55f, 0.6f, 0.65f)), {-0.15f, y - 0.12f, -0.02f},
             {1.0f, 0.03f, 0.2f});
        for (int slot = 0; slot < 4; ++slot) {
            const float x = -0.52f + 0.25f * static_cast<float>(slot);
            Part(scene, PrimitiveType::Cylinder, "Item", Paint(stock[shelf]), {x, y, -0.02f}, {0.14f, 0.1f, 0.14f});
        }
    }
    GameObject* view = GameObject::Create("VendingCamera", &root->transform());
    view->transform().SetLocalPosition({0, 1.3f, -3.2f});
    view->transform().SetLocalRotation(Engine::Quaternion::Euler(4, 0, 0));
    auto* camera = view->AddComponent<Engine::Camera>();
    camera->depth = 2;
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.1f, 0.08f, 0.16f);
    return root;
}

// Until the player character's camera comes, a floor is seen from above the elevator, looking down
// into the first rooms; the camera draws over the scene's own only while a floor stands.
class FloorView : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> Camera;

protected:
    void LateUpdate() override {
        Level::LevelController* level = Level::LevelController::Current();
        const bool standing = level && level->IsInit();
        if (Camera && Camera->enabled() != standing) Camera->SetEnabled(standing);
    }
};

// While the player is in the lobby (the first floor of the ride about to start) or on the cards
// screen between floors (the ride's next floor), makes the one-time models of the floor's objects and
// of the run items dropped on it, one template a frame, then what the floor controller makes ahead of
// the floor that comes next (the room pieces its rooms use, then their rooms' navigation for the floor's
// surface, a bounded part a frame), so that a floor's start only copies and assembles them. Only that
// theme is prepared: the others wait until a floor needs them.
class FloorPreparer : public Engine::Component {
public:
    Engine::Ref<Level::BpRoomController> Rooms;

protected:
    void OnEnable() override { Core::EventEmitter::OnFloorChanged.Add(this, &FloorPreparer::FloorGoes); }
    void OnDisable() override { Core::EventEmitter::OnFloorChanged.Remove(this, &FloorPreparer::FloorGoes); }

    void Update() override {
        const Core::GameState* game = Core::GameState::Current();
        ReturnFreedOnceTheFloorIsGone(game);
        if (!game) return;
        ReturnFreedOnceTheFloorStands(*game);
        KeepExpectedPiecesOnTheWayToTheirFloor(*game);
        Level::LevelController* level = nullptr;
        int sessions = game->SpSessionsCount();
        if (game->state == Types::State::Lobby) {
            // The ride's session is counted as it starts.
            ++sessions;
            if (Rooms && Rooms->HasController(game->BpRoom)) level = Rooms->GetController(game->BpRoom);
        } else if (game->state == Types::State::Cards) {
            level = Level::LevelController::Current();
        }
        if (!level || level->IsBeingDestroyed()) return;
        if (PrepareFloorModels(0) > 0) {
            PrepareFloorModels(1);
            return;
        }
        // Only the pieces the floor's rooms use are drawn, and so held: its rooms are planned once for
        // the floor coming, not again every frame it is prepared.
        if (level != _expectedFor.Get() || sessions != _expectedSessions) {
            _expectedFor = level;
            _expectedSessions = sessions;
            const int next = level->NextGenerator(sessions);
            if (next >= 0 && static_cast<size_t>(next) < level->Rooms.size()) {
                ExpectRoomPieces(level->Rooms[static_cast<size_t>(next)], level->NextFloorRooms(sessions));
            }
        }
        level->PrepareNextFloor(sessions, true);
    }

private:
    // The frame in which the last floor was cleared, or a ride began; -1 once their memory went back.
    int64_t _floorGoneAt = -1;
    bool _rideStarting = false;

    void FloorGoes() { _floorGoneAt = Engine::Time::frameCount(); }

    // The frame after a floor was cleared, or after a ride began from the lobby (gone as the ride's
    // start is entered), when what stood there is gone and the next floor has not started: what it
    // held goes back to the system before the new floor is built, so that the two never add up (the
    // next floor's theme was drawn while the old floor, or the lobby, stood) and the new floor's first
    // frame holds the new floor.
    void ReturnFreedOnceTheFloorIsGone(const Core::GameState* game) {
        const bool rideStarting = game && game->state == Types::State::BpSpInit;
        if (rideStarting && !_rideStarting) FloorGoes();
        _rideStarting = rideStarting;
        if (_floorGoneAt < 0 || Engine::Time::frameCount() <= _floorGoneAt) return;
        _floorGoneAt = -1;
        Engine::Memory::ReturnFreed();
    }

    // The pieces expected are those of the floor the lobby or the cards screen prepares, and hold on
    // the way there, to the floor's start and until it stands; anywhere else (the floor stands, or the
    // player went another way: online, to the rooms pass) they are forgotten, so that a floor no one
    // planned draws every piece of its theme, as a theme nobody prepared does.
    void KeepExpectedPiecesOnTheWayToTheirFloor(const Core::GameState& game) {
        using Types::State;
        Level::LevelController* floor = Level::LevelController::Current();
        const bool standing = floor && floor->IsInit();
        const State state = game.state;
        const bool onTheWay = state == State::Lobby || state == State::Cards || state == State::BpNext ||
                              state == State::BpSpInit || state == State::NextRoom ||
                              (state == State::Play && !standing);
        if (onTheWay) return;
        ForgetExpectedRoomPieces();
        _expectedFor.Reset();
    }
    // The floor controller and session count the pieces expected were planned for.
    Engine::Ref<Level::LevelController> _expectedFor;
    int _expectedSessions = -1;

    // A while after a floor has come up, outside its start's frames: the floor before it, and the
    // room pieces of a theme left behind, are gone by then.
    static constexpr int RETURN_AFTER_FRAMES = 30;
    int _standingFrames = 0;

    // What the floors before let go goes back to the system once a floor: freed but still mapped, it
    // would add up over a ride through the themes.
    void ReturnFreedOnceTheFloorStands(const Core::GameState& game) {
        Level::LevelController* floor = Level::LevelController::Current();
        if (game.state != Types::State::Play || !floor || !floor->IsInit()) {
            _standingFrames = 0;
            return;
        }
        if (++_standingFrames == RETURN_AFTER_FRAMES) Engine::Memory::ReturnFreed();
    }
};

void BuildFloorView(GameObject& ride) {
    GameObject* go = GameObject::Create("FloorCamera", &ride.transform());
    go->transform().SetPosition(FLOOR_CAMERA_POSITION);
    go->transform().SetRotation(Engine::Quaternion::Euler(FLOOR_CAMERA_ANGLES));
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->depth = 1;
    camera->SetEnabled(false);
    ride.AddComponent<FloorView>()->Camera = camera;
}

Level::LevelController* BuildFloor(GameObject& ride, const Department& department,
                                   const std::vector<Level::Generator*>& generators, GameObject* switchPoint,
                                   GameObject* start, Engine::NavMeshSurface* navigation) {
    GameObject* go = GameObject::Create(std::string(Engine::ToString(department.room)) + "Floor", &ride.transform());
    auto* controller = go->AddComponent<Level::LevelController>();
    controller->State = go->AddComponent<Level::SpLevelState>();
    auto* spawner = go->AddComponent<Level::SpSpawner>();
    controller->Spawner = spawner;
    auto* characters = go->AddComponent<Level::CharacterSpawner>();
    characters->Spawner = spawner;
    for (Types::CharacterName character : PLAYABLE_CHARACTERS) {
        characters->CharacterNames.push_back(character);
        characters->CharacterTemplates.push_back(CharacterTemplateName(character));
    }
    controller->CharacterSpawner = characters;

    controller->CardsEnabled = true;
    controller->MachinesCount = department.machines;
    controller->ItemBoxesCount = 3;
    controller->DiscsCount = 2;
    controller->TVCount = 1;
    controller->TVStartFloor = 3;
    controller->AlteredsCount = department.altereds;
    controller->FloorsToAddAltereds = 3;
    for (size_t i = 0; i < generators.size(); ++i) {
        controller->Rooms.push_back(Engine::EnumNames<Types::Rooms>::Values()[i]);
        controller->Generators.push_back(generators[i]);
    }
    controller->MachineTemplate = MACHINE_TEMPLATE;
    controller->ItemBoxTemplate = ITEM_BOX_TEMPLATE;
    controller->DiscTemplate = DISC_TEMPLATE;
    controller->TVTemplate = TV_TEMPLATE;
    controller->SwitchTemplate = SWITCH_TEMPLATE;
    controller->BarrelTemplate = BARREL_TEMPLATE;
    controller->VendingTemplate = VENDING_TEMPLATE;
    controller->SwitchPoint = switchPoint;
    controller->NavMeshList = {navigation};
    controller->AlteredsNames = AlteredKinds();
    controller->AlteredsTemplates = AlteredTemplates();
    controller->SpawnPoints = {start};
    return controller;
}

}  // namespace

void AddFloorRegistries(GameObject& ride) { AddRegistries(ride); }
void BuildFloorLight(GameObject& ride, Engine::Light* sun) { BuildLight(ride, sun); }
void BuildFloorCamera(GameObject& ride) { BuildFloorView(ride); }

GameObject* BuildRide(Core::CoreReducer& machine, Engine::Light* sun) {
    GameObject* ride = GameObject::Create("Ride");
    AddRegistries(*ride);
    // The tutorial's machine stage, finished by the first machine a new player completes.
    ride->AddComponent<Tutorial::TutorialMachineFinishListener>();
    auto* runner = ride->AddComponent<Common::SpRunner>();
    BuildItems(*ride);
    BuildLight(*ride, sun);
    BuildFloorView(*ride);
    BuildCompanionDisplay(*ride);

    auto* navigation = GameObject::Create("Navigation", &ride->transform())->AddComponent<Engine::NavMeshSurface>();
    SetUpRoomNavigation(*navigation);
    GameObject* start = GameObject::Create("PlayerStart", &ride->transform());
    start->transform().SetPosition(ELEVATOR_START);
    start->transform().SetRotation(Engine::Quaternion::Euler(0, 180, 0));
    GameObject* switchPoint = GameObject::Create("SwitchPoint", &ride->transform());
    switchPoint->transform().SetPosition(SWITCH_POSITION);
    switchPoint->transform().SetRotation(Engine::Quaternion::Euler(0, 180, 0));

    const std::vector<Level::Generator*> generators = BuildGenerators(*ride);
    auto* rooms = GameObject::Create("BpRoomController", &ride->transform())->AddComponent<Level::BpRoomController>();
    for (const Department& department : DEPARTMENTS) {
        Level::LevelController* floor = BuildFloor(*ride, department, generators, switchPoint, start, navigation);
        runner->Behaviors.emplace_back(floor);
        rooms->BpRoomWithController.push_back(department.room);
        rooms->LevelControllers.emplace_back(floor);
    }
    ride->AddComponent<FloorPreparer>()->Rooms = rooms;
    rooms->BpRoomWithState = {BpRoomName::ZurezorChallenge, BpRoomName::Lobby};
    rooms->States = {Types::State::ZurezorChallengeInit, Types::State::LobbyInit};
    machine.SceneObjects[Level::RunStates::BP_ROOM_CONTROLLER] = &rooms->gameObject();
    machine.SceneObjects[Level::RunStates::VENDING_SCENE] = BuildVendingScene();
    return ride;
}

}  // namespace Content
