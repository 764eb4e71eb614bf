/*
 * Assembles an online game from the pieces the single-player ride uses, swapping the parts that
 * hold state, spawn and tick for networked ones. The session and the floor are built separately,
 * and the floor is handed the session's runner. Both are created inactive, wired by pointer and
 * activated last, so components find their references in place. On the floor, five scene-placed
 * objects carry the shared state, while the generators and the floor controller reach it through
 * adapter components next to them. The elevator comes from a template, which has to be registered
 * before a floor is built.
 */
#include "content/scenes/MultiplayerPart.h"

#include "content/scenes/RidePart.h"
#include "content/templates/FloorObjects.h"
#include "content/templates/OnlineForms.h"
#include "content/templates/RunItems.h"
#include "content/templates/altered/Altereds.h"
#include "content/templates/characters/Characters.h"
#include "content/templates/rooms/Rooms.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/TextLabel.h"
#include "game/core/Registries/ElevatorCharactersRegistry.h"
#include "game/online/Multiplayer/ConnectionController.h"
#include "game/online/Multiplayer/MpDoubleReturnTrigger.h"
#include "game/online/Multiplayer/MpGeneratorState.h"
#include "game/online/Multiplayer/MpItemsFactory.h"
#include "game/online/Multiplayer/MpLevelState.h"
#include "game/online/Multiplayer/MpMachineListener.h"
#include "game/online/Multiplayer/MpMenuInit.h"
#include "game/online/Multiplayer/MpNextLevelTrigger.h"
#include "game/online/Multiplayer/MpReturnTrigger.h"
#include "game/online/Multiplayer/MpRunner.h"
#include "game/online/Multiplayer/MpSpawner.h"
#include "game/online/Multiplayer/MpSpawnerBehavior.h"
#include "game/online/Multiplayer/NetworkedObject.h"
#include "game/online/Multiplayer/PlayerSpawner.h"
#include "game/online/Multiplayer/SessionRunner.h"
#include "game/online/Multiplayer/SessionStarter.h"
#include "game/world/Level/CharacterSpawner.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/LevelController.h"
#include "game/world/Pools/ItemsPool.h"
#include "game/world/RunItems/BuffController.h"
#include "game/world/Vexlos/DebuffController.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::Vector3;

// The scene-placed networked objects, in scene order.
enum SceneIds : Engine::NetworkId { SPAWNER = 1, FLOOR_STATE, GENERATOR_STATE, FLOOR_RUNNER, MACHINE_LISTENER };

// Side by side in the elevator, so that three players do not start inside one another.
constexpr Vector3 SPAWN_OFFSETS[] = {{0, 0, 0}, {-0.7f, 0, 0}, {0.7f, 0, 0}};
// The same spot as the single-player ride's switch point, kept as a separate constant here: moving
// one does not move the other.
constexpr Vector3 SWITCH_POSITION{1.4f, 0, -1.98f};

// Makes a child of `parent` holding a T and the networked identity that goes with it, and returns
// the T for further wiring. The ids come from the order of SceneIds, so SPAWNER is 1 and
// MACHINE_LISTENER is 5; a value inserted in between shifts the ids after it.
template <class T>
T* Networked(GameObject& parent, const char* name, Engine::NetworkId sceneId) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    auto* behaviour = go->AddComponent<T>();
    go->AddComponent<Multiplayer::NetworkedObject>()->SceneId = sceneId;
    return behaviour;
}

// The car with its two ways home, each taken by one player for himself, and the way down to the next
// floor, which every player takes together.
void BuildOnlineElevator(GameObject& root) {
    // The shared model supplies the car, its triggers and its displays without deciding what they
    // do. The behaviour is added here, by putting a networked component on each trigger and
    // pointing it at the display and text built for that exit.
    const ElevatorParts parts = BuildElevatorModel(root);
    auto* next = parts.nextLevel.trigger->AddComponent<Multiplayer::MpNextLevelTrigger>();
    next->Display = parts.nextLevel.display.display;
    next->Text = parts.nextLevel.display.text;
    auto* home = parts.returnExit.trigger->AddComponent<Multiplayer::MpReturnTrigger>();
    home->ReturnDisplay = parts.returnExit.returnDisplay.display;
    home->ReturnText = parts.returnExit.returnDisplay.text;
    // This exit has two displays to fill, one for the return and one for the floor, where the
    // plain return has one.
    const ElevatorParts::DoubleReturn& twice = parts.doubleReturn;
    auto* doubled = twice.trigger->AddComponent<Multiplayer::MpDoubleReturnTrigger>();
    doubled->ReturnDisplay = twice.returnDisplay.display;
    doubled->ReturnText = twice.returnDisplay.text;
    doubled->FloorDisplay = twice.floorDisplay.display;
    doubled->FloorText = twice.floorDisplay.text;
    MakeEntrancePiece(root);
}

}  // namespace

// BuildOnlineFloor instantiates the car by this name, so this call has to come first.
void RegisterOnlineFloorTemplates() { Engine::Templates::Register(ONLINE_ELEVATOR_TEMPLATE, BuildOnlineElevator); }

// The starter and the connection controller both work on the one runner made here, and the object
// is activated only after they hold it. The caller passes the returned runner on to
// BuildOnlineFloor.
Multiplayer::SessionRunner* BuildSession() {
    GameObject* session = GameObject::Create("Session", nullptr, false);
    auto* runner = session->AddComponent<Multiplayer::SessionRunner>();
    session->AddComponent<Multiplayer::SessionStarter>()->Runner = runner;
    session->AddComponent<Multiplayer::ConnectionController>()->Runner = runner;
    session->AddComponent<Multiplayer::MpMenuInit>();
    session->SetActive(true);
    return runner;
}

void AddOnlineFloorRegistries(GameObject& floor) {
    AddFloorRegistries(floor);
    // Who stands in the elevator's cabin: the next floor is taken only with every player in it.
    floor.AddComponent<Registries::ElevatorCharactersRegistry>();
}

// The order matters in places: the networked objects are made before the generators and the
// controller that point at them, and the controller before the runner, listener and player spawner
// are given it. The new floor is a root object, returned already active.
GameObject* BuildOnlineFloor(Multiplayer::SessionRunner& runner, Engine::Light* sun, GameObject* camera) {
    GameObject* floor = GameObject::Create("Floor", nullptr, false);
    AddOnlineFloorRegistries(*floor);
    BuildFloorLight(*floor, sun);
    BuildFloorCamera(*floor);
    auto* navigation = GameObject::Create("Navigation", &floor->transform())->AddComponent<Engine::NavMeshSurface>();
    SetUpRoomNavigation(*navigation);
    Engine::Templates::Instantiate(ONLINE_ELEVATOR_TEMPLATE, &floor->transform());
    std::vector<Engine::Ref<GameObject>> starts;
    // Gives three starts around ELEVATOR_START: one on it and one 0.7 to either side, so the outer
    // two stand 1.4 apart. All are turned by 180 degrees, as the single-player start is.
    for (Vector3 offset : SPAWN_OFFSETS) {
        GameObject* start = GameObject::Create("PlayerStart", &floor->transform());
        start->transform().SetPosition(ELEVATOR_START + offset);
        start->transform().SetRotation(Engine::Quaternion::Euler(0, 180, 0));
        starts.emplace_back(start);
    }
    GameObject* switchPoint = GameObject::Create("SwitchPoint", &floor->transform());
    switchPoint->transform().SetPosition(SWITCH_POSITION);
    switchPoint->transform().SetRotation(Engine::Quaternion::Euler(0, 180, 0));

    GameObject* shared = GameObject::Create("SharedState", &floor->transform());
    auto* spawner = Networked<Multiplayer::MpSpawner>(*shared, "Spawner", SPAWNER);
    auto* floorState = Networked<Multiplayer::MpLevelState>(*shared, "FloorState", FLOOR_STATE);
    auto* map = Networked<Multiplayer::MpGeneratorState>(*shared, "GeneratorState", GENERATOR_STATE);
    auto* ticks = Networked<Multiplayer::MpRunner>(*shared, "FloorRunner", FLOOR_RUNNER);
    auto* machines = Networked<Multiplayer::MpMachineListener>(*shared, "MachineListener", MACHINE_LISTENER);

    // One floor stands at a time: the ten themes' generators share the one networked map.
    GameObject* generators = GameObject::Create("Generators", &floor->transform());
    // Filled in the order of the enum's values, which the controller's lists rely on further down.
    std::vector<Level::Generator*> themed;
    for (Types::Rooms theme : Engine::EnumNames<Types::Rooms>::Values()) {
        GameObject* go =
            GameObject::Create(std::string(Engine::ToString(theme)) + "Generator", &generators->transform());
        auto* generator = go->AddComponent<Level::Generator>();
        // Each generator gets an adapter of its own, but all adapters point at the same `map`. Two
        // themes generating at once would therefore overwrite each other's state.
        auto* state = go->AddComponent<Multiplayer::MpGeneratorStateBehavior>();
        state->State = map;
        generator->State = state;
        SetUpRoomGenerator(*generator, theme);
        themed.push_back(generator);
    }

    GameObject* go = GameObject::Create("OnlineFloor", &floor->transform());
    auto* controller = go->AddComponent<Level::LevelController>();
    // The controller and the character spawner see only these adapters; the networked state and
    // spawner behind them are the scene-placed objects made above.
    auto* level = go->AddComponent<Multiplayer::MpLevelStateBehavior>();
    level->State = floorState;
    controller->State = level;
    auto* spawning = go->AddComponent<Multiplayer::MpSpawnerBehavior>();
    spawning->Spawner = spawner;
    controller->Spawner = spawning;
    auto* characters = go->AddComponent<Level::CharacterSpawner>();
    characters->Spawner = spawning;
    for (Types::CharacterName character : PLAYABLE_CHARACTERS) {
        // The two lists are parallel: a character's template sits at the same index as its name,
        // so both are pushed together.
        characters->CharacterNames.push_back(character);
        characters->CharacterTemplates.push_back(OnlineTemplateName(CharacterTemplateName(character)));
    }
    controller->CharacterSpawner = characters;
    // As a first-department floor: fixed counts, no cards. What the floor's holder has unlocked of the
    // battle pass (the light switch, the vending machine) and a Blizzard card it holds (barrels) fill
    // the floor for every player.
    controller->BlizzardBarrels = true;
    // The numbers match DepartmentA of the single-player ride: 3 machines and 1 altered. The other
    // counts are those BuildFloor gives every department.
    controller->MachinesCount = 3;
    controller->ItemBoxesCount = 3;
    controller->DiscsCount = 2;
    controller->TVCount = 1;
    controller->TVStartFloor = 3;
    controller->AlteredsCount = 1;
    controller->FloorsToAddAltereds = 3;
    // Pairs a theme with its generator by index alone. Skipping or reordering a theme in the loop
    // that fills `themed` would put generators under the wrong rooms.
    for (size_t i = 0; i < themed.size(); ++i) {
        controller->Rooms.push_back(Engine::EnumNames<Types::Rooms>::Values()[i]);
        controller->Generators.push_back(themed[i]);
    }
    // Spawning goes through the networked spawner, so the online form of each template is named
    // here, where a single-player floor names the plain one.
    controller->MachineTemplate = OnlineTemplateName(MACHINE_TEMPLATE);
    controller->ItemBoxTemplate = OnlineTemplateName(ITEM_BOX_TEMPLATE);
    controller->DiscTemplate = OnlineTemplateName(DISC_TEMPLATE);
    controller->TVTemplate = OnlineTemplateName(TV_TEMPLATE);
    controller->SwitchTemplate = OnlineTemplateName(SWITCH_TEMPLATE);
    controller->BarrelTemplate = OnlineTemplateName(BARREL_TEMPLATE);
    controller->VendingTemplate = OnlineTemplateName(VENDING_TEMPLATE);
    controller->SwitchPoint = switchPoint;
    controller->NavMeshList = {navigation};
    // Kinds and templates are matched by position too; the loop below keeps the order of
    // AlteredTemplates() while converting the names.
    controller->AlteredsNames = AlteredKinds();
    for (const std::string& altered : AlteredTemplates())
        controller->AlteredsTemplates.push_back(OnlineTemplateName(altered));
    controller->SpawnPoints = starts;
    // Takes the place of the ride's SpRunner: the controller is ticked from the networked runner's
    // list.
    ticks->RunnerBehaviorsList.emplace_back(controller);
    machines->LevelController = controller;

    // Every item handed out is a networked object of the session of its own.
    GameObject* items = GameObject::Create("Items", &floor->transform());
    auto* factory = items->AddComponent<Multiplayer::MpItemsFactory>();
    factory->Runner = &runner;
    // An item and its template share an index: Alarm goes with ALARM_TEMPLATE, Banana with
    // BANANA_TEMPLATE. A new item needs an entry in both lists.
    factory->Items = {Types::Items::Alarm, Types::Items::Banana};
    factory->Templates = {OnlineTemplateName(ALARM_TEMPLATE), OnlineTemplateName(BANANA_TEMPLATE)};
    items->AddComponent<Pools::ItemsPool>()->ItemsFactory = factory;
    items->AddComponent<RunItems::BuffController>();
    items->AddComponent<Vexlos::DebuffController>();

    auto* players =
        GameObject::Create("PlayerSpawner", &floor->transform())->AddComponent<Multiplayer::PlayerSpawner>();
    players->Runner = &runner;
    players->CameraObj = camera;
    players->LevelController = controller;
    players->GeneratorState = map;
    // Comes last, once the controller, the item factory and the player spawner have their
    // references; anything wired after this line would be missing when the floor's components
    // wake.
    floor->SetActive(true);
    return floor;
}

}  // namespace Content
