// The light switch: a cream wall plate in a grey frame with a red lever in its slot, a little bulb
// above it to say what it works. The lever points up with the lights on and down with them off.
#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;

constexpr float HEIGHT = 1.15f;  // of the plate's centre, metres

}  // namespace

SwitchParts BuildSwitchModel(GameObject& root) {
    SwitchParts parts;
    root.SetTag("Interactable");
    const MaterialPtr frame = Paint(Color(0.45f, 0.48f, 0.52f));
    const MaterialPtr plate = Paint(Color(0.95f, 0.93f, 0.86f));
    const MaterialPtr slot = Paint(Color(0.15f, 0.15f, 0.17f));
    // The lever and its grip glow a little, so the switch can be found with the lights off.
    const MaterialPtr lever = Glow(Color(0.86f, 0.16f, 0.12f), Color(0.35f, 0.05f, 0.03f));
    const MaterialPtr grip = Glow(Color(0.96f, 0.74f, 0.24f), Color(0.5f, 0.35f, 0.08f));

    Part(root, PrimitiveType::Box, "Frame", frame, {0, HEIGHT, 0.01f}, {0.27f, 0.4f, 0.02f});
    Part(root, PrimitiveType::Box, "Plate", plate, {0, HEIGHT, 0.025f}, {0.22f, 0.34f, 0.02f});
    Part(root, PrimitiveType::Box, "Slot", slot, {0, HEIGHT, 0.036f}, {0.05f, 0.2f, 0.004f});
    for (float dy : {-0.14f, 0.14f}) {
        Part(root, PrimitiveType::Cylinder, "Screw", frame, {0, HEIGHT + dy, 0.037f}, {0.02f, 0.003f, 0.02f},
             {90, 0, 0});
    }
    // Turned about x, the lever's length (its local y) tips out of the wall: forward and up by 35 degrees
    // with the lights on, forward and down with them off.
    parts.lightOnAngles = {35, 0, 0};
    parts.lightOffAngles = {145, 0, 0};
    GameObject* handle = Pivot(root, "Handle", {0, HEIGHT, 0.04f}, parts.lightOnAngles);
    Part(*handle, PrimitiveType::Box, "Lever", lever, {0, 0.07f, 0}, {0.035f, 0.14f, 0.035f});
    Part(*handle, PrimitiveType::Sphere, "Grip", grip, {0, 0.15f, 0}, Vector3::One() * 0.055f);
    parts.handle = handle;

    // The bulb above says what the switch is for, and goes out with the lights.
    parts.bulbOn = Glow(Color(1.0f, 0.9f, 0.45f), Color(0.55f, 0.45f, 0.12f));
    parts.bulbOff = Paint(Color(0.42f, 0.4f, 0.34f));
    GameObject* bulb =
        Part(root, PrimitiveType::Sphere, "Bulb", parts.bulbOn, {0, HEIGHT + 0.31f, 0.06f}, {0.1f, 0.11f, 0.1f});
    parts.bulb = bulb->GetComponent<Renderer>();
    Part(root, PrimitiveType::Cylinder, "BulbBase", frame, {0, HEIGHT + 0.245f, 0.06f}, {0.05f, 0.025f, 0.05f});

    root.AddComponent<BoxCollider>(Vector3{1.2f, 2.0f, 1.2f}, Vector3{0, 1.0f, 0.6f})->SetIsTrigger(true);
    return parts;
}

}  // namespace Content
