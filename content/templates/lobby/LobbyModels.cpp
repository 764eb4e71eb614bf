/*
 * Builds the lobby's models from primitive parts: the hub with its floors, walls, shaft and
 * lights, the platform that rides between floors, the level locks and the reward stands. Sizes
 * come from shared layout constants such as FLOOR_HEIGHT, FRONT and BACK, so pieces made by
 * different functions meet without measuring one another. Each builder hangs its objects under the
 * one it is given, and those with parts to switch or move later return pointers to them. Unlock
 * bursts and close-up cameras are built inactive and show nothing until activated. Viewers are
 * expected on the -z side, where labels are read from.
 */
#include "content/templates/lobby/LobbyModels.h"

#include <cmath>
#include <string>

#include "content/templates/Modeling.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/characters/Traits/CameraTargetBehavior.h"
#include "game/core/Attributes/CharactersAttributes.h"

namespace Content::Lobby {
namespace {

using namespace Engine;
using namespace Modeling;

constexpr float SLAB = 0.25f;  // thickness of an upper floor
// The top of the highest storey, counted from the ground floor at 0. Walls, posts and hoist are
// placed from it, so they follow a change in the number of floors.
constexpr float ROOF = HUB_FLOORS * FLOOR_HEIGHT;
constexpr float RAIL_HEIGHT = 1.0f;
// BurstSheet draws this many cells in one row and the sprite's _Columns is set from it as well, so
// picture and material stay in step: 8 cells of 64 make a sheet of 512 by 64.
constexpr int EFFECT_FRAMES = 8;
constexpr int EFFECT_CELL = 64;
constexpr float CLOSE_UP_DEPTH = 3;  // over the character's camera

// Made once by each model builder and passed down by reference, so the parts of one model share
// its materials. The parts hold them through shared handles, so the materials outlast this local
// struct.
struct HubLook {
    MaterialPtr tile = Paint(Color(0.86f, 0.89f, 0.9f));
    MaterialPtr grout = Paint(Color(0.6f, 0.66f, 0.7f));
    MaterialPtr slabEdge = Paint(Color(0.3f, 0.34f, 0.42f));
    MaterialPtr wall = Paint(Color(0.62f, 0.78f, 0.8f));
    MaterialPtr wallPanel = Paint(Color(0.7f, 0.85f, 0.86f));
    MaterialPtr sideWall = Paint(Color(0.36f, 0.46f, 0.56f));
    MaterialPtr pit = Paint(Color(0.08f, 0.09f, 0.12f));
    MaterialPtr hazard = Paint(Color(0.98f, 0.78f, 0.1f));
    MaterialPtr steel = Paint(Color(0.55f, 0.6f, 0.66f));
    MaterialPtr darkSteel = Paint(Color(0.2f, 0.23f, 0.28f));
    MaterialPtr glass = Glass(Color(0.7f, 0.9f, 1.0f, 0.28f));
    MaterialPtr lamp = Glow(Color(1.0f, 0.98f, 0.9f), Color(0.95f, 0.92f, 0.8f));
    MaterialPtr bench = Paint(Color(0.94f, 0.95f, 0.96f));
    MaterialPtr benchTop = Paint(Color(0.18f, 0.2f, 0.24f));
    MaterialPtr flask = Glow(Color(0.4f, 1.0f, 0.55f), Color(0.15f, 0.6f, 0.25f));
    MaterialPtr flask2 = Glow(Color(0.95f, 0.4f, 1.0f), Color(0.5f, 0.12f, 0.6f));
    MaterialPtr screen = Glow(Color(0.2f, 0.55f, 0.9f), Color(0.1f, 0.3f, 0.55f));
};

// Position and angles are local to the parent. Unturned text reads from -z, the hub's open front;
// the platform's pad numbers pass 90 degrees about x to lie flat and read from above.
TextLabel* Label(GameObject& parent, const char* name, const std::string& text, Vector3 position, float size,
                 Color color, Vector3 euler = Vector3::Zero()) {
    GameObject* object = GameObject::Create(name, &parent.transform());
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalEulerAngles(euler);
    auto* label = object->AddComponent<TextLabel>(text);
    label->characterSize = size;
    label->SetColor(color);
    return label;
}

// A floor of pale lab tiles over dark grout, as one mesh, and the solid slab under it.
void TiledFloor(GameObject& parent, const char* name, const HubLook& look, float x0, float x1, float z0, float z1,
                float top, float thickness) {
    // The bounds and top are coordinates in the parent's space, not sizes, and the floor object
    // itself stays at the parent's origin.
    GameObject* floor = GameObject::Create(name, &parent.transform());
    MeshBuilder tiles;
    tiles.Add(PrimitiveType::Box, look.grout, {(x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2},
              {x1 - x0, thickness, z1 - z0});
    // A tile starts at every metre while at least half a metre is left, with 0.01 of slack for
    // rounding. From x0 = 0, a floor 3.6 wide gets a fourth tile 0.6 wide, while one 3.3 wide gets
    // three and leaves its last 0.3 as bare grout.
    for (float x = x0; x + 0.5f <= x1 + 0.01f; x += 1.0f) {
        for (float z = z0; z + 0.5f <= z1 + 0.01f; z += 1.0f) {
            const float w = std::fmin(1.0f, x1 - x), d = std::fmin(1.0f, z1 - z);
            // Each tile is 0.05 smaller than its cell, so the grout shows as a line between tiles.
            // It sits on the slab, from top to top + 0.008.
            tiles.Add(PrimitiveType::Box, look.tile, {x + w / 2, top + 0.004f, z + d / 2},
                      {w - 0.05f, 0.008f, d - 0.05f});
        }
    }
    tiles.Build(*floor);
    // Walked on, and kept between the player's camera and what lies under it.
    floor->SetLayer(Traits::CameraTargetBehavior::CAMERA_BLOCK_LAYER);
    // One box stands in for all the tiles, so walking does not catch on their edges. Its upper
    // face is at top, 0.008 under the tiles' faces.
    floor->AddComponent<BoxCollider>(Vector3{x1 - x0, thickness, z1 - z0},
                                     Vector3{(x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2});
}

// The ground floor round the shaft's pit, which the platform fills when it stands at floor 0.
void BuildGround(GameObject& root, const HubLook& look) {
    // Leaves 0.04 of clearance on each side, so the platform can pass without touching the
    // ground's edges.
    const float gap = PLATFORM_HALF + 0.04f;
    // The left and right pieces run the full depth and the front and back ones fill only the pit's
    // width, so the four surround the hole without overlapping.
    TiledFloor(root, "GroundLeft", look, HALL_LEFT, -gap, GROUND_FRONT, BACK, 0, 0.3f);
    TiledFloor(root, "GroundRight", look, gap, WING_RIGHT, GROUND_FRONT, BACK, 0, 0.3f);
    TiledFloor(root, "GroundFront", look, -gap, gap, GROUND_FRONT, -gap, 0, 0.3f);
    TiledFloor(root, "GroundBack", look, -gap, gap, gap, BACK, 0, 0.3f);
    // Lies below both the 0.3 thick ground and the platform's deck, which reaches only 0.16 down
    // when it stands at floor 0.
    Part(root, PrimitiveType::Box, "Pit", look.pit, {0, -0.6f, 0}, {2 * gap, 0.1f, 2 * gap});
}

// The floor's own object carries the height, so everything under it is placed as if the deck were
// at 0. Floor 0 is not made here but by BuildGround.
void BuildUpperFloor(GameObject& root, const HubLook& look, int floor) {
    const float y = FLOOR_HEIGHT * static_cast<float>(floor);
    GameObject* go = GameObject::Create("Floor" + std::to_string(floor), &root.transform());
    go->transform().SetLocalPosition({0, y, 0});
    // The deck begins at WING_LEFT while the ground and back wall begin at HALL_LEFT, which leaves
    // the hall open up to the roof.
    TiledFloor(*go, "Deck", look, WING_LEFT, WING_RIGHT, FRONT, BACK, 0, SLAB);
    const float width = WING_RIGHT - WING_LEFT, middle = (WING_LEFT + WING_RIGHT) / 2;
    Part(*go, PrimitiveType::Box, "Edge", look.slabEdge, {middle, -SLAB / 2, FRONT - 0.03f}, {width, SLAB, 0.06f});
    // The lamps under the deck light the floor below.
    for (float x : {WING_LEFT + 1.4f, WING_RIGHT - 1.4f}) {
        Part(*go, PrimitiveType::Box, "CeilingLamp", look.lamp, {x, -SLAB - 0.03f, 0.3f}, {1.6f, 0.05f, 0.3f});
    }
    // A glass rail along the open front, topped in the floor's colour.
    const MaterialPtr top = Glow(FloorColor(floor), FloorColor(floor) * 0.4f);
    Solid(*go, "Rail", look.glass, {middle, RAIL_HEIGHT / 2, FRONT + 0.06f}, {width, RAIL_HEIGHT, 0.05f});
    Part(*go, PrimitiveType::Box, "RailTop", top, {middle, RAIL_HEIGHT, FRONT + 0.06f}, {width, 0.08f, 0.1f});
    // Posts start 0.1 inside the left end and repeat every 1.4 while they still fit: a wing 7 wide
    // gets five, at 0.1, 1.5, 2.9, 4.3 and 5.7.
    for (float x = WING_LEFT + 0.1f; x <= WING_RIGHT; x += 1.4f) {
        Part(*go, PrimitiveType::Box, "RailPost", look.steel, {x, RAIL_HEIGHT / 2, FRONT + 0.06f},
             {0.06f, RAIL_HEIGHT, 0.08f});
    }
    // Closes the right end from front to back. The left end, toward the hall, gets no rail.
    Solid(*go, "RailEnd", look.glass, {WING_RIGHT - 0.03f, RAIL_HEIGHT / 2, (FRONT + BACK) / 2},
          {0.05f, RAIL_HEIGHT, BACK - FRONT});
}

// The back wall with a panel grid, each floor's stripe and number, and the two side walls.
void BuildWalls(GameObject& root, const HubLook& look) {
    const float width = WING_RIGHT - HALL_LEFT, middle = (WING_RIGHT + HALL_LEFT) / 2;
    // The wall is 0.2 thick and centred 0.1 behind BACK, so its inner face is exactly at BACK.
    // What hangs on it steps forward in turn, panels to 0.02, stripes to 0.045 and numbers at
    // 0.05, so that no two faces share a plane and flicker.
    Solid(root, "BackWall", look.wall, {middle, ROOF / 2, BACK + 0.1f}, {width, ROOF, 0.2f});
    // Panels are 1.4 wide at steps of 1.6, so 0.2 of wall shows between them, and the first one
    // begins 0.2 from the left corner.
    for (float x = HALL_LEFT + 0.9f; x < WING_RIGHT - 0.5f; x += 1.6f) {
        for (int floor = 0; floor < HUB_FLOORS; ++floor) {
            const float y = FLOOR_HEIGHT * static_cast<float>(floor) + 1.1f;
            Part(root, PrimitiveType::Box, "Panel", look.wallPanel, {x, y, BACK - 0.01f}, {1.4f, 1.7f, 0.02f});
        }
    }
    Solid(root, "LeftWall", look.sideWall, {HALL_LEFT - 0.1f, ROOF / 2, (GROUND_FRONT + BACK) / 2},
          {0.2f, ROOF, BACK - GROUND_FRONT});
    Solid(root, "RightWall", look.sideWall, {WING_RIGHT + 0.1f, ROOF / 2, (GROUND_FRONT + BACK) / 2},
          {0.2f, ROOF, BACK - GROUND_FRONT});
    // The extra 0.4 of width covers the tops of both 0.2 thick side walls. Its underside is at
    // ROOF, and it reaches 0.3 past FRONT.
    Part(root, PrimitiveType::Box, "Roof", look.slabEdge, {middle, ROOF + 0.15f, (FRONT - 0.3f + BACK) / 2},
         {width + 0.4f, 0.3f, BACK - FRONT + 0.3f});
    for (int floor = 0; floor < HUB_FLOORS; ++floor) {
        const float y = FLOOR_HEIGHT * static_cast<float>(floor);
        const Color color = FloorColor(floor);
        Part(root, PrimitiveType::Box, "Stripe", Glow(color, color * 0.35f),
             {(WING_LEFT + WING_RIGHT) / 2 + 0.3f, y + 2.35f, BACK - 0.03f},
             {WING_RIGHT - WING_LEFT - 0.6f, 0.22f, 0.03f});
        Label(root, "FloorNumber", floor == 0 ? "G" : std::to_string(floor), {4.35f, y + 1.75f, BACK - 0.05f}, 0.9f,
              color);
    }
    // The atrium's name across the top of its open front.
    Part(root, PrimitiveType::Box, "Fascia", look.darkSteel, {middle, ROOF + 1.0f, FRONT - 0.45f},
         {width + 0.4f, 1.4f, 0.3f});
    Part(root, PrimitiveType::Box, "FasciaTrim", look.hazard, {middle, ROOF + 0.35f, FRONT - 0.62f},
         {width + 0.4f, 0.1f, 0.04f});
    // Stands 0.05 in front of the fascia, whose face is at FRONT - 0.6.
    Label(root, "Sign", "LAB LOBBY", {middle, ROOF + 1.05f, FRONT - 0.65f}, 1.0f, Color(1, 0.86f, 0.3f));
}

// Four yellow posts round the pit up to the roof, a frame at each floor and the hoist on top.
void BuildShaft(GameObject& root, const HubLook& look) {
    // The posts are 0.14 thick, so their inner faces are 0.05 outside the platform's edge and it
    // rides between them without touching.
    const float c = PLATFORM_HALF + 0.12f;
    for (float x : {-c, c}) {
        for (float z : {-c, c}) {
            Part(root, PrimitiveType::Box, "Post", look.hazard, {x, ROOF / 2, z}, {0.14f, ROOF, 0.14f});
        }
    }
    // Counts up to and including HUB_FLOORS, so the last frame lies at the roof. Each beam's top
    // is 0.02 below its floor level. Only the back and left get beams; the front and the side
    // toward the wing stay open to walk through.
    for (int floor = 1; floor <= HUB_FLOORS; ++floor) {
        const float y = FLOOR_HEIGHT * static_cast<float>(floor) - 0.08f;
        Part(root, PrimitiveType::Box, "FrameBack", look.darkSteel, {0, y, c}, {2 * c, 0.12f, 0.12f});
        Part(root, PrimitiveType::Box, "FrameLeft", look.darkSteel, {-c, y, 0}, {0.12f, 0.12f, 2 * c});
    }
    Part(root, PrimitiveType::Box, "Hoist", look.darkSteel, {0, ROOF - 0.35f, 0}, {1.4f, 0.5f, 1.4f});
}

// A bench with glowing flasks on the ground floor and a wall screen over the run elevator, so the hub
// reads as a laboratory.
void BuildLabCorner(GameObject& root, const HubLook& look) {
    // Every piece is placed from x and BACK, so another value in this list adds a complete bench.
    for (float x : {5.4f}) {
        Solid(root, "Bench", look.bench, {x, 0.45f, BACK - 0.55f}, {1.3f, 0.9f, 0.7f});
        Part(root, PrimitiveType::Box, "BenchTop", look.benchTop, {x, 0.92f, BACK - 0.55f}, {1.4f, 0.05f, 0.8f});
        Part(root, PrimitiveType::Sphere, "Flask", look.flask, {x - 0.35f, 1.1f, BACK - 0.55f}, {0.28f, 0.28f, 0.28f});
        Part(root, PrimitiveType::Cylinder, "Neck", look.glass, {x - 0.35f, 1.3f, BACK - 0.55f}, {0.08f, 0.1f, 0.08f});
        Part(root, PrimitiveType::Cylinder, "Tube", look.flask2, {x + 0.25f, 1.1f, BACK - 0.55f},
             {0.12f, 0.14f, 0.12f});
    }
    Part(root, PrimitiveType::Box, "WallScreen", look.screen, {-3.5f, 5.4f, BACK - 0.02f}, {3.2f, 1.8f, 0.03f});
    // The screen's face is at BACK - 0.035, so the text floats just in front of it. Both heights
    // are fixed numbers and do not follow FLOOR_HEIGHT.
    Label(root, "ScreenText", "RIDE DOWN\nTO THE FLOORS", {-3.5f, 5.4f, BACK - 0.05f}, 0.36f, Color(0.85f, 0.95f, 1));
}

void BuildLights(GameObject& root) {
    auto add = [&root](const char* name, Vector3 at, Color color, float intensity, float range) {
        GameObject* go = GameObject::Create(name, &root.transform());
        go->transform().SetLocalPosition(at);
        auto* light = go->AddComponent<Light>(LightType::Point);
        light->color = color;
        light->intensity = intensity;
        light->range = range;
    };
    // The ceiling lamps are parts with a glowing material and no light of their own, so each floor
    // gets a point light here. The hall, which has no upper decks, gets a single one with nearly
    // twice the range.
    for (int floor = 0; floor < HUB_FLOORS; ++floor) {
        add("FloorLight", {4.6f, FLOOR_HEIGHT * static_cast<float>(floor) + 2.3f, -0.6f}, Color(1, 0.96f, 0.88f), 1.2f,
            6.5f);
    }
    add("HallLight", {-3.2f, 6.0f, -3.0f}, Color(0.9f, 0.95f, 1.0f), 1.1f, 12);
}

// Eight frames of a ring of light bursting outward with sparks, fading as it goes.
std::shared_ptr<Texture> BurstSheet(Color color) {
    Canvas sheet(EFFECT_CELL * EFFECT_FRAMES, EFFECT_CELL);
    for (int f = 0; f < EFFECT_FRAMES; ++f) {
        // Runs from 0 in the first frame to exactly 1 in the last, hence the division by 7 and not
        // 8.
        const float t = static_cast<float>(f) / (EFFECT_FRAMES - 1);
        const float cx = EFFECT_CELL * (static_cast<float>(f) + 0.5f), cy = EFFECT_CELL * 0.5f;
        // The core shrinks from a radius of 13 to 3 while its opacity falls from 0.95 to 0, so it
        // is gone in the last frame.
        sheet.Disc(cx, cy, 10 * (1 - t) + 3, Color(1, 1, 0.9f, 0.95f * (1 - t)), 4);
        // Grows from 6 to 28. A cell reaches 32 from its centre and the last ring ends at 28 + 2.5
        // = 30.5, so a larger burst would spill into the neighbouring frame.
        const float radius = 6 + 22 * t;
        sheet.Ring(cx, cy, radius - 2.5f, radius + 2.5f, Color(color.r, color.g, color.b, 1 - 0.8f * t));
        for (int i = 0; i < 8; ++i) {
            // 0.785 is about an eighth of a turn and 0.39 half of that, so the eight sparks are
            // evenly spread, the first about 22 degrees round.
            const float angle = 0.785f * static_cast<float>(i) + 0.39f;
            const float reach = radius * 0.8f + 4;
            sheet.Disc(cx + std::cos(angle) * reach, cy + std::sin(angle) * reach, 2.2f, Color(1, 0.95f, 0.6f, 1 - t),
                       1);
        }
    }
    return sheet.ToTexture(true);
}

Color Hologram() { return Color(0.45f, 0.95f, 1.0f); }

// What a reward looks like as a hologram on its stand: a figure for a character, a coat for a skin,
// a palette for a custom skin, a cog for a mechanic.
void BuildHologram(GameObject& parent, const Types::BpItem& item) {
    const MaterialPtr glow = Glow(Hologram(), Hologram() * 0.6f);
    const MaterialPtr accent = Glow(Color(1, 0.85f, 0.35f), Color(0.6f, 0.45f, 0.1f));
    GameObject* holo = GameObject::Create("Hologram", &parent.transform());
    // Clears the pedestal's top at 0.8 and the glowing ring on it, which ends at 0.845.
    holo->transform().SetLocalPosition({0, 0.95f, 0});
    switch (item.Type) {
        case Types::BpType::Character:
            Part(*holo, PrimitiveType::Capsule, "Body", glow, {0, 0.35f, 0}, {0.42f, 0.3f, 0.42f});
            Part(*holo, PrimitiveType::Sphere, "Head", glow, {0, 0.85f, 0}, {0.4f, 0.4f, 0.4f});
            // The eyes are on the -z side, so the figure looks at the viewer, on the side its
            // labels read from.
            Part(*holo, PrimitiveType::Sphere, "EyeLeft", accent, {-0.08f, 0.9f, -0.18f}, {0.07f, 0.07f, 0.05f});
            Part(*holo, PrimitiveType::Sphere, "EyeRight", accent, {0.08f, 0.9f, -0.18f}, {0.07f, 0.07f, 0.05f});
            break;
        case Types::BpType::Skin:
            Part(*holo, PrimitiveType::Box, "Coat", glow, {0, 0.4f, 0}, {0.55f, 0.65f, 0.18f});
            Part(*holo, PrimitiveType::Box, "Hanger", accent, {0, 0.8f, 0}, {0.5f, 0.05f, 0.05f});
            break;
        case Types::BpType::CustomSkin:
            Part(*holo, PrimitiveType::Cylinder, "Palette", glow, {0, 0.45f, 0}, {0.6f, 0.03f, 0.6f}, {70, 0, 0});
            Part(*holo, PrimitiveType::Sphere, "Dab", accent, {-0.12f, 0.55f, -0.06f}, {0.1f, 0.1f, 0.05f});
            break;
        case Types::BpType::Mechanic:
            // The quarter turn stands the disc on edge, so its round face and not its rim is seen
            // from the front.
            Part(*holo, PrimitiveType::Cylinder, "Cog", glow, {0, 0.45f, 0}, {0.55f, 0.06f, 0.55f}, {90, 0, 0});
            break;
    }
}

std::string RewardName(const Types::BpItem& item) {
    switch (item.Type) {
        case Types::BpType::Character:
            return std::string(Attributes::CharactersAttributes::NAMES_MAP[item.Character]);
        case Types::BpType::CustomSkin:
            return std::string(Attributes::CharactersAttributes::NAMES_MAP[item.Character]) + " paint";
        case Types::BpType::Skin:
            return std::string(Engine::ToString(item.Skin));
        case Types::BpType::Mechanic:
            return std::string(Engine::ToString(item.Mechanic));
    }
    // Reached only by a type outside the four cases, which leaves the stand with a blank name.
    return {};
}

}  // namespace

// The colours repeat after four, so a floor 4 would be green like the ground. The cast to an
// unsigned type keeps the index in range even for a negative floor.
Color FloorColor(int floor) {
    static const Color colors[] = {Color(0.3f, 0.85f, 0.45f), Color(0.25f, 0.6f, 1.0f), Color(1.0f, 0.55f, 0.15f),
                                   Color(0.85f, 0.35f, 0.95f)};
    return colors[static_cast<size_t>(floor) % std::size(colors)];
}

void BuildHubShell(GameObject& root) {
    const HubLook look;
    BuildGround(root, look);
    // Starts at 1 because BuildGround has already made floor 0, with the pit cut into it.
    for (int floor = 1; floor < HUB_FLOORS; ++floor) BuildUpperFloor(root, look, floor);
    BuildWalls(root, look);
    BuildShaft(root, look);
    BuildLabCorner(root, look);
    BuildLights(root);
}

PlatformParts BuildPlatformModel(GameObject& platform) {
    const HubLook look;
    PlatformParts parts;
    // The deck's upper face is at the platform's own 0, so a platform placed at a floor's height
    // is level with that floor.
    Solid(platform, "Deck", look.darkSteel, {0, -0.08f, 0}, {2 * PLATFORM_HALF, 0.16f, 2 * PLATFORM_HALF});
    for (float side : {-1.0f, 1.0f}) {
        Part(platform, PrimitiveType::Box, "Trim", look.hazard, {side * (PLATFORM_HALF - 0.04f), 0.005f, 0},
             {0.08f, 0.01f, 2 * PLATFORM_HALF});
        Part(platform, PrimitiveType::Box, "Trim", look.hazard, {0, 0.005f, side * (PLATFORM_HALF - 0.04f)},
             {2 * PLATFORM_HALF, 0.01f, 0.08f});
    }
    // Front left the ground floor, then clockwise seen from above.
    const Vector3 corners[] = {{-0.95f, 0, -0.95f}, {0.95f, 0, -0.95f}, {0.95f, 0, 0.95f}, {-0.95f, 0, 0.95f}};
    // One corner is read per floor without a check, so HUB_FLOORS must not go above the four
    // corners listed.
    for (int floor = 0; floor < HUB_FLOORS; ++floor) {
        const Color color = FloorColor(floor);
        GameObject* pad = GameObject::Create("Pad" + std::to_string(floor), &platform.transform());
        pad->transform().SetLocalPosition(corners[floor]);
        Part(*pad, PrimitiveType::Box, "Plate", Glow(color, color * 0.45f), {0, 0.015f, 0}, {0.85f, 0.03f, 0.85f});
        // The plate's top is at 0.03, so the number lies 0.01 above it.
        Label(*pad, "Number", floor == 0 ? "G" : std::to_string(floor), {0, 0.04f, 0}, 0.5f, Color(1, 1, 1),
              {90, 0, 0});
        // The box stands on the deck and is 1.6 high, so it takes in a character's body and not
        // just its feet. Neighbouring boxes are 1.9 - 0.85 = 1.05 apart, more than the widest
        // character capsule at 0.92, so a character cannot touch two pads at once.
        pad->AddComponent<BoxCollider>(Vector3{0.85f, 1.6f, 0.85f}, Vector3{0, 0.8f, 0})->SetIsTrigger(true);
        // Added in floor order, so a pad's index is its floor number.
        parts.pads.push_back(pad);
    }
    // A yoke over the back of the deck, where the hoist's cables would hold it.
    for (float x : {-1.0f, 1.0f}) {
        Part(platform, PrimitiveType::Box, "YokePost", look.darkSteel,
             {x * (PLATFORM_HALF - 0.08f), 1.3f, PLATFORM_HALF - 0.08f}, {0.1f, 2.6f, 0.1f});
    }
    Part(platform, PrimitiveType::Box, "Yoke", look.hazard, {0, 2.6f, PLATFORM_HALF - 0.08f},
         {2 * PLATFORM_HALF, 0.14f, 0.14f});
    // Facing into the hub, so the camera behind the character looks at the floors.
    parts.spawnPoint = Pivot(platform, "SpawnPoint", {0, 0, 0});
    return parts;
}

UnlockEffectParts BuildUnlockEffect(GameObject& parent, Vector3 position, float size, Color color) {
    UnlockEffectParts parts;
    // Created inactive, so the burst stays hidden until the effect object is switched on.
    parts.effect = GameObject::Create("UnlockEffect", &parent.transform(), false);
    parts.effect->transform().SetLocalPosition(position);
    auto* sprite = parts.effect->AddComponent<SpriteRenderer>();
    // The current frame is stored on the material, so each effect has its own; with a shared one,
    // stepping one burst would step them all.
    auto material = Material::Create("SpriteSheet");
    material->SetMainTexture(BurstSheet(color));
    // Columns and rows must match what BurstSheet drew, one row of EFFECT_FRAMES cells, which
    // makes 0 to 7 the valid frames.
    material->SetInt("_Columns", EFFECT_FRAMES);
    material->SetInt("_Rows", 1);
    material->SetInt("_Frame", 0);
    sprite->SetSharedMaterial(material);
    sprite->size = {size, size};
    parts.renderer = sprite;
    return parts;
}

LockParts BuildLockModel(GameObject& root, int level, Color color) {
    const HubLook look;
    LockParts parts;
    // The lock stands across the wing at the root's x of 0 and spans from FRONT to BACK, so the
    // root is to be placed with its z in line with the hub's.
    const float depth = BACK - FRONT, middle = (FRONT + BACK) / 2;
    // The frame stays when the lock opens: a doorway in the floor's colour.
    const MaterialPtr frame = Paint(color * 0.8f);
    Part(root, PrimitiveType::Box, "FrameTop", frame, {0, 2.65f, middle}, {0.16f, 0.16f, depth});
    for (float z : {FRONT + 0.08f, BACK - 0.08f}) {
        Part(root, PrimitiveType::Box, "FramePost", frame, {0, 1.3f, z}, {0.16f, 2.6f, 0.16f});
    }
    parts.block =
        Solid(root, "Barrier", Glass(Color(color.r, color.g, color.b, 0.3f)), {0, 1.3f, middle}, {0.06f, 2.6f, depth});
    // Scan lines, barrier and sign are handed back separately from the frame, so each can be
    // switched off without touching the doorway.
    parts.lockEffect = GameObject::Create("LockEffect", &root.transform());
    for (int i = 0; i < 5; ++i) {
        // The five lines are at heights 0.35, 0.85, 1.35, 1.85 and 2.35, inside the 2.6 high
        // barrier, and a little off its left face so that they do not sink into the glass.
        Part(*parts.lockEffect, PrimitiveType::Box, "Scan", Additive(Color(color.r, color.g, color.b, 0.55f)),
             {-0.05f, 0.35f + 0.5f * static_cast<float>(i), middle}, {0.02f, 0.06f, depth - 0.3f});
    }
    // The padlock faces the viewer from the front of the barrier.
    parts.sign = GameObject::Create("Sign", &root.transform());
    parts.sign->transform().SetLocalPosition({0, 1.55f, FRONT - 0.12f});
    const MaterialPtr gold = Paint(Color(1.0f, 0.78f, 0.2f));
    Part(*parts.sign, PrimitiveType::Box, "Body", gold, {0, 0, 0}, {0.8f, 0.62f, 0.14f});
    Part(*parts.sign, PrimitiveType::Box, "ShackleLeft", look.steel, {-0.24f, 0.48f, 0}, {0.1f, 0.4f, 0.1f});
    Part(*parts.sign, PrimitiveType::Box, "ShackleRight", look.steel, {0.24f, 0.48f, 0}, {0.1f, 0.4f, 0.1f});
    Part(*parts.sign, PrimitiveType::Box, "ShackleTop", look.steel, {0, 0.68f, 0}, {0.58f, 0.1f, 0.1f});
    // The padlock's body is 0.14 thick, with its face at -0.07, so the text is 0.01 in front of
    // it.
    Label(*parts.sign, "Level", "LV " + std::to_string(level), {0, -0.02f, -0.08f}, 0.3f, Color(0.2f, 0.12f, 0.05f));
    // Placed in front of the padlock, whose face is at FRONT - 0.19, so the burst is not hidden
    // behind it.
    parts.unlock = BuildUnlockEffect(root, {0, 1.5f, FRONT - 0.3f}, 2.2f, color);
    parts.camera = BuildCloseUpCamera(root, "LockCamera", {-2.2f, 2.3f, FRONT - 4.2f}, {0.6f, 1.4f, FRONT + 0.5f});
    return parts;
}

StandParts BuildStandModel(GameObject& root, const Types::BpItem& item) {
    const HubLook look;
    StandParts parts;
    Solid(root, "Pedestal", Paint(Color(0.93f, 0.95f, 0.97f)), {0, 0.4f, 0}, {0.9f, 0.8f, 0.9f});
    Part(root, PrimitiveType::Box, "Ring", Glow(Hologram(), Hologram() * 0.5f), {0, 0.82f, 0}, {0.96f, 0.05f, 0.96f});
    Part(root, PrimitiveType::Box, "Base", look.darkSteel, {0, 0.03f, 0}, {1.1f, 0.06f, 1.1f});
    BuildHologram(root, item);
    Label(root, "Name", RewardName(item), {0, 2.35f, 0}, 0.3f, Color(1, 1, 1));
    // The pedestal's front face is at -0.45, so the level stands just clear of it and, being below
    // the case, can be read while the reward is locked.
    Label(root, "Level", "LV " + std::to_string(item.Level), {0, 0.45f, -0.47f}, 0.24f, Color(0.15f, 0.2f, 0.3f));
    parts.lockEffect = GameObject::Create("LockEffect", &root.transform());
    // The case runs from 0.85 to 2.15, which encloses the hologram but begins above the pedestal's
    // ring and ends below the name at 2.35.
    Part(*parts.lockEffect, PrimitiveType::Box, "Case", Glass(Color(0.08f, 0.1f, 0.16f, 0.72f)), {0, 1.5f, 0},
         {0.9f, 1.3f, 0.9f});
    Part(*parts.lockEffect, PrimitiveType::Box, "Padlock", Paint(Color(1.0f, 0.78f, 0.2f)), {0, 1.45f, -0.47f},
         {0.3f, 0.24f, 0.04f});
    Part(*parts.lockEffect, PrimitiveType::Box, "Shackle", look.steel, {0, 1.63f, -0.47f}, {0.2f, 0.14f, 0.03f});
    parts.unlock = BuildUnlockEffect(root, {0, 1.5f, -0.6f}, 1.8f, Hologram());
    parts.camera = BuildCloseUpCamera(root, "StandCamera", {-0.6f, 2.0f, -3.0f}, {0, 1.3f, 0});
    // Shifted toward the front, the trigger runs from -1.3 to 0.5 in z and so reaches 0.85 out
    // from the pedestal's face, where the player stands to look at it.
    root.AddComponent<BoxCollider>(Vector3{1.8f, 2.0f, 1.8f}, Vector3{0, 1.0f, -0.4f})->SetIsTrigger(true);
    return parts;
}

GameObject* BuildCloseUpCamera(GameObject& parent, const char* name, Vector3 position, Vector3 lookAt) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->transform().SetLocalPosition(position);
    // The target is given in the parent's space but LookAt is passed a world point, hence the
    // conversion. The position is set first, since the direction is taken from it.
    go->transform().LookAt(parent.transform().TransformPoint(lookAt));
    auto* camera = go->AddComponent<Camera>();
    camera->depth = CLOSE_UP_DEPTH;
    camera->fieldOfView = 50;
    // Left active, the camera would draw over the character's view from the start, because of its
    // higher depth.
    go->SetActive(false);
    return go;
}

}  // namespace Content::Lobby
