/*
 * Turns a theme and a piece code into objects that are drawn, collide and guide navigation. A
 * theme writes parts, solids, triggers and markers into a Sketch, whose stack of frames carries
 * them into the piece's space; Fill lays the parts into buffers and Finish makes the meshes of a
 * Blueprint. Blueprints are cached by theme and code, and those of the themes used longest ago are
 * dropped. DrawPiece spreads the work over several calls, BlueprintOf does it at once, and Realise
 * builds objects from the result. The caches are static and take no lock, so calls must not
 * overlap.
 */
#include "content/templates/rooms/RoomKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBlock.h"
#include "engine/navigation/NavMeshIgnore.h"
#include "engine/navigation/NavMeshObstacleBox.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Common/SpRunner.h"
#include "game/world/Level/BarrelPoint.h"
#include "game/world/Level/DiscPoint.h"
#include "game/world/Level/ItemBoxPoint.h"
#include "game/world/Level/MachinePoint.h"
#include "game/world/Level/SpawnPoint.h"
#include "game/world/Level/TVPoint.h"
#include "game/world/Level/VendingPoint.h"
#include "game/world/Level/WalkPoint.h"
#include "game/world/Props/BulbLamp.h"
#include "game/world/Props/Carousel.h"
#include "game/world/Props/CarouselHorse.h"

namespace Content::Rooms {
namespace {

using Engine::GameObject;
using Engine::Quaternion;

// The passage's collider, the navigation's test for floor and DoorFrame's plate share this height,
// so that feet, paths and picture agree.
constexpr float SILL_TOP = 0.015f;  // the threshold plate drawn over the sill

// The generator builds every piece unturned; a wall between two rooms must run across the line
// that joins them, which only the piece's cell tells. A passage cell between a left and a right
// room lies an odd number of cells off the centre column.
class AlongEdge : public Engine::Component {
protected:
    // The distance is rounded to whole cells, so small position errors do not matter, and abs is
    // needed because -3 % 2 is -1 in C++: three cells to either side counts as odd and turns the
    // piece by 90 degrees. The position is read once, so the piece must stand in its cell by the
    // time this runs.
    void Awake() override {
        const float cells = transform().position().x / Level::Generator::STEP;
        if (std::abs(static_cast<long>(std::lround(cells))) % 2 == 1) {
            transform().SetRotation(transform().rotation() * Quaternion::Euler(0, 90, 0));
        }
    }
};

// Shared by every piece: vertex colours carry the palette, so one white material serves them all.
std::shared_ptr<Engine::Material> SolidMaterial() {
    static const std::shared_ptr<Engine::Material> material = [] {
        auto m = Engine::Material::Create("Lit");
        m->SetName("RoomSolid");
        return m;
    }();
    return material;
}

// Both materials are built on the first call, whichever is asked for. Realise gives BulbLamp the
// pair to switch a lamp between.
std::shared_ptr<Engine::Material> GlowMaterial(bool on) {
    static const std::shared_ptr<Engine::Material> lit = [] {
        auto m = Engine::Material::Create("Unlit");
        m->SetName("RoomGlowOn");
        return m;
    }();
    static const std::shared_ptr<Engine::Material> dark = [] {
        auto m = Engine::Material::Create("Unlit");
        m->SetName("RoomGlowOff");
        m->SetColor(Color(0.22f, 0.22f, 0.26f));
        return m;
    }();
    return on ? lit : dark;
}

// The transparency itself comes from the alpha in the parts' colours; this material just allows
// blending.
std::shared_ptr<Engine::Material> GlassMaterial() {
    static const std::shared_ptr<Engine::Material> material = [] {
        auto m = Engine::Material::Create("Lit");
        m->SetName("RoomGlass");
        m->SetBlendMode(Engine::BlendMode::Transparent);
        return m;
    }();
    return material;
}

// Each marker kind's object name and component, in the order of Marker.
struct MarkerType {
    const char* name;
    void (*add)(GameObject&);
};
// Gives each component type a plain function, whose address can stand in the constant table below.
template <class Point>
void AddPoint(GameObject& go) {
    go.AddComponent<Point>();
}
// Realise indexes this with the marker's numeric value, so a kind added to Marker or moved within
// it needs the same change here, or objects get another kind's component.
constexpr std::array<MarkerType, 8> MARKER_TYPES = {{
    {"MachinePoint", &AddPoint<Level::MachinePoint>},
    {"ItemBoxPoint", &AddPoint<Level::ItemBoxPoint>},
    {"DiscPoint", &AddPoint<Level::DiscPoint>},
    {"TVPoint", &AddPoint<Level::TVPoint>},
    {"BarrelPoint", &AddPoint<Level::BarrelPoint>},
    {"SpawnPoint", &AddPoint<Level::SpawnPoint>},
    {"WalkPoint", &AddPoint<Level::WalkPoint>},
    {"VendingPoint", &AddPoint<Level::VendingPoint>},
}};

GameObject* Child(GameObject& root, const char* name) { return GameObject::Create(name, &root.transform()); }

Engine::MeshRenderer* AddDrawn(GameObject& root, const char* name, const std::shared_ptr<Engine::Mesh>& mesh,
                               std::shared_ptr<Engine::Material> material) {
    GameObject* go = Child(root, name);
    go->AddComponent<Engine::MeshFilter>(mesh);
    return go->AddComponent<Engine::MeshRenderer>(std::move(material));
}

// One object carries a collider for each box. The boxes share its axes, which holds because Place
// has already squared them to the piece.
void AddColliders(GameObject& go, const std::vector<Cuboid>& boxes) {
    for (const Cuboid& box : boxes) go.AddComponent<Engine::BoxCollider>(box.size, box.center);
}

// Yaw 0 looks along +z, hence x before z in atan2: a point at x = 1 gets -90 and looks along -x.
float YawTowardCentre(Vector3 from) { return std::atan2(-from.x, -from.z) * Engine::Mathf::RAD2DEG; }

// The diagonal spots in turn round the room, for the smaller objects the floor spawns.
constexpr std::array<Vector3, 4> DIAGONALS = {Vector3{DIAGONAL, 0, DIAGONAL}, Vector3{-DIAGONAL, 0, DIAGONAL},
                                              Vector3{-DIAGONAL, 0, -DIAGONAL}, Vector3{DIAGONAL, 0, -DIAGONAL}};
constexpr std::array<Marker, 3> SPAWNED = {Marker::ItemBox, Marker::TV, Marker::Barrel};

void PassageStructure(Sketch& sketch);
void ClosedStructure(Sketch& sketch);

void SketchRoom(Sketch& sketch, const Theme& theme, Code code) {
    const RoomPlan plan = PlanOf(code);
    // The walkable solid is one slab with its top at 0, whatever the theme lays over it for looks.
    sketch.Structure({0, -0.1f, 0}, {2 * HALF, 0.2f, 2 * HALF});
    theme.Floor(sketch, plan);
    for (const Slot& slot : plan.Slots()) {
        const float yaw = RoomPlan::FacingIn(slot.side);
        const Vector3 along = Quaternion::Euler(0, yaw, 0) * Vector3::Right();
        // The frame starts on the wall's inner face, with +z into the room and x along the wall,
        // so a prop needs no knowledge of its side. It must stay named to last through the call to
        // Prop.
        auto frame = sketch.At(Outward(slot.side) * INNER + along * slot.offset, yaw);
        theme.Prop(sketch, plan, slot);
    }

    const std::optional<Side> machineWall = plan.MachineWall();
    if (machineWall) {
        const Vector3 out = Outward(*machineWall);
        sketch.Point(Marker::Machine, out * (INNER - MACHINE_OFFSET), YawTowardCentre(out));
    }
    const std::optional<Side> vendingWall = plan.VendingWall();
    if (vendingWall) {
        const Vector3 out = Outward(*vendingWall);
        sketch.Point(Marker::Vending, out * (INNER - VENDING_OFFSET), YawTowardCentre(out));
    }
    // Starting from the code lets rooms of different codes begin with different kinds. It advances
    // just for spots that are used, so a skipped spot does not use up a kind.
    size_t turn = static_cast<size_t>(code);
    // A positive dot product means the spot lies on the machine's half. With the machine on the up
    // side, whose outward direction is -z, the two spots at -DIAGONAL in z are skipped; a room
    // with no closed side keeps the four, and one kind appears twice.
    for (const Vector3& spot : DIAGONALS) {
        // Beside the machine there is no room to pass between it and an object.
        if (machineWall && Vector3::Dot(spot, Outward(*machineWall)) > 0) continue;
        // Square to the walls, so that no corner reaches toward a doorway's lane; beside a vending
        // machine, looking the way it looks, so that each is used from in front of itself clear of the
        // other's reach.
        const bool acrossX = vendingWall == Side::Left || vendingWall == Side::Right;
        // Dropping one coordinate turns the diagonal direction into a right-angled one: for a spot
        // at (d, 0, d) with the vending machine on the left or right, the yaw is -90 instead of
        // -135.
        sketch.Point(SPAWNED[turn++ % SPAWNED.size()], spot,
                     YawTowardCentre(acrossX ? Vector3{spot.x, 0, 0} : Vector3{0, 0, spot.z}));
    }
    sketch.Point(Marker::Disc, Vector3::Zero(), 0);
    sketch.Point(Marker::Walk, Vector3::Zero(), 0);
    // Altered characters start away from the doorways, toward a closed wall other than the machine's,
    // or nearer the middle in front of the machine.
    std::optional<Side> quiet;
    // The last closed side other than the machine's wins, as later passes overwrite quiet. Open
    // sides get a walk point 1.4 toward the doorway instead.
    for (Side side : SIDES) {
        if (plan.Opens(side)) {
            sketch.Point(Marker::Walk, Outward(side) * 1.4f, YawTowardCentre(Outward(side)));
        } else if (side != machineWall) {
            quiet = side;
        }
    }
    // With no second closed side the start lies 0.4 from the middle toward the machine, or toward
    // the up side when the four sides are open and there is no machine.
    const Vector3 start = quiet ? Outward(*quiet) * 0.8f : Outward(machineWall.value_or(Side::Up)) * 0.4f;
    sketch.Point(Marker::Spawn, start, YawTowardCentre(start));
}

// The solid parts of a passage or a closed side in the passage's own frame (along x, centred on the
// line between the rooms), shared by the passage pieces and the rooms' navigation.
void PassageStructure(Sketch& sketch) {
    // What is left of the wall on one side of the opening, from the door's edge out to WALL_REACH.
    // SketchPassage splits the drawn wall at the same places, so both must change together.
    const float width = WALL_REACH - DOOR_HALF_WIDTH;
    for (float x : {-1.0f, 1.0f}) {
        sketch.Structure({x * (DOOR_HALF_WIDTH + width / 2), WALL_HEIGHT / 2, 0}, {width, WALL_HEIGHT, WALL_THICKNESS});
    }
    const float lintel = WALL_HEIGHT - DOOR_HEIGHT;
    sketch.Structure({0, DOOR_HEIGHT + lintel / 2, 0}, {2 * DOOR_HALF_WIDTH, lintel, WALL_THICKNESS});
    // The sill bridges the seam between the two floors (or the elevator's landing) under the
    // doorway, its plate a step over them as it is drawn.
    sketch.Structure({0, SILL_TOP - 0.06f, 0}, {2 * DOOR_HALF_WIDTH, 0.12f, WALL_THICKNESS + 0.3f});
}

// Spans the same width and height as a passage's walls and lintel together, so either can fill a
// side without a gap.
void ClosedStructure(Sketch& sketch) {
    sketch.Structure({0, WALL_HEIGHT / 2, 0}, {2 * WALL_REACH, WALL_HEIGHT, WALL_THICKNESS});
}

void SketchPassage(Sketch& sketch, const Theme& theme) {
    sketch.MarkAlongEdge();
    const float width = WALL_REACH - DOOR_HALF_WIDTH;
    // The two parts beside the door start at the ground and the one over it at DOOR_HEIGHT. Themes
    // tell them apart by y0, which is how skirtings stay out of the lintel.
    for (float x0 : {-WALL_REACH, DOOR_HALF_WIDTH}) theme.Wall(sketch, x0, x0 + width, 0, WALL_HEIGHT);
    theme.Wall(sketch, -DOOR_HALF_WIDTH, DOOR_HALF_WIDTH, DOOR_HEIGHT, WALL_HEIGHT);
    PassageStructure(sketch);
    theme.Doorway(sketch);
}

void SketchWall(Sketch& sketch, const Theme& theme) {
    sketch.MarkAlongEdge();
    theme.Wall(sketch, -WALL_REACH, WALL_REACH, 0, WALL_HEIGHT);
    ClosedStructure(sketch);
}

void SketchCap(Sketch& sketch, const Theme& theme) {
    sketch.Structure({0, WALL_HEIGHT / 2, 0}, {2 * INNER, WALL_HEIGHT, 2 * INNER});
    theme.Cap(sketch);
}

// Whatever is not one of these three counts as a room, which matches the default case of
// SketchPiece.
bool IsRoom(Code code) { return code != Code::Path && code != Code::NoPath && code != Code::Pointer; }

void SketchPiece(Sketch& sketch, const Theme& theme, Code code) {
    switch (code) {
        case Code::Path:
            return SketchPassage(sketch, theme);
        case Code::NoPath:
            return SketchWall(sketch, theme);
        case Code::Pointer:
            return SketchCap(sketch, theme);
        default:
            return SketchRoom(sketch, theme, code);
    }
}

Blueprint FinishPiece(Sketch& sketch, Code code) {
    Blueprint blueprint = sketch.Finish();
    // Rooms carry the navigation shape of the walls round them, though those walls are drawn by
    // separate passage and wall pieces that navigation is told to ignore. Both lists come from
    // PassageStructure and ClosedStructure, so they cannot drift apart.
    if (IsRoom(code)) {
        blueprint.room = true;
        const RoomPlan plan = PlanOf(code);
        for (Side side : SIDES) SideWalls(blueprint.navigation, side, plan.Opens(side));
    }
    return blueprint;
}

// A unit shape as the engine's primitives are sized (box 1 m, ball 1 m across, tube and pill 2 m
// tall and 1 m across), with fewer facets than theirs: the pieces are low-poly and hold hundreds.
struct Shape {
    std::vector<Vector3> vertices, normals;
    std::vector<uint32_t> triangles;

    // Returns the new vertex's index. The normal may have another length, but not zero.
    uint32_t Add(Vector3 position, Vector3 normal) {
        vertices.push_back(position);
        normals.push_back(normal.Normalized());
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    // Front face outward, as the renderer and the engine's primitives have it.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // At a ball's pole the whole ring falls on one point, so one triangle of each quad there
        // has no area and is dropped.
        if (face.SqrMagnitude() < 1e-12f) return;
        // The winding is turned to agree with the vertex normals, so callers may give the corners
        // in either direction.
        if (Vector3::Dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // The corners must follow one another round the edge, because the quad is split along a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// Facets round a ball, a pill or a tube, and rings from pole to pole.
struct Facets {
    int slices, stacks;
};
// Small parts (beads, stems, knobs) need fewer facets than the ones that fill the view.
constexpr Facets FINE{10, 6}, COARSE{6, 4};
constexpr float SMALL = 0.2f;  // metres: parts no larger than this across are drawn coarse

// Slice 0 lies on +x and a quarter turn on later on +z. Slice number slices would repeat slice 0,
// so callers wrap their indexes instead of adding it.
Vector3 Around(int slice, int slices, float radius, float y) {
    const float angle = 2 * Engine::Mathf::PI * static_cast<float>(slice) / static_cast<float>(slices);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A ball whose halves are pulled `stretch` apart (0: a ball; 0.5: a pill 2 m tall).
Shape RoundBody(float stretch, Facets facets) {
    Shape shape;
    std::vector<uint32_t> rings;
    // Theta runs from 0 at the top pole to pi at the bottom. The point before the offset doubles
    // as the normal, so pulling the halves apart leaves the shading of a ball.
    auto ring = [&](int stack, float offset) {
        const float theta = Engine::Mathf::PI * static_cast<float>(stack) / static_cast<float>(facets.stacks);
        const float y = 0.5f * std::cos(theta), radius = 0.5f * std::sin(theta);
        rings.push_back(static_cast<uint32_t>(shape.vertices.size()));
        for (int j = 0; j < facets.slices; ++j) {
            const Vector3 p = Around(j, facets.slices, radius, y);
            shape.Add(p + Vector3{0, offset, 0}, p);
        }
    };
    // The top half's rings run to the equator. A ball goes on with the ring after it, while a pill
    // repeats the equator lower down, and the quads between the two make its straight side: 7
    // rings against 8 for six stacks. The number of stacks must be even for a ring to fall on the
    // equator.
    for (int i = 0; i <= facets.stacks / 2; ++i) ring(i, stretch);
    for (int i = facets.stacks / 2 + (stretch > 0 ? 0 : 1); i <= facets.stacks; ++i) ring(i, -stretch);
    const auto n = static_cast<uint32_t>(facets.slices);
    // Writing r + 1 on the left avoids an unsigned wrap if there were no rings. The modulo joins
    // the last slice to the first.
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (uint32_t j = 0; j < n; ++j)
            shape.Quad(rings[r] + j, rings[r] + (j + 1) % n, rings[r + 1] + (j + 1) % n, rings[r + 1] + j);
    }
    return shape;
}

Shape Tube(Facets facets) {
    Shape shape;
    const int slices = facets.slices;
    const auto n = static_cast<uint32_t>(slices);
    const uint32_t bottom = static_cast<uint32_t>(shape.vertices.size());
    // The side gets vertices of its own with normals pointing outward; the caps repeat the same
    // rim points with normals up or down, so the edge shades sharp.
    for (int j = 0; j < slices; ++j) shape.Add(Around(j, slices, 0.5f, -1), Around(j, slices, 1, 0));
    const uint32_t top = static_cast<uint32_t>(shape.vertices.size());
    for (int j = 0; j < slices; ++j) shape.Add(Around(j, slices, 0.5f, 1), Around(j, slices, 1, 0));
    for (uint32_t j = 0; j < n; ++j) shape.Quad(bottom + j, bottom + (j + 1) % n, top + (j + 1) % n, top + j);
    for (float side : {-1.0f, 1.0f}) {
        const uint32_t centre = shape.Add({0, side, 0}, {0, side, 0});
        for (int j = 0; j < slices; ++j) shape.Add(Around(j, slices, 0.5f, side), {0, side, 0});
        for (uint32_t j = 0; j < n; ++j) shape.Triangle(centre, centre + 1 + j, centre + 1 + (j + 1) % n);
    }
    return shape;
}

Shape FromEngine(Engine::PrimitiveType type) {
    const std::shared_ptr<Engine::Mesh> mesh = Engine::Mesh::Primitive(type);
    return {mesh->vertices(), mesh->normals(), mesh->triangles()};
}

// `size` is the part's largest extent in metres.
const Shape& ShapeOf(Engine::PrimitiveType type, float size) {
    // Built once on the first call and never changed after, so the references returned here stay
    // good. The box has few facets already and is taken from the engine as it is.
    static const Shape box = FromEngine(Engine::PrimitiveType::Box);
    static const std::array<Shape, 2> ball = {RoundBody(0, FINE), RoundBody(0, COARSE)};
    static const std::array<Shape, 2> pill = {RoundBody(0.5f, FINE), RoundBody(0.5f, COARSE)};
    static const std::array<Shape, 2> tube = {Tube(FINE), Tube(COARSE)};
    const size_t coarse = size <= SMALL ? 1 : 0;
    switch (type) {
        case Engine::PrimitiveType::Sphere:
            return ball[coarse];
        case Engine::PrimitiveType::Capsule:
            return pill[coarse];
        case Engine::PrimitiveType::Cylinder:
            return tube[coarse];
        default:
            return box;
    }
}

}  // namespace

// Up is -z and left is +x in a piece's space. FacingIn gives the yaw for the opposite direction,
// so a change to one needs the same change to the other.
Vector3 Outward(Side side) {
    switch (side) {
        case Side::Up:
            return Vector3::Back();
        case Side::Down:
            return Vector3::Forward();
        case Side::Left:
            return Vector3::Right();
        case Side::Right:
            return Vector3::Left();
    }
    return Vector3::Zero();
}

// The innermost frame's pose is applied at once, so a part is stored in the piece's space even
// when it moves; Fill later carries it back to its pivot. The scale stays in the part's own axes,
// before the turn.
void Sketch::Add(Engine::PrimitiveType type, Vector3 center, Vector3 scale, Vector3 euler, Color color,
                 Rooms::Finish finish) {
    const Pose& pose = _frames.back();
    _parts.push_back({type, pose.origin + pose.rotation * center, scale, pose.rotation * Quaternion::Euler(euler),
                      color, finish, pose.moving});
}

// Opens a frame whose parts belong to a new moving part. Nested inside another moving frame, it
// records that one as its parent, so it rides along; -1 means it hangs on the piece itself.
Sketch::Frame Sketch::OpenMoving(Vector3 pivot, Quaternion turn, Blueprint::Moving motion) {
    const Pose& pose = _frames.back();
    const Vector3 origin = pose.origin + pose.rotation * pivot;
    const Quaternion rotation = pose.rotation * turn;
    motion.parent = pose.moving;
    // Kept in the space of the part it rides on.
    const Pose parent = pose.moving < 0 ? Pose{} : _movingPoses[static_cast<size_t>(pose.moving)];
    // Undoing the parent's turn makes pivot and rotation local: with an unturned parent at (1, 0,
    // 0), an origin at (1, 2, 0) becomes the pivot (0, 2, 0).
    const Quaternion back = Quaternion::Inverse(parent.rotation);
    motion.pivot = back * (origin - parent.origin);
    motion.rotation = back * rotation;
    _blueprint.moving.push_back(std::move(motion));
    const int index = static_cast<int>(_blueprint.moving.size()) - 1;
    // Kept in step with the blueprint's moving list, so that one index serves both. A parent is
    // entered before its children, which Realise relies on to find it.
    _movingPoses.push_back({origin, rotation, index});
    _frames.push_back({origin, rotation, index});
    return Frame(*this);
}

Sketch::Frame Sketch::Spinning(Vector3 pivot, float degreesPerTick, Vector3 euler) {
    Blueprint::Moving motion;
    motion.degreesPerTick = degreesPerTick;
    return OpenMoving(pivot, Quaternion::Euler(euler), motion);
}

Sketch::Frame Sketch::Bobbing(Vector3 pivot, float height, float period, int sign) {
    Blueprint::Moving motion;
    motion.bobHeight = height;
    motion.bobPeriod = period;
    motion.bobSign = sign;
    return OpenMoving(pivot, Quaternion::Identity(), motion);
}

void Sketch::Box(Vector3 center, Vector3 size, Color color, Vector3 euler, Rooms::Finish finish) {
    Add(Engine::PrimitiveType::Box, center, size, euler, color, finish);
}

void Sketch::Ball(Vector3 center, Vector3 size, Color color, Rooms::Finish finish) {
    Add(Engine::PrimitiveType::Sphere, center, size, Vector3::Zero(), color, finish);
}

// The unit tube is 2 m tall, so a height of 0.8 becomes a scale of 0.4.
void Sketch::Tube(Vector3 center, float diameter, float height, Color color, Vector3 euler, Rooms::Finish finish) {
    Add(Engine::PrimitiveType::Cylinder, center, {diameter, height / 2, diameter}, euler, color, finish);
}

// The height includes the rounded ends. They are stretched with the rest and are true half balls
// just where the height is twice the diameter, as for 0.12 by 0.24.
void Sketch::Pill(Vector3 center, float diameter, float height, Color color, Vector3 euler) {
    Add(Engine::PrimitiveType::Capsule, center, {diameter, height / 2, diameter}, euler, color, Rooms::Finish::Solid);
}

// A cuboid has no rotation, so a turned box is replaced by the upright box round its eight
// corners. Right-angled yaws lose nothing, 2 by 1 by 4 becoming 4 by 1 by 2, but a unit cube yawed
// by 45 degrees grows to 1.41 across.
Cuboid Sketch::Place(Vector3 center, Vector3 size) const {
    const Pose& pose = _frames.back();
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    // The three bits of the counter choose the side on x, y and z, which visits the eight corners
    // once.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local{center.x + size.x * ((corner & 1) ? 0.5f : -0.5f),
                            center.y + size.y * ((corner & 2) ? 0.5f : -0.5f),
                            center.z + size.z * ((corner & 4) ? 0.5f : -0.5f)};
        const Vector3 p = pose.origin + pose.rotation * local;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

void Sketch::Obstacle(Vector3 center, Vector3 size) { _blueprint.obstacles.push_back(Place(center, size)); }

void Sketch::Structure(Vector3 center, Vector3 size) { _blueprint.structure.push_back(Place(center, size)); }

void Sketch::Trigger(std::string tag, Vector3 center, Vector3 size) {
    _blueprint.triggers.push_back({std::move(tag), Place(center, size)});
}

void Sketch::Point(Marker kind, Vector3 position, float yaw) {
    const Pose& pose = _frames.back();
    // The facing is turned as a direction and measured again, so nested frames add up: yaw 90 in a
    // frame turned by 180 comes out as -90.
    const Vector3 facing = pose.rotation * (Quaternion::Euler(0, yaw, 0) * Vector3::Forward());
    _blueprint.markers.push_back(
        {kind, pose.origin + pose.rotation * position, std::atan2(facing.x, facing.z) * Engine::Mathf::RAD2DEG});
}

// The moving index is handed on, so parts placed in a plain frame inside a moving one still move
// with it.
Sketch::Frame Sketch::At(Vector3 origin, float yaw) {
    const Pose& pose = _frames.back();
    _frames.push_back(
        {pose.origin + pose.rotation * origin, pose.rotation * Quaternion::Euler(0, yaw, 0), pose.moving});
    return Frame(*this);
}

// Frames form a stack, so they must close in the reverse order of opening, which scoped variables
// do by themselves. The first pose stays, because drawing calls read the last one without
// checking.
Sketch::Frame::~Frame() {
    if (_sketch._frames.size() > 1) _sketch._frames.pop_back();
}

namespace {

// Turns a scale back into metres to choose the facets: a tube 0.12 across and 0.8 tall counts as
// 0.8 and is drawn fine. BeginFill and Fill both choose through here, so the space reserved
// matches what is laid.
const Shape& ShapeOfPart(Engine::PrimitiveType type, Vector3 scale) {
    // The unit shapes are 1 m across; pills and tubes 2 m tall.
    const float tall = type == Engine::PrimitiveType::Box || type == Engine::PrimitiveType::Sphere ? 1 : 2;
    return ShapeOf(type, std::max({scale.x, scale.y * tall, scale.z}));
}

}  // namespace

// Sketching must be over by now: the moving buffers are sized to the parts known here, and a
// moving part opened later would have none.
void Sketch::BeginFill() {
    _filling = true;
    _nextPart = 0;
    // Moving parts are drawn solid, each about its own pivot.
    _movingBuffers.assign(_blueprint.moving.size(), {});
    // A piece holds hundreds of parts: its buffers are sized once rather than grown part by part.
    std::vector<std::pair<size_t, size_t>> sizes(_buffers.size() + _movingBuffers.size());
    for (const Part& part : _parts) {
        const Shape& shape = ShapeOfPart(part.type, part.scale);
        // The finishes' buffers come first in sizes and the moving parts' after them. A moving
        // part goes by its index and its finish is not looked at.
        std::pair<size_t, size_t>& size = sizes[part.moving < 0 ? static_cast<size_t>(part.finish)
                                                                : _buffers.size() + static_cast<size_t>(part.moving)];
        size.first += shape.vertices.size();
        size.second += shape.triangles.size();
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        Buffers& out = i < _buffers.size() ? _buffers[i] : _movingBuffers[i - _buffers.size()];
        out.vertices.reserve(sizes[i].first);
        out.normals.reserve(sizes[i].first);
        out.colors.reserve(sizes[i].first);
        out.triangles.reserve(sizes[i].second);
    }
}

// Lays parts from where the last call stopped and returns the vertices laid. The limit is tested
// before a part and not within it, so the result can pass it by less than one part, and a limit
// above zero lays at least one part while some remain.
size_t Sketch::Fill(size_t maxVertices) {
    if (!_filling) BeginFill();
    size_t filled = 0;
    while (_nextPart < _parts.size() && filled < maxVertices) {
        const Part& part = _parts[_nextPart++];
        const Shape& shape = ShapeOfPart(part.type, part.scale);
        Buffers& out = part.moving < 0 ? _buffers[static_cast<size_t>(part.finish)]
                                       : _movingBuffers[static_cast<size_t>(part.moving)];
        Pose local;
        // A moving part's mesh is built about its own pivot, so the object turns in place; other
        // parts keep the default pose and stay where they are.
        if (part.moving >= 0) local = _movingPoses[static_cast<size_t>(part.moving)];
        const Quaternion back = Quaternion::Inverse(local.rotation);
        const Vector3 center = back * (part.center - local.origin);
        const Quaternion rotation = back * part.rotation;
        // A shape's indexes count from 0, so they are moved past what the buffer holds: after 42
        // vertices the triangle 0, 1, 2 becomes 42, 43, 44.
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        const std::vector<Vector3>& vertices = shape.vertices;
        const std::vector<Vector3>& normals = shape.normals;
        // The part's rotation and scale as the three axes a unit shape's point is carried along, and
        // those a normal is: normals go through the inverse scale so that squashed shapes still shade
        // right.
        const Vector3 axes[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()};
        const Vector3 along[3] = {axes[0] * part.scale.x, axes[1] * part.scale.y, axes[2] * part.scale.z};
        // On a ball flattened to a tenth in height, a normal leaning 45 degrees becomes (0.7, 7,
        // 0) before normalising, almost straight up, as on the flat top it belongs to. The 1e-4
        // floor keeps a scale of zero from dividing by zero.
        const Vector3 across[3] = {axes[0] / std::max(part.scale.x, 1e-4f), axes[1] / std::max(part.scale.y, 1e-4f),
                                   axes[2] / std::max(part.scale.z, 1e-4f)};
        const size_t count = vertices.size();
        out.vertices.resize(base + count);
        out.normals.resize(base + count);
        // Taken after the resize, which may move the buffer.
        Vector3* placed = out.vertices.data() + base;
        Vector3* turned = out.normals.data() + base;
        for (size_t i = 0; i < count; ++i) {
            const Vector3 v = vertices[i], n = normals[i];
            placed[i] = center + along[0] * v.x + along[1] * v.y + along[2] * v.z;
            turned[i] = (across[0] * n.x + across[1] * n.y + across[2] * n.z).Normalized();
        }
        out.colors.insert(out.colors.end(), vertices.size(), part.color.ToRgba32());
        const size_t corners = out.triangles.size();
        out.triangles.resize(corners + shape.triangles.size());
        uint32_t* joined = out.triangles.data() + corners;
        for (size_t i = 0; i < shape.triangles.size(); ++i) joined[i] = base + shape.triangles[i];
        filled += count;
    }
    return filled;
}

Blueprint Sketch::Finish() {
    // Lays whatever earlier calls left over, or the whole piece if none was made.
    Fill(std::numeric_limits<size_t>::max());
    auto make = [](const char* name, Buffers& from) {
        auto mesh = Engine::Mesh::Create(name);
        mesh->SetVertices(std::move(from.vertices));
        mesh->SetNormals(std::move(from.normals));
        mesh->SetColors(std::move(from.colors));
        mesh->SetTriangles(std::move(from.triangles));
        return mesh;
    };
    const char* names[] = {"RoomSolid", "RoomGlow", "RoomGlass"};
    // In the order of the finish values, since those index the buffers.
    std::array<std::shared_ptr<Engine::Mesh>*, 3> targets = {&_blueprint.solid, &_blueprint.glow, &_blueprint.glass};
    for (size_t i = 0; i < _buffers.size(); ++i) {
        // A finish without parts leaves its mesh null, and Realise then adds no object for it.
        if (!_buffers[i].vertices.empty()) *targets[i] = make(names[i], _buffers[i]);
    }
    for (size_t i = 0; i < _movingBuffers.size(); ++i) {
        // A moving part without a mesh of its own keeps its place in the list, because others may
        // name it as their parent by index.
        if (!_movingBuffers[i].vertices.empty()) _blueprint.moving[i].mesh = make("RoomMoving", _movingBuffers[i]);
    }
    _parts.clear();
    _movingPoses.clear();
    _buffers = {};
    _movingBuffers.clear();
    _filling = false;
    _nextPart = 0;
    // Hands the blueprint over and leaves an empty one behind, so later parts do not join the
    // piece already given away.
    return std::exchange(_blueprint, {});
}

float RoomPlan::FacingIn(Side side) {
    switch (side) {
        case Side::Up:
            return 0;
        case Side::Down:
            return 180;
        case Side::Left:
            return -90;
        case Side::Right:
            return 90;
    }
    return 0;
}

std::vector<Slot> RoomPlan::Slots() const {
    std::vector<Slot> slots;
    // Slots take consecutive varieties starting at seven times the code, so neighbours differ and
    // a room comes out the same each time. A change in the order of the sides or slots changes
    // which props appear.
    const int base = static_cast<int>(code) * 7;
    int index = 0;
    for (Side side : SIDES) {
        const bool upright = side == Side::Up || side == Side::Down;
        // The up and down walls' bands run into the corners; the side walls' stop where those begin.
        const float end = upright ? INNER : INNER - BAND_DEPTH;
        const float length = end - DOOR_LANE;
        for (float sign : {-1.0f, 1.0f}) {
            // The two outer slots run from the edge of the door lane to the end of the band, so
            // their middles lie half a length beyond the lane. They are kept clear of the lane
            // even where the side is closed.
            slots.push_back({upright ? Slot::Flank : Slot::Short, side, sign * (DOOR_LANE + length / 2), length,
                             BAND_DEPTH, base + index++});
        }
        // The machine's wall keeps its middle free for it, and the vending machine's for that.
        if (!Opens(side) && side != MachineWall() && side != VendingWall())
            slots.push_back({Slot::Middle, side, 0, 2 * DOOR_LANE, BAND_DEPTH, base + index++});
    }
    return slots;
}

// The first closed side in the order of SIDES, or none where the four are open. Slots, VendingWall
// and SketchRoom ask again and rely on getting the same answer.
std::optional<Side> RoomPlan::MachineWall() const {
    for (Side side : SIDES) {
        if (!Opens(side)) return side;
    }
    return std::nullopt;
}

std::optional<Side> RoomPlan::VendingWall() const {
    // Across the room from the machine.
    const std::optional<Side> machine = MachineWall();
    if (!machine) return std::nullopt;
    // The side opposite the machine's; the last branch stands for a machine on the down side.
    const Side facing = *machine == Side::Up      ? Side::Down
                        : *machine == Side::Left  ? Side::Right
                        : *machine == Side::Right ? Side::Left
                                                  : Side::Up;
    // A doorway there leaves no wall to stand against, so the room goes without a vending machine.
    if (Opens(facing)) return std::nullopt;
    return facing;
}

RoomPlan PlanOf(Code code) {
    // A code without a stamp keeps this plan, closed on its four sides.
    RoomPlan plan{code, {false, false, false, false}};
    for (const auto& [key, stamp] : Level::Generator::Stamps) {
        if (key != code) continue;
        // A side opens where the stamp writes a Path between the room and its neighbour.
        const int path = static_cast<int>(Code::Path);
        // The room is at [2][2], so these are the cells above, left, right and below. Their order
        // must match the order in which open is read.
        plan.open = {stamp[1][2] == path, stamp[2][1] == path, stamp[2][3] == path, stamp[3][2] == path};
    }
    return plan;
}

const std::vector<Code>& RoomCodes() {
    static const std::vector<Code> codes = [] {
        std::vector<Code> list;
        for (const auto& [key, stamp] : Level::Generator::Stamps) {
            // The entrance has a stamp like the others but is left out of this list.
            if (key != Code::Entrance) list.push_back(key);
        }
        return list;
    }();
    return codes;
}

const Theme& ThemeOf(Types::Rooms room) {
    switch (room) {
        case Types::Rooms::Library:
            return LibraryTheme();
        case Types::Rooms::Pools:
            return PoolsTheme();
        case Types::Rooms::Gardens:
            return GardensTheme();
        case Types::Rooms::Museum:
            return MuseumTheme();
        case Types::Rooms::Fridge:
            return FridgeTheme();
        case Types::Rooms::Circus:
            return CircusTheme();
        case Types::Rooms::Farm:
            return FarmTheme();
        case Types::Rooms::Aqua:
            return AquaTheme();
        case Types::Rooms::Playroom:
            return PlayroomTheme();
        case Types::Rooms::Office:
            return OfficeTheme();
    }
    // Reached for a value outside the enum. With no default case, compilers can warn about a room
    // that has been added without a theme.
    return LibraryTheme();
}

namespace {

using PieceKey = std::pair<Types::Rooms, Code>;

// What sketching a piece costs against DrawPiece's budget, in vertices laid, for each part sketched:
// a part's sketch takes about as long as laying a few of its vertices (a tenth of a room's time).
constexpr size_t SKETCH_COST_PER_PART = 4;

// The references BlueprintOf gives out point into this cache. They hold until the theme is pushed
// out by Use or ForgetBlueprints is called, so they are not for keeping.
std::map<PieceKey, std::unique_ptr<Blueprint>>& Blueprints() {
    static std::map<PieceKey, std::unique_ptr<Blueprint>> cache;
    return cache;
}

// Pieces whose drawing DrawPiece has begun and not finished: sketched, their meshes partly filled.
std::map<PieceKey, std::unique_ptr<Sketch>>& Drawing() {
    static std::map<PieceKey, std::unique_ptr<Sketch>> drawing;
    return drawing;
}

// The themes with pieces kept, the one used last first.
std::vector<Types::Rooms>& KeptThemes() {
    static std::vector<Types::Rooms> themes;
    return themes;
}

// Makes `room` the theme used last, forgetting the pieces of the one used longest ago when that
// would keep more than KEPT_THEMES.
void Use(Types::Rooms room) {
    std::vector<Types::Rooms>& themes = KeptThemes();
    // Erasing before inserting keeps a theme from being listed twice. With a limit of two, using C
    // after A and B turns A, B into C, A, B, and B is dropped with its finished and half-drawn
    // pieces.
    std::erase(themes, room);
    themes.insert(themes.begin(), room);
    while (themes.size() > KEPT_THEMES) {
        const Types::Rooms oldest = themes.back();
        themes.pop_back();
        std::erase_if(Blueprints(), [oldest](const auto& entry) { return entry.first.first == oldest; });
        std::erase_if(Drawing(), [oldest](const auto& entry) { return entry.first.first == oldest; });
    }
}

// Hands the piece over to the kept ones, from the sketch begun for it or drawn whole.
const Blueprint& Keep(const Theme& theme, Code code) {
    Use(theme.Room());
    const PieceKey key{theme.Room(), code};
    // Looking the key up this way makes an empty entry when there is none, which is why IsDrawn
    // tests the pointer as well as the key.
    std::unique_ptr<Blueprint>& entry = Blueprints()[key];
    if (entry) return *entry;
    const auto begun = Drawing().find(key);
    if (begun != Drawing().end()) {
        entry = std::make_unique<Blueprint>(FinishPiece(*begun->second, code));
        Drawing().erase(begun);
    } else {
        Sketch sketch;
        SketchPiece(sketch, theme, code);
        entry = std::make_unique<Blueprint>(FinishPiece(sketch, code));
    }
    return *entry;
}

}  // namespace

const Blueprint& BlueprintOf(const Theme& theme, Code code) { return Keep(theme, code); }

// Draws a piece over as many calls as the budget asks for and returns true once it is cached. The
// budget is the caller's and is lowered by the work done, so one budget can be passed on from
// piece to piece.
bool DrawPiece(const Theme& theme, Code code, size_t& budget) {
    Use(theme.Room());
    const PieceKey key{theme.Room(), code};
    if (IsDrawn(key.first, code)) return true;
    std::unique_ptr<Sketch>& sketch = Drawing()[key];
    if (!sketch) {
        if (budget == 0) return false;
        sketch = std::make_unique<Sketch>();
        // The sketch is made in one go, so this step can cost more than is left.
        SketchPiece(*sketch, theme, code);
        // Capped, as an unsigned budget would wrap round: 300 parts cost 1200, and a budget of
        // 1000 becomes 0, which leaves the filling to a later call.
        budget -= std::min(budget, sketch->PartCount() * SKETCH_COST_PER_PART);
    }
    if (budget > 0 && !sketch->Filled()) budget -= std::min(budget, sketch->Fill(budget));
    // Even a filled sketch waits when the budget has run out, because making the meshes is work of
    // its own and is left to a call that has some budget.
    if (!sketch->Filled() || budget == 0) return false;
    // Keep removes the entry that sketch refers to, so the reference must not be used after this.
    Keep(theme, code);
    return true;
}

bool IsDrawn(Types::Rooms room, Code code) {
    // Uses find so that asking about a piece does not add an entry for it.
    const auto found = Blueprints().find({room, code});
    return found != Blueprints().end() && found->second;
}

// The three go together, since the list of themes must match what the caches hold. References from
// BlueprintOf end here.
void ForgetBlueprints() {
    Blueprints().clear();
    Drawing().clear();
    KeptThemes().clear();
}

void SideWalls(std::vector<Cuboid>& out, Side side, bool open) {
    // Adds to the list without clearing it. A sketch of its own turns the passage's boxes onto the
    // right side, and as the turns are right angles the boxes keep their exact sizes.
    Sketch sketch;
    {
        // At HALF, the line between two rooms where the wall stands, and not at INNER, where the
        // props begin.
        auto frame = sketch.At(Outward(side) * HALF, RoomPlan::FacingIn(side));
        if (open) {
            PassageStructure(sketch);
        } else {
            ClosedStructure(sketch);
        }
    }
    const Blueprint walls = sketch.Take();
    out.insert(out.end(), walls.structure.begin(), walls.structure.end());
}

Engine::NavMeshBlock* MakeNavigationPiece(GameObject& root, const std::vector<Cuboid>& walls) {
    auto* piece = root.AddComponent<Engine::NavMeshBlock>();
    piece->width = 2 * HALF;
    piece->depth = 2 * HALF;
    GameObject* navigation = Child(root, "Navigation");
    // The sill's top is SILL_TOP, under the limit of SILL_TOP + 0.05, so it counts as floor; walls
    // and lintel end at WALL_HEIGHT and do not.
    for (const Cuboid& wall : walls) {
        auto* box = navigation->AddComponent<Engine::NavMeshObstacleBox>();
        box->center = wall.center;
        box->size = wall.size;
        // Walked under and round, never on; the sill (a step over the floor) is floor.
        box->walkable = wall.center.y + wall.size.y / 2 < SILL_TOP + 0.05f;
    }
    return piece;
}

// Reads the blueprint without changing it, so one can be built many times over. Positions are
// local to root, which may stand anywhere.
void Realise(GameObject& root, const Blueprint& blueprint) {
    // These pieces stand on the line between two cells and turn to suit it. Navigation passes over
    // them because the rooms already describe the same walls.
    if (blueprint.alongEdge) {
        root.AddComponent<AlongEdge>();
        root.AddComponent<Engine::NavMeshIgnore>();
    }
    if (blueprint.room) MakeNavigationPiece(root, blueprint.navigation);
    if (blueprint.solid) AddDrawn(root, "Look", blueprint.solid, SolidMaterial());
    if (blueprint.glow) {
        Engine::MeshRenderer* lamps = AddDrawn(root, "Lamps", blueprint.glow, GlowMaterial(true));
        // The lamp starts with the lit material and keeps both, so that it can be switched without
        // a new mesh.
        auto* bulb = lamps->gameObject().AddComponent<Props::BulbLamp>();
        bulb->Renderer = lamps;
        bulb->LightOnMaterial = GlowMaterial(true);
        bulb->LightOffMaterial = GlowMaterial(false);
    }
    if (blueprint.glass) AddDrawn(root, "Glass", blueprint.glass, GlassMaterial());
    // Holds the objects in the blueprint's order, so a part's parent index finds an object made
    // earlier in this loop. An object is entered for each part, with or without a mesh.
    std::vector<GameObject*> moving;
    for (const Blueprint::Moving& part : blueprint.moving) {
        GameObject& parent = part.parent < 0 ? root : *moving[static_cast<size_t>(part.parent)];
        GameObject* go = Child(parent, "Moving");
        go->transform().SetLocalPosition(part.pivot);
        go->transform().SetLocalRotation(part.rotation);
        if (part.mesh) {
            go->AddComponent<Engine::MeshFilter>(part.mesh);
            go->AddComponent<Engine::MeshRenderer>(SolidMaterial());
        }
        // Zero means the part does not spin, as for those opened by Bobbing, and it then gets no
        // runner.
        if (part.degreesPerTick != 0) {
            // Its own runner ticks it: nothing else on a floor knows the pieces' parts.
            auto* turn = go->AddComponent<Props::Carousel>();
            turn->D = part.degreesPerTick;
            go->AddComponent<Common::SpRunner>()->Behaviors.emplace_back(turn);
        }
        if (part.bobHeight != 0) {
            auto* bob = go->AddComponent<Props::CarouselHorse>();
            bob->D_Y = part.bobHeight;
            bob->TIME = part.bobPeriod;
            bob->Sign = part.bobSign;
        }
        moving.push_back(go);
    }
    GameObject* structure = Child(root, "Structure");
    structure->SetLayer(STRUCTURE_LAYER);
    AddColliders(*structure, blueprint.structure);
    if (!blueprint.obstacles.empty()) {
        // The props block the player's camera as the walls do: it comes in before a pillar instead of
        // looking from inside it.
        GameObject* props = Child(root, "Props");
        props->SetLayer(STRUCTURE_LAYER);
        AddColliders(*props, blueprint.obstacles);
    }
    for (const Blueprint::Volume& volume : blueprint.triggers) {
        GameObject* go = Child(root, volume.tag.c_str());
        // The tag serves as the object's name too.
        go->SetTag(volume.tag);
        go->AddComponent<Engine::BoxCollider>(volume.box.size, volume.box.center)->SetIsTrigger(true);
    }
    for (const Blueprint::Point& point : blueprint.markers) {
        const MarkerType& type = MARKER_TYPES[static_cast<size_t>(point.kind)];
        GameObject* go = Child(root, type.name);
        go->transform().SetLocalPosition(point.position);
        go->transform().SetLocalRotation(Quaternion::Euler(0, point.yaw, 0));
        type.add(*go);
    }
}

namespace Dress {

Color Shade(Color color, float factor) {
    // Below 1 the factor darkens toward black, above it lightens toward white: 0.5 becomes 0.4 at
    // 0.8 and 0.7 at 1.4. At 2 the colour is white, so factors should not go beyond that.
    auto channel = [factor](float v) { return factor >= 1 ? v + (1 - v) * (factor - 1) : v * factor; };
    return {channel(color.r), channel(color.g), channel(color.b), color.a};
}

void PlainWall(Sketch& sketch, float x0, float x1, float y0, float y1, Color wall, Color skirting, Color top) {
    const float length = x1 - x0, middle = (x0 + x1) / 2;
    sketch.Box({middle, (y0 + y1) / 2, 0}, {length, y1 - y0, WALL_THICKNESS}, wall);
    // The skirting and the trim are thicker than the wall, so they show on both faces and do not
    // flicker against it.
    if (y0 <= 0) sketch.Box({middle, 0.08f, 0}, {length, 0.16f, WALL_THICKNESS + 0.04f}, skirting);
    if (y1 >= WALL_HEIGHT) sketch.Box({middle, y1 + 0.03f, 0}, {length, 0.06f, WALL_THICKNESS + 0.06f}, top);
}

void DoorFrame(Sketch& sketch, Color frame, Color sill, float width) {
    const float depth = WALL_THICKNESS + 0.08f;
    for (float x : {-1.0f, 1.0f}) {
        // The posts reach 0.02 into the opening to cover the wall's edge, and the lintel is wide
        // enough to lie over both.
        sketch.Box({x * (DOOR_HALF_WIDTH + width / 2 - 0.02f), DOOR_HEIGHT / 2, 0}, {width, DOOR_HEIGHT, depth}, frame);
    }
    sketch.Box({0, DOOR_HEIGHT + width / 2 - 0.02f, 0}, {2 * DOOR_HALF_WIDTH + 2 * width, width, depth}, frame);
    sketch.Box({0, SILL_TOP - 0.06f, 0}, {2 * DOOR_HALF_WIDTH, 0.12f, WALL_THICKNESS + 0.3f}, sill);
}

void SealedBlock(Sketch& sketch, Color body, Color top, Color door, Color frame) {
    sketch.Box({0, WALL_HEIGHT / 2, 0}, {2 * INNER, WALL_HEIGHT, 2 * INNER}, body);
    sketch.Box({0, WALL_HEIGHT + 0.03f, 0}, {2 * INNER + 0.06f, 0.06f, 2 * INNER + 0.06f}, top);
    for (Side side : SIDES) {
        // Each face's door sits where a doorway from that side would open onto it.
        auto face = sketch.At(Outward(side) * INNER, RoomPlan::FacingIn(side) + 180);
        // The layers step outward, frame to 0.04, door to 0.07 and bar to 0.095, so that none
        // shares a surface with the one under it. The door is narrower by 0.15 on either side,
        // where the frame shows.
        sketch.Box({0, DOOR_HEIGHT / 2, 0.02f}, {2 * DOOR_HALF_WIDTH + 0.2f, DOOR_HEIGHT + 0.1f, 0.04f}, frame);
        sketch.Box({0, DOOR_HEIGHT / 2, 0.05f}, {2 * DOOR_HALF_WIDTH - 0.1f, DOOR_HEIGHT - 0.1f, 0.04f}, door);
        sketch.Box({0, DOOR_HEIGHT * 0.55f, 0.08f}, {2 * DOOR_HALF_WIDTH - 0.3f, 0.1f, 0.03f}, frame);
        sketch.Ball({0.55f, DOOR_HEIGHT * 0.45f, 0.1f}, {0.08f, 0.08f, 0.08f}, Shade(frame, 1.4f));
    }
}

// The same seed and index give the same number each time, so a piece drawn again looks the same.
// Use a different index for each independent choice, or the choices move together.
float Jitter(int seed, int index) {
    // A few rounds of integer mixing (as in SplitMix64) over the pair.
    uint64_t z = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9E3779B97F4A7C15ull +
                 static_cast<uint64_t>(static_cast<uint32_t>(index)) * 0xBF58476D1CE4E5B9ull + 0x94D049BB133111EBull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // A float holds 24 bits exactly, so the top 24 are kept: the largest result is 16777215 /
    // 16777216, and 1 itself is not reached.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// Calls fill once for each row, from the bottom, with the row, the inner x range and the heights
// of the shelf's top and of the board above it. At least one row is needed, as the height is
// divided by their number, and fill must hold a function.
void Shelves(Sketch& sketch, float length, float depth, float height, int rows, Color frame,
             const std::function<void(int, float, float, float, float)>& fill) {
    const float board = 0.04f;
    const float x0 = -length / 2 + board, x1 = length / 2 - board;
    for (float x : {-length / 2 + board / 2, length / 2 - board / 2}) {
        sketch.Box({x, height / 2, depth / 2}, {board, height, depth}, frame);
    }
    sketch.Box({0, height / 2, 0.015f}, {length, height, 0.03f}, Shade(frame, 0.8f));
    // A height of 2.04 with four rows gives a pitch of 0.5: boards centred at 0.02, 0.52 and up to
    // 2.02, and a first row open from 0.04 to 0.5. One board more than there are rows closes the
    // top.
    const float pitch = (height - board) / static_cast<float>(rows);
    for (int row = 0; row <= rows; ++row) {
        const float y = board / 2 + pitch * static_cast<float>(row);
        sketch.Box({0, y, depth / 2}, {length, board, depth}, frame);
        if (row < rows) fill(row, x0, x1, y + board / 2, y + pitch - board / 2);
    }
    sketch.Obstacle({0, height / 2, depth / 2}, {length, height, depth});
}

// Lays count by count boxes edge to edge about the origin, so the number of parts grows with the
// square of count. The tops come out at height less 0.005.
void Checker(Sketch& sketch, float size, int count, Color a, Color b, float height) {
    const float tile = size / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            const float x = -size / 2 + tile * (static_cast<float>(i) + 0.5f);
            const float z = -size / 2 + tile * (static_cast<float>(j) + 0.5f);
            sketch.Box({x, height / 2 - 0.005f, z}, {tile, height, tile}, (i + j) % 2 ? a : b);
        }
    }
}

}  // namespace Dress

}  // namespace Content::Rooms
