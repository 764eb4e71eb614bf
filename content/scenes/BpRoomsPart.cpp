/*
 * Builds small room dioramas as named templates and the turning table that shows them.
 * RegisterBpRoomModelTemplates walks the room list and stores a builder under ModelName(room);
 * BuildBpRoomsPart walks the same list and gives the BpRoomRenderer the rooms with those same
 * names, so the two agree through ModelName alone. The three departments share one builder and
 * differ in colours and machine count, while the challenge room has its own. Templates must be
 * registered before a name is used to make a model.
 */
#include "content/scenes/BpRoomsPart.h"

#include <string>

#include "content/scenes/BattlepassPart.h"
#include "content/templates/Modeling.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/progression/Battlepass/BpRoomList.h"
#include "game/progression/Battlepass/BpRoomRenderer.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;
using Types::BpRoomName;

// The sky behind the table: the night violet of the screen's cards, as on the battle pass.
constexpr Color NIGHT(0.09f, 0.07f, 0.19f);
// Beside the battle pass's stage, so the two never share a view.
constexpr float ROOMS_STAGE_X = BATTLEPASS_STAGE_X - 40.0f;

// The prefix differs from the battle pass's "BpModel." names, so the two sets of templates cannot
// collide.
std::string ModelName(BpRoomName room) { return "BpRoomModel." + std::string(ToString(room)); }

// Filled by position in RegisterModel. The three colours have the same type, so reordering these
// fields would still compile and quietly swap floor, wall and trim.
struct DepartmentLook {
    Color floor, wall, trim;
    int machines;  // as many as the department's floor holds
};

// A department's corner: a floor slab, two walls with a skirting, a door with its lit window, a
// lamp, and its machines along the back wall, each with its glowing screen and lever.
void BuildDepartmentModel(GameObject& root, const DepartmentLook& look) {
    const MaterialPtr floor = Paint(look.floor);
    const MaterialPtr wall = Paint(look.wall);
    const MaterialPtr trim = Paint(look.trim);
    const MaterialPtr body = Paint(Color(0.32f, 0.36f, 0.44f));
    const MaterialPtr screen = Glow(Color(0.45f, 1.0f, 0.7f), Color(0.25f, 0.7f, 0.45f));
    const MaterialPtr lever = Paint(Color(0.95f, 0.3f, 0.25f));
    const MaterialPtr door = Paint(Color(0.45f, 0.3f, 0.2f));
    const MaterialPtr lamp = Glow(Color(1.0f, 0.92f, 0.65f), Color(0.9f, 0.75f, 0.4f));
    // The slab runs from y 0 to 0.12, so the root's origin is the underside that rests on the
    // table, and what stands on the floor starts at 0.12. The front (+z) and the right side stay
    // open to show the inside.
    Part(root, PrimitiveType::Box, "Floor", floor, {0, 0.06f, 0}, {2.2f, 0.12f, 1.6f});
    Part(root, PrimitiveType::Box, "BackWall", wall, {0, 0.62f, -0.76f}, {2.2f, 1.0f, 0.08f});
    Part(root, PrimitiveType::Box, "SideWall", wall, {-1.06f, 0.62f, 0}, {0.08f, 1.0f, 1.6f});
    Part(root, PrimitiveType::Box, "BackSkirting", trim, {0, 0.17f, -0.71f}, {2.2f, 0.1f, 0.03f});
    Part(root, PrimitiveType::Box, "SideSkirting", trim, {-1.01f, 0.17f, 0}, {0.03f, 0.1f, 1.6f});
    // The layers on the side wall are stepped to keep their faces from coinciding: the wall ends
    // at x -1.02, the skirting at -0.995, the door at -0.99 and its window at -0.98. Moving one
    // means checking the others.
    Part(root, PrimitiveType::Box, "Door", door, {-1.01f, 0.5f, 0.35f}, {0.04f, 0.7f, 0.4f});
    Part(root, PrimitiveType::Box, "DoorWindow", lamp, {-0.99f, 0.66f, 0.35f}, {0.02f, 0.16f, 0.22f});
    Part(root, PrimitiveType::Sphere, "Lamp", lamp, {0.7f, 1.0f, -0.66f}, {0.16f, 0.16f, 0.16f});
    const float span = 1.7f;
    for (int i = 0; i < look.machines; ++i) {
        // Divides the span into equal slots and centres a machine in each. Three machines stand at
        // x -0.57, 0 and 0.57; five are 0.34 apart, which leaves 0.08 between bodies 0.26 wide.
        // Seven would be about 0.24 apart and overlap. With zero machines the loop is skipped, so
        // nothing is divided by zero.
        const float x = -span / 2 + span * (static_cast<float>(i) + 0.5f) / static_cast<float>(look.machines);
        GameObject* machine = Pivot(root, "Machine", {x, 0.12f, -0.52f});
        Part(*machine, PrimitiveType::Box, "Body", body, {0, 0.26f, 0}, {0.26f, 0.52f, 0.24f});
        // The body's front face is at z 0.12 and the screen fills 0.12 to 0.13, so it lies on the
        // face instead of inside it.
        Part(*machine, PrimitiveType::Box, "Screen", screen, {0, 0.36f, 0.125f}, {0.18f, 0.12f, 0.01f});
        Part(*machine, PrimitiveType::Cylinder, "Lever", lever, {0.1f, 0.56f, 0.04f}, {0.04f, 0.06f, 0.04f});
    }
}

// The challenge room: a round arena with a low striped rim, the big ball in its middle and the goal
// arch at its far side.
void BuildChallengeModel(GameObject& root) {
    const MaterialPtr ground = Paint(Color(0.3f, 0.62f, 0.36f));
    const MaterialPtr rimA = Paint(Color(0.98f, 0.82f, 0.2f));
    const MaterialPtr rimB = Paint(Color(0.9f, 0.28f, 0.3f));
    const MaterialPtr ball = Paint(Color(0.95f, 0.45f, 0.85f));
    const MaterialPtr goal = Glow(Color(0.4f, 0.9f, 1.0f), Color(0.2f, 0.6f, 0.8f));
    Part(root, PrimitiveType::Cylinder, "Arena", ground, {0, 0.06f, 0}, {2.0f, 0.06f, 2.0f});
    // An even count lets the two colours alternate all the way round: post 15 takes rimA and meets
    // post 0 in rimB. With an odd count two neighbours would match.
    constexpr int POSTS = 16;
    for (int i = 0; i < POSTS; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / POSTS;
        // The pivot stays at the centre and only turns, 22.5 degrees per post, so the box's fixed
        // offset of 0.94 along z swings onto a circle and already faces outward. Neighbouring
        // centres are about 0.37 apart, so boxes 0.38 wide close the ring.
        GameObject* post = Pivot(root, "RimPost", Vector3::Zero(), {0, angle, 0});
        Part(*post, PrimitiveType::Box, "Rim", i % 2 ? rimA : rimB, {0, 0.2f, 0.94f}, {0.38f, 0.2f, 0.08f});
    }
    Part(root, PrimitiveType::Sphere, "Ball", ball, {0.1f, 0.46f, 0.1f}, {0.68f, 0.68f, 0.68f});
    for (float side : {-1.0f, 1.0f}) {
        Part(root, PrimitiveType::Cylinder, "GoalPost", goal, {0.36f * side, 0.5f, -0.7f}, {0.06f, 0.4f, 0.06f});
    }
    Part(root, PrimitiveType::Box, "GoalBar", goal, {0, 0.9f, -0.7f}, {0.78f, 0.06f, 0.06f});
}

void RegisterModel(BpRoomName room) {
    const std::string name = ModelName(room);
    switch (room) {
        case BpRoomName::DepartmentA:
            // The look is created when the template is built and lives for that call, so the
            // lambda captures nothing.
            Templates::Register(name, [](GameObject& root) {
                BuildDepartmentModel(
                    root, {Color(0.62f, 0.66f, 0.72f), Color(0.55f, 0.78f, 0.86f), Color(0.22f, 0.42f, 0.62f), 3});
            });
            break;
        case BpRoomName::DepartmentB:
            Templates::Register(name, [](GameObject& root) {
                BuildDepartmentModel(
                    root, {Color(0.7f, 0.56f, 0.42f), Color(0.98f, 0.72f, 0.42f), Color(0.7f, 0.36f, 0.18f), 4});
            });
            break;
        case BpRoomName::DepartmentC:
            Templates::Register(name, [](GameObject& root) {
                BuildDepartmentModel(
                    root, {Color(0.46f, 0.42f, 0.56f), Color(0.72f, 0.56f, 0.92f), Color(0.4f, 0.26f, 0.62f), 5});
            });
            break;
        case BpRoomName::ZurezorChallenge:
            Templates::Register(name, BuildChallengeModel);
            break;
        case BpRoomName::Lobby:
            break;
    }
}

}  // namespace

void RegisterBpRoomModelTemplates() {
    for (const Types::BpRoom& row : Battlepass::BpRoomList::GetList()) RegisterModel(row.Room);
}

void BuildBpRoomsPart(GameObject& root) {
    // Works out at x -160, 40 beyond the battle pass's stage at -120.
    GameObject* stage = Pivot(root, "Stage", {ROOMS_STAGE_X, 0, 0});
    GameObject* key = Pivot(*stage, "RoomsLight", Vector3::Zero(), {40, -150, 0});
    key->AddComponent<Light>(LightType::Directional)->intensity = 1.0f;

    static const MaterialPtr rim = Paint(Color(0.95f, 0.72f, 0.18f));
    static const MaterialPtr top = Paint(Color(0.3f, 0.22f, 0.55f));
    static const MaterialPtr ring = Additive(Color(1.0f, 0.85f, 0.3f, 0.35f));
    // The spawn point hangs from this table, so the room's model turns with it; the halo belongs
    // to the stage and stays still. The starting yaw of -25 shows the room at an angle instead of
    // square on.
    GameObject* table = Pivot(*stage, "SpawnContainer", Vector3::Zero(), {0, -25, 0});
    Part(*table, PrimitiveType::Cylinder, "Base", rim, {0, -0.12f, 0}, {2.6f, 0.12f, 2.6f});
    Part(*table, PrimitiveType::Cylinder, "Top", top, {0, 0.005f, 0}, {2.46f, 0.01f, 2.46f});
    GameObject* spawn = Pivot(*table, "SpawnPoint", {0, 0.01f, 0});
    GameObject* effects = Pivot(*stage, "Effects", Vector3::Zero());
    Part(*effects, PrimitiveType::Cylinder, "Halo", ring, {0, 0.8f, 0}, {3.0f, 0.8f, 3.0f});
    effects->SetActive(false);

    // From above the table's front, so the room's floor and its back walls both show between the
    // wallet and the strip.
    GameObject* camera = Pivot(*stage, "RoomsCamera", {0, 3.4f, 8.6f}, {24, 180, 0});
    auto* view = camera->AddComponent<Camera>();
    // Pitched down 24 degrees from height 3.4, the centre line meets the table's level about 7.6
    // ahead, near z 1, in front of the table's middle. The room therefore sits above the centre of
    // the picture.
    view->fieldOfView = 40;
    view->depth = 1;
    // Clearing to a solid colour wipes what cameras of lower depth have drawn, so the main scene
    // does not show behind the table.
    view->clearFlags = CameraClearFlags::SolidColor;
    view->backgroundColor = NIGHT;

    auto* renderer = root.AddComponent<Battlepass::BpRoomRenderer>();
    // Names and Templates are read as pairs by index, so a row must add to both or to neither.
    for (const Types::BpRoom& row : Battlepass::BpRoomList::GetList()) {
        renderer->Names.push_back(row.Room);
        renderer->Templates.push_back(ModelName(row.Room));
    }
    renderer->SpawnPoint = spawn;
    renderer->SpawnContainer = table;
    renderer->Effects = effects;
}

}  // namespace Content
