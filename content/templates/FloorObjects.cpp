// Registers the floor objects' templates: each is its model as built by its Build…Model with the
// behaviours wired to its parts. What the floor controller spawns goes back through the spawner
// (SpSpawnable); each interactable brings its single-player shared state and the runner that gives
// it its simulation ticks, since the floor's own runner knows nothing of what is spawned later.
#include "content/templates/FloorObjects.h"

#include <string>
#include <vector>

#include "content/templates/GuideFigure.h"
#include "content/templates/Modeling.h"
#include "content/templates/OnlineForms.h"
#include "content/templates/RunItems.h"
#include "content/templates/altered/Altereds.h"
#include "content/templates/rooms/Rooms.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/MachineRegisterBehavior.h"
#include "game/progression/Battlepass/BpMechanicToggle.h"
#include "game/progression/Guide/MachineGuide.h"
#include "game/progression/Tutorial/TutorialTargetToggle.h"
#include "game/progression/Tutorial/TutorialTrigger.h"
#include "game/world/Interactable/Disc.h"
#include "game/world/Interactable/ISwitchState.h"
#include "game/world/Interactable/ITVState.h"
#include "game/world/Interactable/ItemBox.h"
#include "game/world/Interactable/Switch.h"
#include "game/world/Interactable/TV.h"
#include "game/world/Level/DoubleReturnTrigger.h"
#include "game/world/Level/NextLevelTrigger.h"
#include "game/world/Level/ReturnTrigger.h"
#include "game/world/Level/SpSpawnable.h"
#include "game/world/Machines/BarCheck.h"
#include "game/world/Machines/IMachineState.h"
#include "game/world/Machines/Machine.h"
#include "game/world/Props/BulbLamp.h"
#include "game/world/Vexlos/TopDisplay.h"

namespace Content {
namespace {

using Engine::GameObject;

// A spawned floor object that the runner on its root ticks.
void Spawnable(GameObject& root, Common::IRunnerBehavior* ticked) {
    root.AddComponent<Level::SpSpawnable>();
    root.AddComponent<Common::SpRunner>()->Behaviors = {ticked};
}

void BuildMachine(GameObject& root) {
    const MachineParts parts = BuildMachineModel(root);
    auto* machine = root.AddComponent<Machines::Machine>();
    machine->MachineState = AddMachineState(root);
    machine->OilRenderer = parts.oil;
    machine->Source = parts.source;
    machine->Handle = parts.handle;
    machine->Steam = parts.steam;
    root.AddComponent<Registries::MachineRegisterBehavior>();
    Spawnable(root, machine);
    // While the machine stage is on, the guide figure points at a machine.
    auto* target = root.AddComponent<Tutorial::TutorialTargetToggle>();
    target->Stage = Tutorial::TutorialStage::GoToMachine;
    target->Target = &root;

    const MachineParts::Dial& dial = parts.dial;
    auto* check = dial.dial->AddComponent<Machines::BarCheck>();
    check->Machine = machine;
    check->Scene = dial.scene;
    check->Bar = dial.bar;
    check->Pointer = dial.pointer;
    check->Hit = dial.hit;
    check->PointerFromAngles = check->HitFromAngles = dial.fromAngles;
    check->PointerToAngles = check->HitToAngles = dial.toAngles;
    check->ParticleSystem = dial.particles;
    check->SuccessClip = dial.successClip;
    check->FailClip = dial.failClip;
    check->Source = dial.source;
}

void BuildItemBox(GameObject& root) {
    const ItemBoxParts parts = BuildItemBoxModel(root);
    auto* box = root.AddComponent<Interactable::ItemBox>();
    for (Types::Items item : Engine::EnumNames<Types::Items>::Values()) box->ItemsList.push_back(item);
    for (Types::Debuff debuff : Engine::EnumNames<Types::Debuff>::Values()) box->DebuffList.push_back(debuff);
    box->BoxRenderer = static_cast<Engine::Renderer*>(parts.box);
    box->OutlineRenderer = parts.outline;
    box->Effect = parts.effect;
    box->EffectRenderers.assign(parts.effectRenderers.begin(), parts.effectRenderers.end());
    Spawnable(root, box);
}

void BuildDisc(GameObject& root) {
    const DiscParts parts = BuildDiscModel(root);
    auto* disc = root.AddComponent<Interactable::Disc>();
    disc->DickRenderer = static_cast<Engine::Renderer*>(parts.disc);
    disc->Effect = parts.effect;
    Spawnable(root, disc);
}

void BuildTV(GameObject& root) {
    const TVParts parts = BuildTVModel(root);
    auto* tv = root.AddComponent<Interactable::TV>();
    tv->State = AddTVState(root);
    tv->RendererList.assign(parts.screens.begin(), parts.screens.end());
    tv->MaterialList = parts.pictures;
    tv->BrokenMaterial = parts.broken;
    tv->MindEmitterObj = parts.mindEmitter;
    tv->Sound = parts.sound;
    Spawnable(root, tv);
}

void BuildSwitch(GameObject& root) {
    const SwitchParts parts = BuildSwitchModel(root);
    auto* lightSwitch = root.AddComponent<Interactable::Switch>();
    lightSwitch->State = AddSwitchState(root);
    lightSwitch->Handle = parts.handle;
    lightSwitch->LightOnAngles = parts.lightOnAngles;
    lightSwitch->LightOffAngles = parts.lightOffAngles;
    auto* bulb = root.AddComponent<Props::BulbLamp>();
    bulb->Renderer = parts.bulb;
    bulb->LightOnMaterial = parts.bulbOn;
    bulb->LightOffMaterial = parts.bulbOff;
    Spawnable(root, lightSwitch);
    // A light switch is a battle-pass reward. Online the floor's holder decides by its own pass whether
    // the floor has one, and every peer keeps the switch it was sent, whatever its own pass.
    if (!BuildingOnlineForm()) root.AddComponent<Battlepass::BpMechanicToggle>()->Mechanic = Types::BpMechanic::Switch;
}

void BuildBarrel(GameObject& root) {
    BuildBarrelModel(root);
    root.AddComponent<Level::SpSpawnable>();
}

// The elevator is kept from floor to floor of a ride; its exits serve each floor in turn.
// The ribbons of the first run go with the floor they lead through: each new floor of it gets its own.
class FloorGuides : public Engine::Component {
public:
    Engine::Ref<GameObject> Guide;

protected:
    void OnEnable() override { Core::EventEmitter::OnFloorChanged.Add(this, &FloorGuides::Renew); }
    void OnDisable() override { Core::EventEmitter::OnFloorChanged.Remove(this, &FloorGuides::Renew); }

private:
    void Renew() {
        GameObject* guide = Guide.Get();
        if (!guide) return;
        for (Engine::Transform* ribbon : guide->transform().children()) Engine::Destroy(&ribbon->gameObject());
        guide->SetActive(false);
        guide->SetActive(true);
    }
};

void BuildMachineGuide(GameObject& root, const ElevatorParts& parts) {
    GameObject* go = GameObject::Create("MachineGuide", &root.transform(), false);
    auto* guide = go->AddComponent<Guide::MachineGuide>();
    guide->GuideMaterial = Modeling::GuideRibbon();
    guide->SpawnPoint = Modeling::Pivot(root, "GuideStart", ELEVATOR_START);
    guide->ReturnTrigger = parts.returnExit.trigger;
    go->SetActive(true);
    root.AddComponent<FloorGuides>()->Guide = go;
}

// A new player's tutorial ends with the first ride banked at a return exit (going on to the next
// floor first still shows the tutorial's hand of cards); the guide figure rides along, pointing at
// the return once the machine stage is done.
void BuildFloorStages(GameObject& root, const ElevatorParts& parts) {
    for (GameObject* exit : {parts.returnExit.trigger, parts.doubleReturn.trigger}) {
        exit->AddComponent<Tutorial::TutorialTrigger>()->Stage = Tutorial::TutorialStage::FinishFloor;
    }
    // The figure first, so that it hears the announcement.
    BuildGuideFigure(root);
    auto* target =
        GameObject::Create("FinishFloorTarget", &root.transform())->AddComponent<Tutorial::TutorialTargetToggle>();
    target->Stage = Tutorial::TutorialStage::FinishFloor;
    target->Target = parts.returnExit.trigger;
}

void BuildElevator(GameObject& root) {
    const ElevatorParts parts = BuildElevatorModel(root);
    auto* next = parts.nextLevel.trigger->AddComponent<Level::NextLevelTrigger>();
    next->Display = parts.nextLevel.display.display;
    next->Text = parts.nextLevel.display.text;

    AddReturnExit(parts.returnExit);

    const ElevatorParts::DoubleReturn& twice = parts.doubleReturn;
    auto* doubled = twice.trigger->AddComponent<Level::DoubleReturnTrigger>();
    doubled->ReturnDisplay = twice.returnDisplay.display;
    doubled->ReturnText = twice.returnDisplay.text;
    doubled->FloorDisplay = twice.floorDisplay.display;
    doubled->FloorText = twice.floorDisplay.text;
    // Shows the board as the ride's car comes, one ride's start after another.
    root.AddComponent<Vexlos::TopDisplay>()->TextEl = BuildTopBoard(root);
    BuildMachineGuide(root, parts);
    BuildFloorStages(root, parts);
    MakeEntrancePiece(root);
}

}  // namespace

Level::ReturnTrigger* AddReturnExit(const ElevatorParts::Return& home) {
    auto* back = home.trigger->AddComponent<Level::ReturnTrigger>();
    back->ReturnDisplay = home.returnDisplay.display;
    back->ReturnText = home.returnDisplay.text;
    back->EarlyReturnDisplay = home.earlyReturnDisplay.display;
    back->EarlyReturnText = home.earlyReturnDisplay.text;
    return back;
}

int PrepareFloorModels(int maxTemplates) {
    std::vector<std::string> templates = {MACHINE_TEMPLATE, ITEM_BOX_TEMPLATE, DISC_TEMPLATE,  TV_TEMPLATE,
                                          SWITCH_TEMPLATE,  BARREL_TEMPLATE,   ALARM_TEMPLATE, BANANA_TEMPLATE};
    for (const std::string& altered : AlteredTemplates()) templates.push_back(altered);
    int left = 0;
    for (const std::string& name : templates) {
        if (!Engine::Templates::Exists(name) || Engine::Templates::IsWarm(name)) continue;
        if (maxTemplates <= 0) {
            ++left;
            continue;
        }
        Engine::Templates::Warm(name);
        --maxTemplates;
    }
    return left;
}

void RegisterFloorObjectTemplates() {
    using Engine::Templates;
    RegisterWithOnlineForm(MACHINE_TEMPLATE, BuildMachine);
    RegisterWithOnlineForm(ITEM_BOX_TEMPLATE, BuildItemBox);
    RegisterWithOnlineForm(DISC_TEMPLATE, BuildDisc);
    RegisterWithOnlineForm(TV_TEMPLATE, BuildTV);
    RegisterWithOnlineForm(SWITCH_TEMPLATE, BuildSwitch);
    RegisterWithOnlineForm(BARREL_TEMPLATE, BuildBarrel);
    Templates::Register(ELEVATOR_TEMPLATE, BuildElevator);
    RegisterVendingTemplate();
}

}  // namespace Content
