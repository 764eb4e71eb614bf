// The ten room themes: each generator lists a piece for every code the stamps leave, every room
// piece carries its markers on open floor, floors grown from many seeds have no passage into
// nothing and no wall missing, their navigation reaches every marker from the elevator, and every
// theme has its light colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/templates/FloorObjects.h"
#include "content/templates/rooms/RoomKit.h"
#include "content/templates/rooms/Rooms.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Core/GameState.h"
#include "game/world/Level/BarrelPoint.h"
#include "game/world/Level/DiscPoint.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/ItemBoxPoint.h"
#include "game/world/Level/LightController.h"
#include "game/world/Level/MachinePoint.h"
#include "game/world/Level/SpGeneratorState.h"
#include "game/world/Level/SpawnPoint.h"
#include "game/world/Level/TVPoint.h"
#include "game/world/Level/VendingPoint.h"
#include "game/world/Level/WalkPoint.h"
#include "game/world/Props/Carousel.h"
#include "game/world/Props/CarouselHorse.h"
#include "tests/content/FloorPoints.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using Engine::Vector3;
using Level::Generator;
using Types::Rooms;
using Code = Generator::R;

namespace {

constexpr int SIZE = Generator::MAP_SIZE;
constexpr int CENTRE = SIZE / 2;
constexpr float STEP = Generator::STEP;
constexpr int STRUCTURE = 1 << 8;  // floors, walls and caps: what the camera's rays stop at
constexpr float EYE = 1.0f;        // rays run at this height, under the doorways' lintels

Vector3 CellPosition(int row, int column) {
    return {STEP * static_cast<float>(CENTRE - column), 0, STEP * static_cast<float>(row - CENTRE)};
}
int At(const std::vector<int>& map, int row, int column) { return map[static_cast<size_t>(row * SIZE + column)]; }
bool IsRoom(int code) { return code >= static_cast<int>(Code::Cross); }

// A marker kind, how near the walkable floor must come to its points, and how to find them under
// an object. Walkers go onto walk, spawn and disc points; the other points hold objects, in front of
// which walkers stand. The floor's edge is a voxel's breadth and its outline's simplification off the
// exact line.
struct MarkerKind {
    const char* name;
    float reach;
    std::function<std::vector<Engine::Transform*>(const GameObject&)> find;
};
constexpr float ONTO = 0.2f, BESIDE = 0.4f;
template <class Point>
MarkerKind Kind(const char* name, float reach) {
    return {name, reach, [](const GameObject& root) {
                std::vector<Engine::Transform*> found;
                for (Point* point : root.GetComponentsInChildren<Point>()) found.push_back(&point->transform());
                return found;
            }};
}
const std::vector<MarkerKind>& MarkerKinds() {
    static const std::vector<MarkerKind> kinds = {
        Kind<Level::MachinePoint>("machine", BESIDE), Kind<Level::ItemBoxPoint>("item box", BESIDE),
        Kind<Level::DiscPoint>("disc", ONTO),         Kind<Level::TVPoint>("TV", BESIDE),
        Kind<Level::BarrelPoint>("barrel", BESIDE),   Kind<Level::SpawnPoint>("spawn", ONTO),
        Kind<Level::WalkPoint>("walk", ONTO),         Kind<Level::VendingPoint>("vending", BESIDE)};
    return kinds;
}

std::string Name(Rooms theme) { return std::string(Engine::ToString(theme)); }

// Seeds of many floors, the largest ones among them.
std::vector<std::uint64_t> Seeds(int count) {
    std::vector<std::uint64_t> seeds;
    for (int i = 1; i <= count; ++i) seeds.push_back(static_cast<std::uint64_t>(i));
    seeds.push_back(22);  // nineteen rooms, the widest floor of the first three hundred seeds
    return seeds;
}

// The spawned objects walkers go up to, by the marker they stand on; the other markers are walked onto.
struct SpawnedKind {
    const char* marker;
    const char* object;
};
const SpawnedKind SPAWNED[] = {{"machine", Content::MACHINE_TEMPLATE},
                               {"item box", Content::ITEM_BOX_TEMPLATE},
                               {"TV", Content::TV_TEMPLATE},
                               {"barrel", Content::BARREL_TEMPLATE},
                               {"vending", Content::VENDING_TEMPLATE}};

// The template spawned on points of `marker`, or null.
const char* SpawnedAt(const std::string& marker) {
    for (const SpawnedKind& spawned : SPAWNED) {
        if (marker == spawned.marker) return spawned.object;
    }
    return nullptr;
}

// Whether a solid box of `object` runs into any other collider: probed by small balls over each
// box's footprint, a hand's breadth over the floor, where props and walls stand.
bool Collides(const GameObject& object) {
    for (Engine::BoxCollider* box : object.GetComponentsInChildren<Engine::BoxCollider>()) {
        if (box->isTrigger()) continue;
        const Engine::Transform& t = box->transform();
        const Vector3 half = Vector3::Scale(box->size(), t.lossyScale()) * 0.5f;
        for (float u = -1; u <= 1.01f; u += 0.25f) {
            for (float v = -1; v <= 1.01f; v += 0.25f) {
                const Vector3 local = box->center() + Vector3{u * (half.x - 0.1f), 0, v * (half.z - 0.1f)};
                Vector3 probe = t.TransformPoint(local);
                probe.y = 0.25f;
                for (Engine::Collider* hit : Engine::Physics::OverlapSphere(probe, 0.08f)) {
                    if (!hit->transform().IsChildOf(&object.transform())) return true;
                }
            }
        }
    }
    return false;
}

class RoomsTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Content::RegisterRoomTemplates();
    }

    static Generator* MakeGenerator(Rooms theme) {
        GameObject* go = GameObject::Create("Generator", nullptr, false);
        auto* generator = go->AddComponent<Generator>();
        generator->State = go->AddComponent<Level::SpGeneratorState>();
        Content::SetUpRoomGenerator(*generator, theme);
        go->SetActive(true);
        return generator;
    }

    // The elevator stands on the entrance cell, and the floor's navigation is set up as the ride's.
    static Engine::NavMeshSurface* ElevatorAndNavigation() {
        Content::RegisterFloorObjectTemplates();
        Engine::Templates::Instantiate(Content::ELEVATOR_TEMPLATE);
        auto* surface = GameObject::Create("Navigation")->AddComponent<Engine::NavMeshSurface>();
        Content::SetUpRoomNavigation(*surface);
        return surface;
    }

    // The pieces built by `generator`, by cell.
    static std::map<std::pair<int, int>, GameObject*> PiecesByCell(const Generator& generator) {
        std::map<std::pair<int, int>, GameObject*> pieces;
        for (const auto& room : generator.Rooms()) {
            const Vector3 p = room->transform().position();
            const int column = CENTRE - static_cast<int>(std::lround(p.x / STEP));
            const int row = CENTRE + static_cast<int>(std::lround(p.z / STEP));
            EXPECT_EQ(pieces.count({row, column}), 0u) << "two pieces on cell " << row << "," << column;
            pieces[{row, column}] = room.Get();
        }
        return pieces;
    }

    static void Clear() {
        ResetEngine();
        Content::RegisterRoomTemplates();
    }
};

TEST_F(RoomsTest, EachThemeListsAPieceForEveryCodeTheStampsLeave) {
    std::set<Code> expected = {Code::Path, Code::NoPath, Code::Pointer};
    for (const auto& [key, stamp] : Generator::Stamps) {
        if (key != Code::Entrance) expected.insert(key);
    }
    std::set<std::string> names;
    for (Rooms theme : Engine::EnumValues<Rooms>()) {
        SCOPED_TRACE(Name(theme));
        Generator* generator = MakeGenerator(theme);
        ASSERT_EQ(generator->Types.size(), generator->Templates.size());
        EXPECT_EQ(std::set<Code>(generator->Types.begin(), generator->Types.end()), expected);
        EXPECT_EQ(generator->Types.size(), expected.size()) << "a code listed twice";
        for (const std::string& name : generator->Templates) {
            EXPECT_TRUE(Engine::Templates::Exists(name)) << name;
            names.insert(name);
        }
    }
    EXPECT_EQ(names.size(), Engine::EnumNames<Rooms>::COUNT * expected.size()) << "themes share a template name";
}

TEST_F(RoomsTest, EveryRoomPieceHoldsEachMarkerOnOpenFloor) {
    Content::RegisterFloorObjectTemplates();
    for (Rooms theme : Engine::EnumValues<Rooms>()) {
        std::map<std::string, int> counts;
        for (Code code : Content::RoomPieceCodes()) {
            if (!IsRoom(static_cast<int>(code))) continue;
            SCOPED_TRACE(Content::RoomTemplateName(theme, code));
            GameObject* piece = Engine::Templates::Instantiate(Content::RoomTemplateName(theme, code));
            ASSERT_NE(piece, nullptr);
            Engine::Physics::SyncTransforms();
            for (const MarkerKind& kind : MarkerKinds()) {
                const std::vector<Engine::Transform*> points = kind.find(*piece);
                counts[kind.name] += static_cast<int>(points.size());
                // The smaller objects share the spots a room has; a room open on all sides has no wall
                // for a machine to stand against, and only a few keep a wall for a vending machine.
                const std::string name = kind.name;
                const bool shared = name == "item box" || name == "TV" || name == "barrel";
                if (name == "vending") {
                    EXPECT_EQ(points.size(), Content::Rooms::PlanOf(code).VendingWall() ? 1u : 0u) << "vending points";
                } else if (!shared) {
                    EXPECT_EQ(points.empty(), code == Code::Cross && name == "machine") << name << " points";
                }
                for (Engine::Transform* point : points) {
                    const Vector3 p = point->position();
                    SCOPED_TRACE(std::string(kind.name) + " point at " + std::to_string(p.x) + ", " +
                                 std::to_string(p.z));
                    // On the room's own floor, and clear of every prop by the size of what may stand there.
                    Engine::RaycastHit floor;
                    ASSERT_TRUE(
                        Engine::Physics::Raycast(p + Vector3{0, 0.5f, 0}, Vector3::Down(), 1, STRUCTURE, floor));
                    EXPECT_NEAR(floor.point.y, 0.0f, 0.01f);
                    EXPECT_EQ(&floor.collider->transform(), piece->transform().Find("Structure"))
                        << "stands on another piece's floor";
                    EXPECT_TRUE(Engine::Physics::OverlapSphere(p + Vector3{0, 0.6f, 0}, 0.45f).empty())
                        << "a prop stands on the point";
                    const char* spawned = SpawnedAt(kind.name);
                    if (!spawned) continue;
                    GameObject* object = Engine::Templates::Instantiate(spawned, p, point->rotation());
                    Engine::Physics::SyncTransforms();
                    EXPECT_FALSE(Collides(*object)) << "the " << spawned << " spawned there runs into a prop or wall";
                    Engine::Destroy(object);
                    Step();
                }
            }
            Engine::Destroy(piece);
            Step();
        }
        for (const MarkerKind& kind : MarkerKinds()) {
            EXPECT_GE(counts[kind.name], std::string(kind.name) == "vending" ? 3 : 8)
                << Name(theme) << " " << kind.name;
        }
    }
}

// The volumes in which a character reaches an object spawned on the piece's points, one list per point:
// the object's own triggers (its "Interactable" root's), as world boxes.
std::vector<std::pair<std::string, std::vector<Engine::Bounds>>> ReachVolumes(const GameObject& piece) {
    std::vector<std::pair<std::string, std::vector<Engine::Bounds>>> volumes;
    for (const MarkerKind& kind : MarkerKinds()) {
        const char* spawned = std::string(kind.name) == "disc" ? Content::DISC_TEMPLATE : SpawnedAt(kind.name);
        if (!spawned) continue;
        for (Engine::Transform* point : kind.find(piece)) {
            GameObject* object = Engine::Templates::Instantiate(spawned, point->position(), point->rotation());
            std::vector<Engine::Bounds> boxes;
            if (object->CompareTag("Interactable")) {
                for (Engine::BoxCollider* box : object->GetComponents<Engine::BoxCollider>()) {
                    if (!box->isTrigger()) continue;
                    const Engine::Transform& t = object->transform();
                    const Vector3 half = box->size() * 0.5f;
                    Engine::Bounds world(t.TransformPoint(box->center()), Vector3::Zero());
                    for (float x : {-1.0f, 1.0f}) {
                        for (float z : {-1.0f, 1.0f}) {
                            world.Encapsulate(
                                t.TransformPoint(box->center() + Vector3{x * half.x, half.y, z * half.z}));
                            world.Encapsulate(
                                t.TransformPoint(box->center() + Vector3{x * half.x, -half.y, z * half.z}));
                        }
                    }
                    boxes.push_back(world);
                }
            }
            const Vector3 p = point->position();
            volumes.emplace_back(std::string(kind.name) + " at " + std::to_string(p.x) + ", " + std::to_string(p.z),
                                 boxes);
            Engine::Destroy(object);
        }
    }
    return volumes;
}

bool Overlap(const Engine::Bounds& a, const Engine::Bounds& b) {
    constexpr float TOUCH = 0.01f;  // boxes that only touch do not share a character
    return a.min().x < b.max().x - TOUCH && b.min().x < a.max().x - TOUCH && a.min().z < b.max().z - TOUCH &&
           b.min().z < a.max().z - TOUCH;
}

// A character standing where it reaches one object must not also stand in another's volume: the
// object it entered last would take the interaction (a disc in front of a machine did).
TEST_F(RoomsTest, NoTwoObjectsOnARoomsPointsShareTheirReach) {
    Content::RegisterFloorObjectTemplates();
    for (Rooms theme : Engine::EnumValues<Rooms>()) {
        for (Code code : Content::RoomPieceCodes()) {
            if (!IsRoom(static_cast<int>(code))) continue;
            SCOPED_TRACE(Content::RoomTemplateName(theme, code));
            GameObject* piece = Engine::Templates::Instantiate(Content::RoomTemplateName(theme, code));
            ASSERT_NE(piece, nullptr);
            const auto volumes = ReachVolumes(*piece);
            for (size_t i = 0; i < volumes.size(); ++i) {
                for (size_t j = i + 1; j < volumes.size(); ++j) {
                    for (const Engine::Bounds& a : volumes[i].second) {
                        for (const Engine::Bounds& b : volumes[j].second) {
                            EXPECT_FALSE(Overlap(a, b)) << volumes[i].first << " reaches into " << volumes[j].first;
                        }
                    }
                }
            }
            Engine::Destroy(piece);
            Step();
        }
    }
}

// The themes whose rooms have moving props (a turning globe, fish round their column, a vase on a
// turntable, a toy carousel whose horses rise and fall) show them moving by the simulation tick, and
// nothing moves where it stands still.
TEST_F(RoomsTest, MovingPropsTurnAndBobOnTheirOwn) {
    const std::set<Rooms> moving = {Rooms::Library, Rooms::Aqua, Rooms::Museum, Rooms::Circus};
    for (Rooms theme : Engine::EnumValues<Rooms>()) {
        SCOPED_TRACE(Name(theme));
        int turning = 0, bobbing = 0;
        for (Code code : Content::RoomPieceCodes()) {
            GameObject* piece = Engine::Templates::Instantiate(Content::RoomTemplateName(theme, code));
            std::vector<std::pair<Engine::Transform*, Engine::Quaternion>> turns;
            std::vector<std::pair<Engine::Transform*, Vector3>> bobs;
            for (Props::Carousel* part : piece->GetComponentsInChildren<Props::Carousel>())
                turns.emplace_back(&part->transform(), part->transform().localRotation());
            for (Props::CarouselHorse* part : piece->GetComponentsInChildren<Props::CarouselHorse>())
                bobs.emplace_back(&part->transform(), part->transform().localPosition());
            const Engine::Quaternion still = piece->transform().rotation();
            Step(20);
            for (const auto& [t, before] : turns) {
                EXPECT_GT(Engine::Quaternion::Angle(before, t->localRotation()), 1.0f) << "a part that does not turn";
                EXPECT_NE(t->gameObject().GetComponent<Engine::MeshRenderer>(), nullptr) << "a turning part unseen";
            }
            for (const auto& [t, before] : bobs) EXPECT_GT(std::fabs(t->localPosition().y - before.y), 0.005f);
            EXPECT_LT(Engine::Quaternion::Angle(still, piece->transform().rotation()), 0.01f) << "the piece turned";
            turning += static_cast<int>(turns.size());
            bobbing += static_cast<int>(bobs.size());
            Clear();
        }
        EXPECT_EQ(turning > 0, moving.count(theme) > 0);
        EXPECT_EQ(bobbing > 0, theme == Rooms::Circus);
    }
}

// The pools' water and the fridge's ice are volumes the walkers' speed reads by tag; walked through,
// never stood on.
TEST_F(RoomsTest, WaterAndIceAreVolumesAcrossTheRoomsMiddle) {
    struct Case {
        Rooms theme;
        Code code;
        const char* tag;  // null: no such volume
    };
    const Case cases[] = {
        {Rooms::Pools, Code::Cross, "Water"},   {Rooms::Pools, Code::EndUp, "Water"},
        {Rooms::Fridge, Code::TDown, "Ice"},    {Rooms::Fridge, Code::Cross, nullptr},
        {Rooms::Library, Code::Cross, nullptr},
    };
    for (const Case& c : cases) {
        const std::string name = Content::RoomTemplateName(c.theme, c.code);
        SCOPED_TRACE(name);
        Engine::Templates::Instantiate(name);
        Engine::Physics::SyncTransforms();
        std::vector<std::string> tags;
        for (Engine::Collider* volume :
             Engine::Physics::OverlapSphere({0, 0.3f, 0}, 0.1f, Engine::Physics::ALL_LAYERS, true)) {
            if (volume->isTrigger()) tags.push_back(volume->gameObject().tag());
        }
        EXPECT_EQ(tags, c.tag ? std::vector<std::string>{c.tag} : std::vector<std::string>{});
        Clear();
    }
}

TEST_F(RoomsTest, GrownFloorsHaveNoPassageIntoNothingAndNoMissingWall) {
    for (Rooms theme : Engine::EnumValues<Rooms>()) {
        for (std::uint64_t seed : Seeds(60)) {
            SCOPED_TRACE(Name(theme) + " seed " + std::to_string(seed));
            Generator* generator = MakeGenerator(theme);
            generator->RandomSource() = Engine::Random(seed);
            generator->Generate(Generator::MAX_DEPTH);
            Engine::Physics::SyncTransforms();
            const std::vector<int> map = generator->State->GetMap();
            const auto pieces = PiecesByCell(*generator);
            for (int row = 0; row < SIZE; ++row) {
                for (int column = 0; column < SIZE; ++column) {
                    const int code = At(map, row, column);
                    const bool built = pieces.count({row, column}) > 0;
                    const bool wanted =
                        code != static_cast<int>(Code::Empty) && code != static_cast<int>(Code::Entrance);
                    EXPECT_EQ(built, wanted) << "cell " << row << "," << column << " code " << code;
                    if (code != static_cast<int>(Code::Path) && code != static_cast<int>(Code::NoPath)) continue;
                    // A passage or closed side lies between two room cells, one step either way along one axis.
                    const bool across = (row - CENTRE) % 2 != 0;
                    const int dr = across ? 1 : 0, dc = across ? 0 : 1;
                    for (int side : {-1, 1}) {
                        const int fromRow = row - side * dr, fromColumn = column - side * dc;
                        const int toRow = row + side * dr, toColumn = column + side * dc;
                        const int from = At(map, fromRow, fromColumn), to = At(map, toRow, toColumn);
                        if (!IsRoom(from) && from != static_cast<int>(Code::Entrance)) continue;
                        SCOPED_TRACE("from " + std::to_string(fromRow) + "," + std::to_string(fromColumn) + " to " +
                                     std::to_string(toRow) + "," + std::to_string(toColumn));
                        const Vector3 start = CellPosition(fromRow, fromColumn) + Vector3{0, EYE, 0};
                        const Vector3 toward = CellPosition(toRow, toColumn) - CellPosition(fromRow, fromColumn);
                        Engine::RaycastHit hit;
                        const bool blocked = Engine::Physics::Raycast(start, toward, 2 * STEP, STRUCTURE, hit);
                        if (code == static_cast<int>(Code::NoPath)) {
                            EXPECT_TRUE(blocked && hit.distance < STEP) << "a closed side with no wall";
                        } else if (to == static_cast<int>(Code::Pointer)) {
                            EXPECT_TRUE(blocked && hit.distance < STEP + 0.5f) << "a passage into an open pointer";
                        } else {
                            EXPECT_TRUE(IsRoom(to) || to == static_cast<int>(Code::Entrance))
                                << "a passage into a cell of code " << to;
                            EXPECT_FALSE(blocked) << "a passage blocked " << hit.distance << " m on";
                        }
                    }
                }
            }
            Clear();
        }
    }
}

// Every floor of every theme, with the elevator on its entrance and an object on every point the
// floor spawns one on, as the ride builds its navigation (from the pieces, the objects carved out):
// from the player's start in the elevator, walkers reach every walk, spawn and disc point, and come
// up to every spawned object, as near as their radius lets them.
TEST_F(RoomsTest, TheNavigationOfEveryFloorReachesEveryPointFromThePlayersStart) {
    for (Rooms theme : Engine::EnumValues<Rooms>()) {
        for (std::uint64_t seed : Seeds(24)) {
            SCOPED_TRACE(Name(theme) + " seed " + std::to_string(seed));
            Generator* generator = MakeGenerator(theme);
            generator->RandomSource() = Engine::Random(seed);
            generator->Generate(Generator::MAX_DEPTH);
            Engine::NavMeshSurface* surface = ElevatorAndNavigation();
            std::vector<std::pair<const MarkerKind*, Engine::Transform*>> points;
            std::map<Engine::Transform*, GameObject*> objects;
            for (const auto& room : generator->Rooms()) {
                for (const MarkerKind& kind : MarkerKinds()) {
                    for (Engine::Transform* point : kind.find(*room)) {
                        points.emplace_back(&kind, point);
                        for (const SpawnedKind& spawned : SPAWNED) {
                            if (std::string(kind.name) != spawned.marker) continue;
                            objects[point] =
                                Engine::Templates::Instantiate(spawned.object, point->position(), point->rotation());
                        }
                    }
                }
            }
            ASSERT_TRUE(surface->BuildNavMesh().IsOk());
            ASSERT_TRUE(surface->lastBuild().fromPieces);
            const float radius = surface->settings.agentRadius;
            for (const auto& [kind, point] : points) {
                SCOPED_TRACE(std::string(kind->name) + " point at " + std::to_string(point->position().x) + ", " +
                             std::to_string(point->position().z));
                // Walkers stand on a point, or in front of the object spawned there, a radius off it.
                const auto object = objects.find(point);
                const Vector3 target =
                    object == objects.end() ? point->position() : Testing::FrontOf(*object->second, radius);
                Engine::NavMeshPath path;
                ASSERT_TRUE(Engine::NavMesh::CalculatePath(Content::ELEVATOR_START, target, path))
                    << "cannot be reached";
                const Vector3 end = path.corners.back();
                EXPECT_LT(std::hypot(end.x - target.x, end.z - target.z), kind->reach)
                    << "too far from the walkable floor";
            }
            Clear();
        }
    }
}

// The rooms' navigation built ahead of a floor, from copies that never stand in the scene placed
// where its generator plans the rooms, is the navigation the floor builds from its own rooms: the
// floor comes out the same, its build only assembling it (and building the elevator's piece, which is
// no room). A kind built ahead elsewhere than it comes changes no floor either.
// Every byte of a drawn piece's meshes and what it stands on, for comparing two drawings.
std::string PieceBytes(const Content::Rooms::Blueprint& piece) {
    std::string bytes;
    auto add = [&bytes](const auto& values) {
        bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(values[0]));
        bytes += '|';
    };
    auto mesh = [&](const std::shared_ptr<Engine::Mesh>& drawn) {
        if (!drawn) return bytes.append("none|"), void();
        add(drawn->vertices());
        add(drawn->normals());
        add(drawn->colors());
        add(drawn->triangles());
    };
    mesh(piece.solid);
    mesh(piece.glow);
    mesh(piece.glass);
    for (const auto& moving : piece.moving) mesh(moving.mesh);
    add(piece.structure);
    add(piece.obstacles);
    add(piece.navigation);
    bytes += std::to_string(piece.markers.size()) + (piece.room ? "room" : "") + (piece.alongEdge ? "edge" : "");
    return bytes;
}

// A floor whose theme nobody prepared draws its pieces a bounded amount a frame: what a theme drawn so,
// a piece across several calls, ends with is what drawing it at once makes.
TEST_F(RoomsTest, PiecesDrawnAFewVerticesAtATimeAreThePiecesDrawnAtOnce) {
    const int all = static_cast<int>(Content::RoomPieceCodes().size());
    for (Rooms theme : Engine::EnumValues<Rooms>()) {
        SCOPED_TRACE(Name(theme));
        const Content::Rooms::Theme& look = Content::Rooms::ThemeOf(theme);
        Content::ForgetRoomPieces();
        ASSERT_EQ(Content::PrepareRoomPieces(theme, Content::EVERY_PIECE), 0);
        std::map<Code, std::string> atOnce;
        for (Code code : Content::RoomPieceCodes()) atOnce[code] = PieceBytes(Content::Rooms::BlueprintOf(look, code));

        Content::ForgetRoomPieces();
        EXPECT_EQ(Content::PrepareRoomPieces(theme, 0), all) << "a budget of nothing draws nothing";
        int calls = 0, left = all;
        while (left > 0 && calls < 10000) {
            left = Content::PrepareRoomPieces(theme, 2500);
            ++calls;
            EXPECT_FALSE(calls == 1 && left < all - 1) << "the first call drew more than its budget allows";
        }
        EXPECT_EQ(left, 0);
        EXPECT_GT(calls, all) << "a room holds more than one call's budget";
        for (Code code : Content::RoomPieceCodes()) {
            EXPECT_EQ(PieceBytes(Content::Rooms::BlueprintOf(look, code)), atOnce[code])
                << "piece " << Engine::ToString(code);
        }
        // A piece begun and then needed at once (rooms built from another peer's map) is finished then.
        Content::ForgetRoomPieces();
        const Code first = Content::RoomPieceCodes().front();
        EXPECT_EQ(Content::PrepareRoomPieces(theme, 100), all);
        EXPECT_FALSE(Content::Rooms::IsDrawn(theme, first));
        EXPECT_EQ(PieceBytes(Content::Rooms::BlueprintOf(look, first)), atOnce[first]);
        EXPECT_EQ(Content::PrepareRoomPieces(theme, 0), all - 1);
    }
}

TEST_F(RoomsTest, RoomsNavigationBuiltAheadMakesTheFloorsBuiltWithout) {
    for (Rooms theme : Engine::EnumValues<Rooms>()) {
        for (std::uint64_t seed : Seeds(6)) {
            SCOPED_TRACE(Name(theme) + " seed " + std::to_string(seed));
            Generator* generator = MakeGenerator(theme);
            generator->RandomSource() = Engine::Random(seed);
            const std::vector<Generator::PlannedRoom> planned =
                generator->PlanRooms(Generator::MAX_DEPTH, generator->RandomSource());
            generator->Generate(Generator::MAX_DEPTH);
            ASSERT_EQ(planned.size(), generator->Rooms().size());
            for (size_t i = 0; i < planned.size(); ++i) {
                EXPECT_EQ(planned[i].templateName, generator->Rooms()[i]->name());
                EXPECT_EQ(planned[i].position, generator->Rooms()[i]->transform().position());
            }
            Engine::NavMeshSurface* surface = ElevatorAndNavigation();
            Engine::NavMeshSurface::ClearPieceCache();
            ASSERT_TRUE(surface->BuildNavMesh().IsOk());
            const std::uint64_t onTheFloor = surface->MeshDigest();
            const int kinds = surface->lastBuild().kindsBuilt;
            ASSERT_NE(onTheFloor, 0u);

            Engine::NavMeshSurface::ClearPieceCache();
            EXPECT_EQ(Content::PrepareRoomNavigation(planned, *surface, 2), kinds - 1 - 2)
                << "two kinds of room built, the rest left";
            EXPECT_EQ(Content::PrepareRoomNavigation(planned, *surface, 1 << 10), 0);
            ASSERT_TRUE(surface->BuildNavMesh().IsOk());
            EXPECT_EQ(surface->MeshDigest(), onTheFloor);
            EXPECT_EQ(surface->lastBuild().kindsBuilt, 1) << "only the elevator's piece is left to the floor";

            // Every room where none stands: on the elevator's cell.
            std::vector<Generator::PlannedRoom> elsewhere = planned;
            for (Generator::PlannedRoom& room : elsewhere) room.position = Vector3::Zero();
            Engine::NavMeshSurface::ClearPieceCache();
            EXPECT_EQ(Content::PrepareRoomNavigation(elsewhere, *surface, 1 << 10), 0);
            ASSERT_TRUE(surface->BuildNavMesh().IsOk());
            EXPECT_EQ(surface->MeshDigest(), onTheFloor) << "built ahead elsewhere";
            Clear();
        }
    }
}

// A pointer where nothing fitted, in a floor another peer sends: the floor of two layers with its
// top dead end left open.
TEST_F(RoomsTest, APointerLeftOpenIsSealedOffFromTheRoomThatOpensOntoIt) {
    std::vector<int> map(static_cast<size_t>(SIZE * SIZE), 0);
    const std::tuple<int, int, Code> cells[] = {
        {6, 10, Code::Pointer}, {7, 8, Code::NoPath},    {7, 10, Code::Path},   {7, 12, Code::NoPath},
        {8, 7, Code::NoPath},   {8, 8, Code::EndLeft},   {8, 9, Code::Path},    {8, 10, Code::Cross},
        {8, 11, Code::Path},    {8, 12, Code::EndRight}, {8, 13, Code::NoPath}, {9, 8, Code::NoPath},
        {9, 10, Code::Path},    {9, 12, Code::NoPath},   {10, 9, Code::NoPath}, {10, 10, Code::Entrance},
        {10, 11, Code::NoPath}, {11, 10, Code::NoPath},
    };
    for (const auto& [row, column, code] : cells)
        map[static_cast<size_t>(row * SIZE + column)] = static_cast<int>(code);
    for (Rooms theme : Engine::EnumValues<Rooms>()) {
        SCOPED_TRACE(Name(theme));
        Generator* generator = MakeGenerator(theme);
        generator->State->ResetMap();
        generator->State->SetMap(map);
        generator->Construct();
        Engine::NavMeshSurface* surface = ElevatorAndNavigation();
        Engine::Physics::SyncTransforms();
        const Vector3 room = CellPosition(8, 10), pointer = CellPosition(6, 10);
        Engine::RaycastHit hit;
        ASSERT_TRUE(Engine::Physics::Raycast(room + Vector3{0, EYE, 0}, pointer - room, 2 * STEP, STRUCTURE, hit));
        EXPECT_LT(hit.distance, STEP + 0.5f) << "the doorway opens onto nothing";
        ASSERT_TRUE(surface->BuildNavMesh().IsOk());
        EXPECT_TRUE(surface->lastBuild().fromPieces);
        Engine::NavMeshPath path;
        EXPECT_TRUE(Engine::NavMesh::CalculatePath(Content::ELEVATOR_START, CellPosition(8, 8), path))
            << "the dead end";
        EXPECT_FALSE(Engine::NavMesh::CalculatePath(Content::ELEVATOR_START, pointer, path))
            << "walkers get into the cap";
        Clear();
    }
}

TEST_F(RoomsTest, EveryThemeLightsItsFloorInItsOwnColours) {
    auto* gameState = GameObject::Create("GameState")->AddComponent<Core::GameState>();
    GameObject* lights = GameObject::Create("Lights", nullptr, false);
    auto* controller = lights->AddComponent<Level::LightController>();
    controller->LevelLight = GameObject::Create("Level Light")->AddComponent<Engine::Light>();
    Content::SetUpRoomLights(*controller);
    lights->SetActive(true);
    const std::vector<Content::RoomLight>& table = Content::RoomLights();
    ASSERT_EQ(table.size(), Engine::EnumNames<Rooms>::COUNT);
    std::set<std::uint32_t> colours;
    for (size_t i = 0; i < table.size(); ++i) {
        const Rooms theme = Engine::EnumNames<Rooms>::Values()[i];
        SCOPED_TRACE(Name(theme));
        EXPECT_EQ(table[i].room, theme);
        gameState->Room = theme;
        controller->SetLight();
        EXPECT_EQ(controller->LevelLight->color.ToRgba32(), table[i].light.ToRgba32());
        EXPECT_EQ(Engine::RenderSettings::ambientEquatorColor().ToRgba32(), table[i].equator.ToRgba32());
        colours.insert(table[i].light.ToRgba32());
    }
    EXPECT_EQ(colours.size(), table.size()) << "two themes share a light";
}

}  // namespace
