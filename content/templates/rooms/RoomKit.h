// The frame every theme's room pieces are built on: the piece sizes, the sketch that collects a
// piece's primitives into a few merged meshes with its colliders, trigger volumes and marker points,
// and the plan of a room (which sides open, where props and markers may stand).
//
// A floor is a grid of 2.5 m cells. A room piece fills the 5 x 5 m square around its room cell and
// has no walls of its own: the walls stand on the passage cells between room cells, a wall with a
// doorway on a Path and a plain wall on a NoPath, each shared by the two rooms it divides and
// dressed alike on both faces. A Pointer the generator left open gets a cap, a solid block with a
// sealed door on every face, so the doorway that led there ends at a closed door. The entrance cell
// belongs to the elevator.
//
// Inside a room (metres from its centre, walls' inner faces at INNER): the doorways keep a lane of
// DOOR_LANE either side of the room's axes clear; props stand in a band of BAND_DEPTH along the
// walls; a machine, too large for anywhere else, stands in the middle of the first closed wall's
// band in place of a prop there (a room open on all sides has none), and the closed wall facing it,
// if any, keeps its middle for the floor's vending machine likewise; the smaller spawned objects
// (item boxes, TVs, barrels) get the diagonal spots at DIAGONAL, square to the walls, but for the two
// beside the machine; the centre stays open for walking. So every marker is on the walkable floor,
// and with every spot taken each doorway is still reachable from every other by an agent of half a
// metre's radius.
//
// Each piece becomes one blueprint, built on its first use and shared by every copy: one opaque
// mesh coloured per vertex (one draw for the whole piece), one of glowing parts that go dark with
// the floor's lights, one of glass and water.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "game/core/Types/Rooms.h"
#include "game/world/Level/Generator.h"

namespace Engine {
class GameObject;
class NavMeshBlock;
}  // namespace Engine

namespace Content::Rooms {

using Engine::Color;
using Engine::Vector3;
using Code = Level::Generator::R;

inline constexpr float HALF = Level::Generator::STEP;  // from a room's centre to its walls' middle
inline constexpr float WALL_THICKNESS = 0.4f;
inline constexpr float INNER = HALF - WALL_THICKNESS / 2;  // the walls' inner faces
// Walls run a thickness past the corner so that walls meeting there close it.
inline constexpr float WALL_REACH = HALF + WALL_THICKNESS / 2;
inline constexpr float WALL_HEIGHT = 2.8f;
inline constexpr float DOOR_HALF_WIDTH = 0.9f;
inline constexpr float DOOR_HEIGHT = 2.2f;
inline constexpr float DOOR_LANE = 1.0f;
inline constexpr float BAND_DEPTH = 0.6f;
inline constexpr float DIAGONAL = 1.2f;
// How far a machine's spot stands out from its wall's inner face: half the machine's depth and a
// little.
inline constexpr float MACHINE_OFFSET = 0.6f;
// Likewise for the vending machine's spot, its back against the wall.
inline constexpr float VENDING_OFFSET = 0.4f;
// The camera rig's rays stop at this layer (mask 256): floors, walls, caps and the props' colliders are on it.
inline constexpr int STRUCTURE_LAYER = 8;

// The sides of a room as the floor map names them; up is world -z, left is world +x.
enum class Side { Up, Left, Right, Down };
inline constexpr std::array<Side, 4> SIDES = {Side::Up, Side::Left, Side::Right, Side::Down};
Vector3 Outward(Side side);

// How a part is drawn: lit and opaque, glowing (dimmed while the lights are off), or see-through.
enum class Finish { Solid, Glow, Glass };

// The kinds of marker point a room holds (the kit names and makes them in this order).
enum class Marker { Machine, ItemBox, Disc, TV, Barrel, Spawn, Walk, Vending };

// An upright box in a piece's space.
struct Cuboid {
    Vector3 center;
    Vector3 size;
};

// What one piece is made of, in the piece's own space (origin on its cell, y = 0 the floor's top).
struct Blueprint {
    std::shared_ptr<Engine::Mesh> solid, glow, glass;
    // Floors, walls and caps (on STRUCTURE_LAYER), and the props standing in a room.
    std::vector<Cuboid> structure, obstacles;
    struct Volume {
        std::string tag;
        Cuboid box;
    };
    std::vector<Volume> triggers;
    struct Point {
        Marker kind;
        Vector3 position;
        float yaw;  // degrees about y; the spawned object faces along the turned +z
    };
    std::vector<Point> markers;
    // Parts that move, each drawn in a mesh of its own about its pivot: turned a fixed angle every
    // simulation tick about its own y axis, or bobbed up and down. `parent` is the index of the
    // moving part it rides on, or -1.
    struct Moving {
        int parent = -1;
        Vector3 pivot;  // in the parent's space (the piece's for -1)
        Engine::Quaternion rotation;
        float degreesPerTick = 0;
        float bobHeight = 0, bobPeriod = 1;
        int bobSign = 1;
        std::shared_ptr<Engine::Mesh> mesh;
    };
    std::vector<Moving> moving;
    // A passage piece: turned on waking to run across the line between its two rooms. Navigation
    // leaves passages out: the rooms on either side carry their walls (`navigation`).
    bool alongEdge = false;
    // A room: the piece navigation is built from (its 5 x 5 m square), with the walls round it as
    // the passage pieces on its four sides stand them.
    bool room = false;
    std::vector<Cuboid> navigation;
};

// Collects a piece: primitives (sizes are full extents in metres: a box's edges, a ball's and a
// tube's diameters and heights), colliders, volumes and markers, in the current frame.
class Sketch {
public:
    void Box(Vector3 center, Vector3 size, Color color, Vector3 euler = Vector3::Zero(), Finish finish = Finish::Solid);
    void Ball(Vector3 center, Vector3 size, Color color, Finish finish = Finish::Solid);
    // A cylinder standing along y before `euler` turns it.
    void Tube(Vector3 center, float diameter, float height, Color color, Vector3 euler = Vector3::Zero(),
              Finish finish = Finish::Solid);
    // A capsule standing along y before `euler` turns it; `height` includes its round ends.
    void Pill(Vector3 center, float diameter, float height, Color color, Vector3 euler = Vector3::Zero());

    // Something that stops walkers; in a frame turned by a quarter turn the box stays exact,
    // otherwise it grows to the upright box around it.
    void Obstacle(Vector3 center, Vector3 size);
    void Structure(Vector3 center, Vector3 size);
    // A box drawn and solid at once.
    void Block(Vector3 center, Vector3 size, Color color) {
        Box(center, size, color);
        Obstacle(center, size);
    }
    void Trigger(std::string tag, Vector3 center, Vector3 size);
    void Point(Marker kind, Vector3 position, float yaw);

    // Moves the frame to `origin` turned `yaw` degrees about y (in the current frame) until the
    // returned guard goes.
    class Frame {
    public:
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;
        ~Frame();

    private:
        friend class Sketch;
        explicit Frame(Sketch& sketch) : _sketch(sketch) {}
        Sketch& _sketch;
    };
    [[nodiscard]] Frame At(Vector3 origin, float yaw = 0);
    // Until the guard goes, what is drawn is a part of its own that turns `degreesPerTick` every
    // simulation tick about the y axis of a frame at `pivot` turned by `euler` (in the current frame);
    // the frame moves there, so colliders and markers belong before or after it (they never move).
    [[nodiscard]] Frame Spinning(Vector3 pivot, float degreesPerTick, Vector3 euler = Vector3::Zero());
    // The same for a part that bobs `height` metres up and down once every `period` seconds (`sign`
    // -1 sinks first).
    [[nodiscard]] Frame Bobbing(Vector3 pivot, float height, float period, int sign = 1);

    void MarkAlongEdge() { _blueprint.alongEdge = true; }
    // The meshes are filled from the parts in steps, so that a large piece can be spread over frames:
    // Fill lays the parts' vertices into the meshes' buffers, whole parts at a time, stopping once at
    // least `maxVertices` are laid (or none are left), and returns how many it laid; Finish fills
    // what is left and hands the piece over, leaving the sketch empty. Take does both at once.
    size_t Fill(size_t maxVertices);
    bool Filled() const { return _filling && _nextPart >= _parts.size(); }
    size_t PartCount() const { return _parts.size(); }
    Blueprint Finish();
    Blueprint Take() { return Finish(); }

private:
    struct Pose {
        Vector3 origin;
        Engine::Quaternion rotation;
        // The moving part drawn into (-1: the still piece).
        int moving = -1;
    };
    struct Part {
        Engine::PrimitiveType type;
        Vector3 center, scale;
        Engine::Quaternion rotation;
        Color color;
        Rooms::Finish finish;
        int moving;
    };
    Frame OpenMoving(Vector3 pivot, Engine::Quaternion turn, Blueprint::Moving motion);
    // Where the moving parts' pivots stand and how they are turned, in the piece's space.
    std::vector<Pose> _movingPoses;
    void Add(Engine::PrimitiveType type, Vector3 center, Vector3 scale, Vector3 euler, Color color,
             Rooms::Finish finish);
    Cuboid Place(Vector3 center, Vector3 size) const;

    // The buffers of one of a piece's meshes.
    struct Buffers {
        std::vector<Vector3> vertices, normals;
        std::vector<uint32_t> colors;  // packed, as the mesh keeps them
        std::vector<uint32_t> triangles;
    };
    // Sizes the buffers for every part; the first Fill does it.
    void BeginFill();

    std::vector<Pose> _frames{{Vector3::Zero(), Engine::Quaternion::Identity()}};
    std::vector<Part> _parts;
    Blueprint _blueprint;
    // By Finish: solid, glow, glass; then one for each moving part.
    std::array<Buffers, 3> _buffers;
    std::vector<Buffers> _movingBuffers;
    bool _filling = false;
    size_t _nextPart = 0;
};

// Where a room's props may stand: a stretch of the band along one wall. Its frame has the origin
// on the wall's inner face at the stretch's middle, +x along the wall and +z into the room; a prop
// fills x in [-length/2, length/2] and z in [0, depth].
struct Slot {
    enum Kind {
        Flank,   // beside a wall's middle, reaching into the corner (up and down walls)
        Short,   // beside a wall's middle, stopping short of the corner (left and right walls)
        Middle,  // the middle of a closed wall
    };
    Kind kind;
    Side side;
    float offset;  // the stretch's middle along the wall, from the wall's middle
    float length;
    float depth;
    // Differs between the slots of a piece and between pieces, for props to vary by.
    int variety;
};

// One room piece: its code and which sides open.
struct RoomPlan {
    Code code;
    std::array<bool, 4> open;  // by Side

    bool Opens(Side side) const { return open[static_cast<size_t>(side)]; }
    // The wall a machine stands against: the first closed side; none when every side opens.
    std::optional<Side> MachineWall() const;
    // The wall a vending machine may stand against: the one facing the machine's, when it is closed
    // (the halls and most dead ends); none elsewhere.
    std::optional<Side> VendingWall() const;
    std::vector<Slot> Slots() const;
    // Turns a frame at the middle of `side`'s inner face so that +z points into the room.
    static float FacingIn(Side side);
};
RoomPlan PlanOf(Code code);

// The room codes the stamps place: every one but the entrance gets a piece.
const std::vector<Code>& RoomCodes();

// A theme: its look and how it dresses each kind of piece. The kit lays the structure (floor slab,
// wall and cap colliders, markers); the theme draws everything seen and adds its props' colliders.
class Theme {
public:
    virtual ~Theme() = default;
    virtual Types::Rooms Room() const = 0;
    // The light colour of the floor's main light and the ambient colour seen on walls.
    virtual Color Light() const = 0;
    virtual Color Equator() const = 0;

    // The floor of a room: the 5 x 5 m square with its top at y = 0 (the slab's collider is the
    // kit's), and whatever lies flat on it.
    virtual void Floor(Sketch& sketch, const RoomPlan& plan) const = 0;
    // A wall from x0 to x1 and y0 to y1 in a wall frame (along x, faces at z = +-WALL_THICKNESS / 2);
    // called for each solid stretch, the lintel over a doorway included.
    virtual void Wall(Sketch& sketch, float x0, float x1, float y0, float y1) const = 0;
    // What frames a doorway (|x| < DOOR_HALF_WIDTH, up to DOOR_HEIGHT) on both faces.
    virtual void Doorway(Sketch& sketch) const = 0;
    // The closed block on an unfilled pointer cell.
    virtual void Cap(Sketch& sketch) const = 0;
    // A prop in `slot`'s frame; it adds its own obstacles.
    virtual void Prop(Sketch& sketch, const RoomPlan& plan, const Slot& slot) const = 0;
};

// Each theme's instance, by its Rooms value.
const Theme& ThemeOf(Types::Rooms room);
const Theme& LibraryTheme();
const Theme& PoolsTheme();
const Theme& GardensTheme();
const Theme& MuseumTheme();
const Theme& FridgeTheme();
const Theme& CircusTheme();
const Theme& FarmTheme();
const Theme& AquaTheme();
const Theme& PlayroomTheme();
const Theme& OfficeTheme();

// The piece for `code` of `theme`, drawn on first use and kept while its theme is among the
// KEPT_THEMES used last: one, the theme of the floor being laid or of the next floor as it is
// prepared ahead. Drawing a piece of another theme forgets the pieces of the theme used longest ago;
// copies standing keep the meshes they share, so a floor's rooms stay drawn while the next theme is
// prepared, and a ride through every theme holds one theme's pieces rather than all of them. A
// reference stays good until a piece of another theme is drawn.
inline constexpr size_t KEPT_THEMES = 1;
const Blueprint& BlueprintOf(const Theme& theme, Code code);
// Whether BlueprintOf has drawn that piece and keeps it.
bool IsDrawn(Types::Rooms room, Code code);
// Draws the piece for `code` of `theme` a part of the way, so that drawing a theme can be spread over
// frames in steps of a bounded cost: the piece is sketched first, then its meshes filled, then kept as
// BlueprintOf keeps it. `budget` counts vertices laid (sketching charges a few for each part) and is
// used up by what is done; the next call goes on where this one stopped (unless its theme was forgotten
// meanwhile). True once the piece is drawn.
bool DrawPiece(const Theme& theme, Code code, size_t& budget);
// Drops every drawn piece and every one begun (copies standing keep the meshes they share); the next
// use draws afresh.
void ForgetBlueprints();
// Makes a blueprint's objects under `root`: the meshes, the colliders, the volumes and the markers.
void Realise(Engine::GameObject& root, const Blueprint& blueprint);
// The walls of a passage (`open`) or a closed side on `side` of a room, as the passage piece there
// stands them, in the room's space; navigation only, so they need no theme.
void SideWalls(std::vector<Cuboid>& out, Side side, bool open);
// Makes `root` the piece a floor's navigation is built from over its cell's 5 x 5 m square, with
// `walls` (from SideWalls) standing round it for navigation alone.
Engine::NavMeshBlock* MakeNavigationPiece(Engine::GameObject& root, const std::vector<Cuboid>& walls);

// Shared dressing the themes build from.
namespace Dress {
// A wall stretch in one colour with a skirting and a top of their own colours on both faces.
void PlainWall(Sketch& sketch, float x0, float x1, float y0, float y1, Color wall, Color skirting, Color top);
// Posts and a head of `frame` round the doorway on both faces, and a threshold of `sill`.
void DoorFrame(Sketch& sketch, Color frame, Color sill, float width = 0.12f);
// A block over the cell with a door of `door` in a frame of `frame` on each face and its top in `top`.
void SealedBlock(Sketch& sketch, Color body, Color top, Color door, Color frame);
// A square of tiles, `count` a side, alternating two colours, laid over the floor.
void Checker(Sketch& sketch, float size, int count, Color a, Color b, float height = 0.01f);
// A lighter or darker shade of `color` (factor above or below 1), alpha kept.
Color Shade(Color color, float factor);
// A repeatable number in [0, 1) for `seed` and `index`: props vary by it yet every copy of a piece
// is the same.
float Jitter(int seed, int index);
// A shelving unit against the wall of a slot frame (back at z = 0): `rows` shelves in `frame`, and
// `fill(row, x0, x1, y0, y1)` for what stands on each (y0 the shelf's top, y1 the next one's bottom).
// Adds its obstacle.
void Shelves(Sketch& sketch, float length, float depth, float height, int rows, Color frame,
             const std::function<void(int, float, float, float, float)>& fill);
// One of `colors` picked by `index` (wrapping).
template <size_t N>
Color Pick(const std::array<Color, N>& colors, int index) {
    const int n = static_cast<int>(N);
    return colors[static_cast<size_t>(((index % n) + n) % n)];
}
}  // namespace Dress

}  // namespace Content::Rooms
