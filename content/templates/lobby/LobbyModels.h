// The lobby hub's models: a laboratory atrium cut open toward the viewer, four hub floors stacked
// FLOOR_HEIGHT apart to the right of the inner elevator's shaft, the run elevator on the ground floor
// to its left, the locks that bar the upper floors and the reward stands. Behaviours are wired to the
// parts by the lobby scene part.
//
// Units are metres, y up; the shaft stands on the lobby's origin and the viewer looks along +z, so
// +x is to the right. Labels face -z, toward the viewer.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "game/core/Types/BpItem.h"

namespace Engine {
class GameObject;
class Renderer;
class Texture;
}  // namespace Engine

namespace Content::Lobby {

inline constexpr float FLOOR_HEIGHT = 3;  // one hub floor; the inner elevator rides this far per floor
inline constexpr int HUB_FLOORS = 4;
inline constexpr float PLATFORM_HALF = 1.5f;  // of the inner elevator's square deck
inline constexpr float WING_LEFT = 1.8f;      // where the upper floors begin, right of the shaft
inline constexpr float WING_RIGHT = 6.6f;
inline constexpr float HALL_LEFT = -5.6f;  // the ground floor reaches left to the run elevator
inline constexpr float FRONT = -2.2f;      // the upper floors' front edge (z)
inline constexpr float GROUND_FRONT = -6.5f;
inline constexpr float BACK = 2.8f;  // the back wall (z)
// The run elevator's car on the ground floor, its door toward the viewer.
inline constexpr Engine::Vector3 RUN_ELEVATOR{-3.5f, 0, -0.4f};
// Each hub floor's colour: its stripe on the back wall, its pad on the platform, its lock's glow.
Engine::Color FloorColor(int floor);

// The atrium: floors, back wall, shaft, lamps and lights, signs. Solid parts block.
void BuildHubShell(Engine::GameObject& root);

// The inner elevator's deck under `platform`, with a pad per hub floor in its corners; the centre is
// kept clear for the character to stand on.
struct PlatformParts {
    std::vector<Engine::GameObject*> pads;  // one per hub floor: the volume that selects it
    Engine::GameObject* spawnPoint = nullptr;
};
PlatformParts BuildPlatformModel(Engine::GameObject& platform);

// An unlock effect: a ring of light bursting out over eight frames of a sprite sheet whose material's
// "_Frame" picks the frame; off as built.
struct UnlockEffectParts {
    Engine::GameObject* effect = nullptr;
    Engine::Renderer* renderer = nullptr;
};
UnlockEffectParts BuildUnlockEffect(Engine::GameObject& parent, Engine::Vector3 position, float size,
                                    Engine::Color color);

// A glass barrier across the landing of an upper floor with the padlock sign of its level on it.
struct LockParts {
    Engine::GameObject* block = nullptr;       // the barrier, solid
    Engine::GameObject* sign = nullptr;        // the padlock and its level
    Engine::GameObject* lockEffect = nullptr;  // the barrier's humming field
    UnlockEffectParts unlock;
    Engine::GameObject* camera = nullptr;  // looking at the barrier, off as built
};
LockParts BuildLockModel(Engine::GameObject& root, int level, Engine::Color color);

// A pedestal that shows a battle-pass reward as a hologram under a glass case while it is locked.
struct StandParts {
    Engine::GameObject* lockEffect = nullptr;  // the dark case with its padlock
    UnlockEffectParts unlock;
    Engine::GameObject* camera = nullptr;  // off as built
};
StandParts BuildStandModel(Engine::GameObject& root, const Types::BpItem& item);

// A camera for the lobby's close-ups, off as built; it draws over the character's own.
Engine::GameObject* BuildCloseUpCamera(Engine::GameObject& parent, const char* name, Engine::Vector3 position,
                                       Engine::Vector3 lookAt);

}  // namespace Content::Lobby
