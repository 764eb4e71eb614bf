// The elevator car: a steel box 3.8 m square and 3 m high with a two-leaf sliding door toward -z in
// a brass frame, an arrow lit over it; inside, pale panelled walls, a handrail and a ceiling lamp, and
// at the back three coloured floor pads, each an exit with a screen on the wall above: green on the
// left to return home, blue in the middle to go on, gold on the right to return with twice the oil.
// A ride's car also carries today's board on its left wall.
#include <string>

#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/world/Props/ElevatorDoor.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;

constexpr float HALF = 1.9f;  // of the car's width and depth, metres
constexpr float HEIGHT = 3.0f;
constexpr float WALL = 0.15f;
constexpr float DOOR_HALF = 0.9f;  // of the doorway's width
constexpr float DOOR_HEIGHT = 2.3f;
constexpr float PAD_Z = 1.1f;  // the exits' pads, in the back half
constexpr float SCREEN_Y = 1.95f;
// The car's floor stands a step above the floor round it, so the two never show through each other.
constexpr float STEP = 0.02f;

struct ElevatorLook {
    MaterialPtr shell = Paint(Color(0.4f, 0.46f, 0.54f));
    MaterialPtr trim = Paint(Color(0.72f, 0.76f, 0.8f));
    MaterialPtr panel = Paint(Color(0.8f, 0.82f, 0.84f));
    MaterialPtr seam = Paint(Color(0.45f, 0.48f, 0.52f));
    MaterialPtr tread = Paint(Color(0.46f, 0.49f, 0.54f));
    MaterialPtr brass = Paint(Color(0.96f, 0.74f, 0.24f));
    MaterialPtr door = Paint(Color(0.7f, 0.74f, 0.79f));
    MaterialPtr glassDark = Paint(Color(0.06f, 0.08f, 0.1f));
    MaterialPtr lamp = Glow(Color(1.0f, 0.97f, 0.88f), Color(0.95f, 0.9f, 0.75f));
    MaterialPtr arrow = Glow(Color(1.0f, 0.7f, 0.2f), Color(0.9f, 0.5f, 0.05f));
};

void BuildShell(GameObject& root, const ElevatorLook& look) {
    GameObject* shell = GameObject::Create("Shell", &root.transform());
    Solid(*shell, "Floor", look.tread, {0, STEP - 0.11f, 0}, {2 * HALF, 0.22f, 2 * HALF});
    Solid(*shell, "Ceiling", look.shell, {0, HEIGHT - WALL / 2, 0}, {2 * HALF, WALL, 2 * HALF});
    Solid(*shell, "Back", look.shell, {0, HEIGHT / 2, HALF - WALL / 2}, {2 * HALF, HEIGHT, WALL});
    for (float side : {-1.0f, 1.0f}) {
        Solid(*shell, "Side", look.shell, {side * (HALF - WALL / 2), HEIGHT / 2, 0}, {WALL, HEIGHT, 2 * HALF});
        const float width = HALF - DOOR_HALF;
        Solid(*shell, "Front", look.shell, {side * (DOOR_HALF + width / 2), HEIGHT / 2, -HALF + WALL / 2},
              {width, HEIGHT, WALL});
    }
    Solid(*shell, "Lintel", look.shell, {0, (DOOR_HEIGHT + HEIGHT) / 2, -HALF + WALL / 2},
          {2 * DOOR_HALF, HEIGHT - DOOR_HEIGHT, WALL});

    // The doorway's brass frame and the lit arrow over it, seen from the floor.
    for (float side : {-1.0f, 1.0f}) {
        Part(root, PrimitiveType::Box, "Jamb", look.brass, {side * (DOOR_HALF + 0.06f), DOOR_HEIGHT / 2, -HALF - 0.02f},
             {0.12f, DOOR_HEIGHT, 0.06f});
    }
    Part(root, PrimitiveType::Box, "Head", look.brass, {0, DOOR_HEIGHT + 0.07f, -HALF - 0.02f},
         {2 * DOOR_HALF + 0.24f, 0.14f, 0.06f});
    Part(root, PrimitiveType::Box, "Indicator", look.glassDark, {0, DOOR_HEIGHT + 0.38f, -HALF - 0.02f},
         {0.6f, 0.34f, 0.05f});
    for (int row = 0; row < 5; ++row) {
        Part(root, PrimitiveType::Box, "Arrow", look.arrow,
             {0, DOOR_HEIGHT + 0.5f - 0.05f * static_cast<float>(row), -HALF - 0.05f},
             {0.05f + 0.06f * static_cast<float>(row), 0.045f, 0.01f});
    }
    // Light steel posts at the corners and a band along the top frame the front.
    for (float side : {-1.0f, 1.0f}) {
        Part(root, PrimitiveType::Box, "Post", look.trim, {side * (HALF - 0.06f), HEIGHT / 2, -HALF - 0.03f},
             {0.14f, HEIGHT, 0.08f});
    }
    Part(root, PrimitiveType::Box, "Band", look.trim, {0, HEIGHT - 0.08f, -HALF - 0.03f}, {2 * HALF, 0.16f, 0.08f});
    Part(root, PrimitiveType::Box, "Kick", look.trim, {0, 0.08f, -HALF - 0.03f}, {2 * HALF, 0.16f, 0.07f});
    // The call plate beside the door, its button lit.
    Part(root, PrimitiveType::Box, "CallPlate", look.brass, {-(DOOR_HALF + 0.35f), 1.2f, -HALF - 0.02f},
         {0.14f, 0.26f, 0.03f});
    Part(root, PrimitiveType::Cylinder, "CallButton", look.arrow, {-(DOOR_HALF + 0.35f), 1.24f, -HALF - 0.04f},
         {0.06f, 0.01f, 0.06f}, {90, 0, 0});
}

void BuildInterior(GameObject& root, const ElevatorLook& look) {
    const float inner = HALF - WALL;
    // Panels on the back and the sides, with seams between them.
    for (int i = 0; i < 3; ++i) {
        const float x = -inner + inner * 2 / 3 * (static_cast<float>(i) + 0.5f);
        Part(root, PrimitiveType::Box, "Panel", look.panel, {x, HEIGHT / 2 - 0.05f, inner - 0.01f},
             {inner * 2 / 3 - 0.05f, HEIGHT - 0.4f, 0.02f});
    }
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 2; ++i) {
            const float z = -inner + 0.35f + (inner * 2 - 0.35f) / 2 * (static_cast<float>(i) + 0.5f);
            Part(root, PrimitiveType::Box, "Panel", look.panel, {side * (inner - 0.01f), HEIGHT / 2 - 0.05f, z},
                 {0.02f, HEIGHT - 0.4f, (inner * 2 - 0.35f) / 2 - 0.05f});
        }
        Part(root, PrimitiveType::Cylinder, "Rail", look.brass, {side * (inner - 0.08f), 0.95f, 0.1f},
             {0.05f, inner - 0.2f, 0.05f}, {90, 0, 0});
    }
    Part(root, PrimitiveType::Box, "Skirting", look.seam, {0, 0.06f, inner - 0.02f}, {inner * 2, 0.12f, 0.03f});
    Part(root, PrimitiveType::Box, "Lamp", look.lamp, {0, HEIGHT - WALL - 0.02f, 0}, {1.6f, 0.03f, 1.0f});
    GameObject* light = Pivot(root, "Light", {0, HEIGHT - 0.5f, 0});
    auto* lamp = light->AddComponent<Light>(LightType::Point);
    lamp->color = Color(1.0f, 0.93f, 0.8f);
    lamp->intensity = 1.1f;
    lamp->range = 4.5f;
}

ElevatorParts::Door BuildDoorLeaf(GameObject& root, const ElevatorLook& look, const char* name, float side) {
    ElevatorParts::Door door;
    door.closePos = {side * DOOR_HALF / 2, DOOR_HEIGHT / 2, -HALF + WALL + 0.04f};
    // Open, a leaf stands behind the front wall beside the doorway.
    door.openPos = {side * (DOOR_HALF / 2 + DOOR_HALF - 0.02f), DOOR_HEIGHT / 2, -HALF + WALL + 0.04f};
    // A ride's first floor is ready before any door opens: the door is built open.
    door.leaf = Pivot(root, name, door.openPos);
    Part(*door.leaf, PrimitiveType::Box, "Leaf", look.door, {0, 0, 0}, {DOOR_HALF, DOOR_HEIGHT, 0.06f});
    Part(*door.leaf, PrimitiveType::Box, "Window", look.glassDark, {side * -0.12f, 0.35f, -0.035f},
         {0.16f, 0.8f, 0.01f});
    Part(*door.leaf, PrimitiveType::Box, "Edge", look.seam, {-side * (DOOR_HALF / 2 - 0.015f), 0, -0.035f},
         {0.03f, DOOR_HEIGHT, 0.012f});
    door.leaf->AddComponent<BoxCollider>(Vector3{DOOR_HALF, DOOR_HEIGHT, 0.06f});
    auto* slide = door.leaf->AddComponent<Props::ElevatorDoor>();
    slide->OpenPos = door.openPos;
    slide->ClosePos = door.closePos;
    return door;
}

// One exit: a trigger volume over a coloured pad on the floor, and a screen on the back wall above it.
GameObject* BuildExit(GameObject& root, const ElevatorLook& look, const char* name, float x, Color color) {
    GameObject* exit = Pivot(root, name, {x, STEP, PAD_Z});
    exit->AddComponent<BoxCollider>(Vector3{1.0f, 2.0f, 1.0f}, Vector3{0, 1.0f, 0})->SetIsTrigger(true);
    Part(*exit, PrimitiveType::Box, "PadFrame", look.seam, {0, 0.01f, 0}, {1.04f, 0.02f, 1.04f});
    const Color glow(color.r * 0.2f, color.g * 0.2f, color.b * 0.2f);
    Part(*exit, PrimitiveType::Box, "Pad", Glow(Color(color.r * 0.8f, color.g * 0.8f, color.b * 0.8f), glow),
         {0, 0.02f, 0}, {0.9f, 0.02f, 0.9f});
    const float wallZ = HALF - WALL - PAD_Z;  // the back wall's face, from the pad's centre
    Part(*exit, PrimitiveType::Box, "ScreenFrame", Paint(color), {0, SCREEN_Y - STEP, wallZ - 0.03f},
         {1.0f, 0.62f, 0.03f});
    Part(*exit, PrimitiveType::Box, "Screen", look.glassDark, {0, SCREEN_Y - STEP, wallZ - 0.05f},
         {0.9f, 0.52f, 0.02f});
    return exit;
}

// A display on an exit's screen: off as built unless `shown`.
GameObject* Screen(GameObject& exit, const char* name, bool shown) {
    GameObject* display = GameObject::Create(name, &exit.transform(), shown);
    display->transform().SetLocalPosition({0, SCREEN_Y - STEP, HALF - WALL - PAD_Z - 0.07f});
    return display;
}

TextLabel* Label(GameObject& display, const char* name, std::string text, Color color, Vector3 at, float size = 0.15f) {
    GameObject* object = Pivot(display, name, at);
    auto* label = object->AddComponent<TextLabel>(std::move(text));
    label->characterSize = size;
    label->SetColor(color);
    return label;
}

// A drop of oil, the thing being saved.
void OilDrop(GameObject& display, Vector3 at) {
    const MaterialPtr oil = Glow(Color(0.85f, 0.6f, 0.12f), Color(0.5f, 0.3f, 0.04f));
    Part(display, PrimitiveType::Sphere, "Oil", oil, at, {0.12f, 0.12f, 0.02f});
    Part(display, PrimitiveType::Sphere, "Oil", oil, at + Vector3{0, 0.065f, 0}, {0.06f, 0.1f, 0.02f});
}

// The badge that says a rewarded ad stands between the player and this exit.
void AdBadge(GameObject& display, Vector3 at) {
    Part(display, PrimitiveType::Box, "Ad", Glow(Color(0.95f, 0.35f, 0.25f), Color(0.5f, 0.12f, 0.08f)), at,
         {0.2f, 0.12f, 0.01f});
    Label(display, "AdText", "AD", Color(1, 1, 1), at + Vector3{0, 0, -0.01f}, 0.08f);
}

// "Save 0" beside a drop of oil, the amount a behaviour writes.
ElevatorParts::Display SaveDisplay(GameObject& exit, const char* name, const char* label, bool shown, Color color) {
    ElevatorParts::Display display;
    display.display = Screen(exit, name, shown);
    display.text = Label(*display.display, label, "Save 0", color, {0.06f, -0.05f, 0});
    OilDrop(*display.display, {-0.3f, -0.06f, 0});
    return display;
}

// The board's table is laid out in columns of characters: it needs a face whose characters are all
// as wide.
std::shared_ptr<Font> TableFont() {
    static const std::shared_ptr<Font> font = [] {
        std::shared_ptr<Font> mono = Font::Find("DejaVuSansMono.ttf", Font::SearchDirectories());
        return mono ? mono : Font::Default();
    }();
    return font;
}

}  // namespace

TextLabel* BuildTopBoard(GameObject& root) {
    const ElevatorLook look;
    const float inner = HALF - WALL;
    // On the left wall's panels, over the handrail, read from inside the car: the board's +z runs
    // into the wall.
    GameObject* board = Pivot(root, "TopBoard", {-(inner - 0.04f), 1.8f, -0.3f}, {0, -90, 0});
    Part(*board, PrimitiveType::Box, "BoardFrame", look.brass, {0, 0, 0.01f}, {1.66f, 0.86f, 0.02f});
    Part(*board, PrimitiveType::Box, "BoardScreen", look.glassDark, {0, 0, -0.005f}, {1.58f, 0.78f, 0.02f});
    GameObject* text = Pivot(*board, "TopText", {-0.74f, 0, -0.02f});
    auto* label = text->AddComponent<TextLabel>();
    label->SetFont(TableFont());
    label->alignment = TextAlignment::Left;
    // Twelve lines of the table in the screen's height.
    label->characterSize = 0.048f;
    label->SetBakeSize(32);
    label->SetColor(Color(0.72f, 0.95f, 0.78f));
    return label;
}

ElevatorParts BuildElevatorModel(GameObject& root) {
    const ElevatorLook look;
    ElevatorParts parts;
    BuildShell(root, look);
    BuildInterior(root, look);
    parts.left = BuildDoorLeaf(root, look, "DoorLeft", -1);
    parts.right = BuildDoorLeaf(root, look, "DoorRight", 1);

    parts.cabin = GameObject::Create("Cabin", &root.transform());
    parts.cabin->SetTag("Elevator");
    parts.cabin
        ->AddComponent<BoxCollider>(Vector3{2 * (HALF - WALL), HEIGHT - 0.2f, 2 * (HALF - WALL)},
                                    Vector3{0, (HEIGHT - 0.2f) / 2, 0})
        ->SetIsTrigger(true);

    // From inside, facing the back wall (+z), the player's left is -x.
    const Color green(0.3f, 0.82f, 0.42f), blue(0.25f, 0.66f, 0.95f), gold(0.98f, 0.76f, 0.22f);
    const Color white(0.96f, 0.97f, 1.0f);
    ElevatorParts::Return& home = parts.returnExit;
    home.trigger = BuildExit(root, look, "ReturnTrigger", -1.15f, green);
    home.returnDisplay = SaveDisplay(*home.trigger, "ReturnDisplay", "ReturnText", false, white);
    Label(*home.returnDisplay.display, "Title", "HOME", green, {0, 0.15f, 0}, 0.11f);
    home.earlyReturnDisplay = SaveDisplay(*home.trigger, "EarlyReturnDisplay", "EarlyReturnText", true, white);
    Label(*home.earlyReturnDisplay.display, "Title", "HOME", green, {0.1f, 0.15f, 0}, 0.11f);
    AdBadge(*home.earlyReturnDisplay.display, {-0.25f, 0.15f, 0});

    ElevatorParts::NextLevel& next = parts.nextLevel;
    next.trigger = BuildExit(root, look, "NextLevelTrigger", 0, blue);
    next.display.display = Screen(*next.trigger, "Display", false);
    next.display.text = Label(*next.display.display, "Text", "Go to floor 2", white, {0, -0.08f, 0}, 0.12f);
    for (int row = 0; row < 3; ++row) {
        Part(*next.display.display, PrimitiveType::Box, "Arrow", Glow(blue, Color(0.1f, 0.3f, 0.5f)),
             {0, 0.2f - 0.04f * static_cast<float>(row), 0}, {0.05f + 0.06f * static_cast<float>(row), 0.035f, 0.01f});
    }

    ElevatorParts::DoubleReturn& twice = parts.doubleReturn;
    twice.trigger = BuildExit(root, look, "DoubleReturnTrigger", 1.15f, gold);
    twice.returnDisplay = SaveDisplay(*twice.trigger, "ReturnDisplay", "ReturnText", false, white);
    Label(*twice.returnDisplay.display, "Title", "x2", gold, {0.1f, 0.15f, 0}, 0.12f);
    AdBadge(*twice.returnDisplay.display, {-0.25f, 0.15f, 0});
    twice.floorDisplay.display = Screen(*twice.trigger, "FloorDisplay", true);
    twice.floorDisplay.text = Label(*twice.floorDisplay.display, "FloorText", "Floor 1", white, {0, 0, 0}, 0.17f);
    return parts;
}

}  // namespace Content
