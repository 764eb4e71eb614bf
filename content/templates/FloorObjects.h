// The templates of what a floor is filled with (the oil machine, the item box, the mind disc, the TV,
// the light switch and the fire barrel) and of the elevator a ride is made in, with the parts of each
// that their behaviours are wired to.
//
// Every model stands on its object's origin, its front toward its local +z (the side the player works
// it from; the elevator's door faces -z instead, toward the rooms), built to read next to a character
// about 1.3 m tall. The root of each interactable carries
// the tag "Interactable" and the trigger volume that brings it in reach; solid parts block on a child.
// The Build…Model functions build one model under `root` and give back its parts; the registered
// templates are those models with their behaviours wired to the parts (the machine, the item box,
// the disc, the TV and the switch answer the interaction protocol; the elevator's pads are the
// floor's three exits).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace Engine {
class AudioSource;
class GameObject;
class Material;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class TextLabel;
}  // namespace Engine

namespace Level {
class ReturnTrigger;
}

namespace Content {

inline constexpr const char* MACHINE_TEMPLATE = "Machine";
inline constexpr const char* ITEM_BOX_TEMPLATE = "ItemBox";
inline constexpr const char* DISC_TEMPLATE = "Disc";
inline constexpr const char* TV_TEMPLATE = "TV";
inline constexpr const char* SWITCH_TEMPLATE = "Switch";
inline constexpr const char* BARREL_TEMPLATE = "Barrel";
inline constexpr const char* ELEVATOR_TEMPLATE = "Elevator";
// The vending machine: a machine-sized cabinet that exists only once vending is unlocked.
inline constexpr const char* VENDING_TEMPLATE = "Vending";

void RegisterFloorObjectTemplates();
void RegisterVendingTemplate();
// The vending machine's cabinet alone, standing on `root`'s origin with its window toward +z.
void BuildVendingModel(Engine::GameObject& root);

// Makes the one-time models and pictures of up to `maxTemplates` of the templates a floor spawns (its
// objects, the run items dropped on it, the altered characters) not prepared yet, so that spawning
// them during a floor's start only copies them; the number still left. Each takes up to a few tenths
// of a millisecond, once a process.
int PrepareFloorModels(int maxTemplates = 1 << 20);

// The oil machine: a cabinet with its controls, a glass tank that fills with oil, a valve wheel and a
// chimney that steams, and above it the dial of the timing check.
struct MachineParts {
    // The oil in the tank: its material is a "Fill" one, "_Fill" 0 (empty) to 1 (full).
    Engine::Renderer* oil = nullptr;
    // The working sound, not looped, with its clip.
    Engine::AudioSource* source = nullptr;
    // The valve wheel, turned about its own local y axis while the machine works.
    Engine::GameObject* handle = nullptr;
    // The chimney's steam, off as built: on while the machine is in use.
    Engine::GameObject* steam = nullptr;

    // The dial of the timing check, above the machine and facing the camera. `dial` stays active
    // (what listens for the check goes on it); `scene` under it is off until a check is on.
    struct Dial {
        Engine::GameObject* dial = nullptr;
        Engine::GameObject* scene = nullptr;
        // Shaken sideways on a miss; the pointer and the target turn on it.
        Engine::GameObject* bar = nullptr;
        Engine::GameObject* pointer = nullptr;
        Engine::GameObject* hit = nullptr;
        // Local Euler angles of the pointer and of the target at the two ends of the bar (0 and 1):
        // the same for both, so a pointer at the target's position covers it.
        Engine::Vector3 fromAngles;
        Engine::Vector3 toAngles;
        // Sparks for a good tap: nothing plays until they are emitted.
        Engine::ParticleSystem* particles = nullptr;
        Engine::AudioSource* source = nullptr;
        Engine::AudioClipPtr successClip;
        Engine::AudioClipPtr failClip;
    } dial;
};
MachineParts BuildMachineModel(Engine::GameObject& root);

// A mystery crate that bursts open.
struct ItemBoxParts {
    // The whole crate in one renderer.
    Engine::MeshRenderer* box = nullptr;
    // The glow round it, kept only at the pretty graphics setting (its object removes itself otherwise).
    Engine::Renderer* outline = nullptr;
    // The burst, off as built; its sprites' materials step through four frames by the integer "_Frame".
    Engine::GameObject* effect = nullptr;
    std::vector<Engine::Renderer*> effectRenderers;
};
ItemBoxParts BuildItemBoxModel(Engine::GameObject& root);
// The crate and its glow alone, as a box stands on the floor: what Razzy's disguise passes for.
struct ItemBoxLook {
    Engine::MeshRenderer* box = nullptr;
    Engine::Renderer* outline = nullptr;
};
ItemBoxLook BuildItemBoxLook(Engine::GameObject& root);

// A glowing mind disc hovering over a beam of light.
struct DiscParts {
    // The disc and its beam in one renderer.
    Engine::MeshRenderer* disc = nullptr;
    // A bright copy of the disc, off as built, that flies up when the disc is taken: it faces its local
    // z, about which it spins.
    Engine::GameObject* effect = nullptr;
};
DiscParts BuildDiscModel(Engine::GameObject& root);

// An old tube TV on a stand, with rabbit-ear aerials.
struct TVParts {
    // The screen: material slot 0 the glass round the picture, slot 1 the picture (dark glass as built).
    std::vector<Engine::Renderer*> screens;
    // Pictures of the programme and the one left after it ended; unlit, so they show in the dark.
    std::vector<std::shared_ptr<Engine::Material>> pictures;
    std::shared_ptr<Engine::Material> broken;
    // Off as built: a volume tagged "Intelligence" (with its ring on the floor) round the TV, and its sound,
    // which plays whenever its object is switched on.
    Engine::GameObject* mindEmitter = nullptr;
    Engine::GameObject* sound = nullptr;
};
TVParts BuildTVModel(Engine::GameObject& root);

// A wall plate with a lever, its back on the wall (the z = 0 plane) and the origin on the floor below it.
struct SwitchParts {
    // The lever, turned about its local x: up with the lights on, down with them off.
    Engine::GameObject* handle = nullptr;
    // The lever's local angles: its rotation in the switch's frame, however the switch is turned.
    Engine::Vector3 lightOnAngles;
    Engine::Vector3 lightOffAngles;
    // The bulb above the plate, lit with the lights and dark without them.
    Engine::Renderer* bulb = nullptr;
    std::shared_ptr<Engine::Material> bulbOn;
    std::shared_ptr<Engine::Material> bulbOff;
};
SwitchParts BuildSwitchModel(Engine::GameObject& root);

// A rusty drum with a fire in it; the warm volume round it is tagged "Barrel".
void BuildBarrelModel(Engine::GameObject& root);

// The lift car a ride starts in: it stands in the floor's entrance cell at the world origin, its door
// toward -z, where the rooms begin. Inside, three exits stand side by side at the back, each a trigger
// volume over a floor pad with its displays on the wall above. The player starts in the front half,
// clear of them (ELEVATOR_START).
struct ElevatorParts {
    // The two door leaves, each slid between its own positions (local to the car).
    struct Door {
        Engine::GameObject* leaf = nullptr;
        Engine::Vector3 openPos;
        Engine::Vector3 closePos;
    };
    Door left;
    Door right;
    // The volume tagged "Elevator" that fills the car.
    Engine::GameObject* cabin = nullptr;
    // What one of an exit's screens shows, switched on and off whole, with the label a behaviour writes.
    struct Display {
        Engine::GameObject* display = nullptr;
        Engine::TextLabel* text = nullptr;
    };
    // Going on: shown once the floor is finished, reading "Go to floor 2".
    struct NextLevel {
        Engine::GameObject* trigger = nullptr;
        Display display;
    } nextLevel;
    // Returning home: the display of a finished floor, and that of the early return (for an ad).
    struct Return {
        Engine::GameObject* trigger = nullptr;
        Display returnDisplay;
        Display earlyReturnDisplay;
    } returnExit;
    // Returning home with twice the oil (for an ad) once finished; until then its screen shows the floor.
    struct DoubleReturn {
        Engine::GameObject* trigger = nullptr;
        Display returnDisplay;
        Display floorDisplay;
    } doubleReturn;
};
ElevatorParts BuildElevatorModel(Engine::GameObject& root);
// Today's board inside the car: its screen and the label that shows the table.
Engine::TextLabel* BuildTopBoard(Engine::GameObject& root);
// The car's return exit, its displays and labels wired.
Level::ReturnTrigger* AddReturnExit(const ElevatorParts::Return& home);

// Where a ride's player starts, in world space with the car at its place: the middle of the car's
// front half, facing the door.
inline constexpr Engine::Vector3 ELEVATOR_START{0, 0, -0.7f};

}  // namespace Content
