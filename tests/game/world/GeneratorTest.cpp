// The floor layout: the stamp table, the floors it grows (fixed ones and many random ones), the rooms
// built from a map, maps refused from outside, clean-up and the trace.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/SpGeneratorState.h"
#include "tests/game/world/WorldTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

using Engine::GameObject;
using Engine::LogLevel;
using Engine::Vector3;
using Level::Generator;
using R = Generator::R;

namespace {

// The maps used here hold 441 cells, 21 rows of 21, stored row after row. The entrance at (10, 10)
// is therefore index 10 * 21 + 10 = 220, the middle of the map.
constexpr int SIZE = Generator::MAP_SIZE;

// The order is fixed: a Side is used as the index into STEP_OF, so reordering one without the
// other would swap directions without any compile error.
enum Side { Up, Left, Right, Down };

// Which sides each room opens, as the game's design gives them (not read from the stamps).
const std::map<R, std::set<Side>> OPENS = {
    {R::Entrance, {Up}},
    {R::Cross, {Up, Left, Right, Down}},
    {R::TDown, {Left, Right, Down}},
    {R::HallH, {Left, Right}},
    {R::TDownRight, {Right, Down}},
    {R::TDownLeft, {Left, Down}},
    {R::TUpRight, {Up, Right}},
    {R::TUpLeft, {Up, Left}},
    {R::EndUp, {Down}},
    {R::EndRight, {Left}},
    {R::EndDown, {Up}},
    {R::EndLeft, {Right}},
};

// Rooms sit on even rows and columns. One step from a room is the cell of its passage or wall, and
// two steps is the next room's cell.
struct Offset {
    int row, column;
};
constexpr Offset STEP_OF[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};  // by Side

// Works by the numeric order of the codes, so Entrance must stay the lowest room code and EndLeft
// the highest. It does not promise an entry in OPENS: TRight and HallV, for example, have none.
bool IsRoom(int code) { return code >= static_cast<int>(R::Entrance) && code <= static_cast<int>(R::EndLeft); }
// There is no bounds check. A column of -1 would quietly read the last cell of the row before, so
// callers must stay inside the map.
int At(const std::vector<int>& map, int row, int column) { return map[static_cast<size_t>(row * SIZE + column)]; }
// Used both to register the templates and to list them in a generator, which keeps the two sets of
// names equal. R::Cross gives "RoomCross".
std::string TemplateFor(R code) { return "Room" + std::string(Engine::ToString(code)); }

// A networked state as it could arrive from another peer: whatever map it was sent.
class PeerState : public Level::IGeneratorState {
public:
    // Public so that a test can plant a map directly, as if it had arrived over the network.
    std::vector<int> map;
    std::vector<int> GetMap() override { return map; }
    // Stores what it is given without a check, unlike the single-player state, which refuses bad
    // maps. That is what lets a bad map reach Construct.
    void SetMap(const std::vector<int>& value) override { map = value; }
    void ClearMap() override { map.clear(); }
    // Zero is the Empty code, so this is a full-sized map with nothing on it, as opposed to the
    // map of no cells that ClearMap leaves.
    void ResetMap() override { map.assign(441, 0); }
    bool GetGenerationDone() override { return false; }
    void SetGenerationDone(bool) override {}
    bool GetPlacementDone() override { return false; }
    void SetPlacementDone(bool) override {}
};

// Gives each test registered room templates and a log recorder, and afterwards puts back the trace
// and the random base seed, which are static and would otherwise outlive the test.
class GeneratorTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterRooms();
    }
    void TearDown() override {
        // A trace output may hold a reference to a vector local to the test body, which is gone by
        // now. It is cut off before the engine's own tear-down, so that nothing more can be
        // written to it.
        Engine::Trace::DisableAll();
        Engine::Trace::SetOutput(nullptr);
        // Clears the base seed, so a test that fixes it does not decide the random numbers of the
        // tests after it.
        Engine::Random::SetBaseSeed(std::nullopt);
        EngineFixture::TearDown();
    }

    static void RegisterRooms() {
        // Covers every code and not just the rooms, because one test lists Path and HallV as
        // pieces too. The builder is empty: the tests look only at a piece's name and position.
        for (R code : Engine::EnumValues<R>()) Engine::Templates::Register(TemplateFor(code), [](GameObject&) {});
    }

    // A generator over a single-player state whose Types list every room code, the entrance too (its cell
    // must still get no piece).
    static Generator* MakeGenerator(const std::string& name = "Generator") {
        // Created inactive and switched on at the end, so the generator has its State, Types and
        // Templates before it becomes active.
        GameObject* go = GameObject::Create(name, nullptr, false);
        auto* state = go->AddComponent<Level::SpGeneratorState>();
        auto* generator = go->AddComponent<Generator>();
        generator->State = state;
        for (R code : Engine::EnumValues<R>()) {
            if (!IsRoom(static_cast<int>(code))) continue;
            // Types and Templates are parallel lists: entry i of one belongs to entry i of the
            // other, so they must grow together.
            generator->Types.push_back(code);
            generator->Templates.push_back(TemplateFor(code));
        }
        go->SetActive(true);
        return generator;
    }

    static std::vector<int> MapOf(Generator& generator) { return generator.State->GetMap(); }

    // (template, position) of every room built, in build order.
    static std::vector<std::pair<std::string, Vector3>> Pieces(const Generator& generator) {
        // The order matters, as callers compare whole lists. Positions follow from the cell, 2.5
        // units apart around the entrance: x = (10 - column) * 2.5 and z = (row - 10) * 2.5. Cell
        // (8, 12) gives x = -5, z = -5.
        std::vector<std::pair<std::string, Vector3>> pieces;
        for (const auto& room : generator.Rooms()) pieces.emplace_back(room->name(), room->transform().position());
        return pieces;
    }

    Testing::LogRecorder log;
};

// The map that Generate(2) always lays: the entrance, a Cross above it, three dead ends around that.
std::vector<int> GoldenDepthTwo() {
    std::vector<int> map(441, 0);
    // The entrance opens up, through the passage (9, 10) to the Cross at (8, 10). Its other
    // passages (7, 10), (8, 9) and (8, 11) lead to the three dead ends. A closed side has NoPath
    // beside it, such as (5, 10), (6, 9) and (6, 11) around EndUp.
    const std::tuple<int, int, R> cells[] = {
        {5, 10, R::NoPath},  {6, 9, R::NoPath},  {6, 10, R::EndUp},    {6, 11, R::NoPath},    {7, 8, R::NoPath},
        {7, 10, R::Path},    {7, 12, R::NoPath}, {8, 7, R::NoPath},    {8, 8, R::EndLeft},    {8, 9, R::Path},
        {8, 10, R::Cross},   {8, 11, R::Path},   {8, 12, R::EndRight}, {8, 13, R::NoPath},    {9, 8, R::NoPath},
        {9, 10, R::Path},    {9, 12, R::NoPath}, {10, 9, R::NoPath},   {10, 10, R::Entrance}, {10, 11, R::NoPath},
        {11, 10, R::NoPath},
    };
    for (const auto& [row, column, code] : cells) {
        map[static_cast<size_t>(row * SIZE + column)] = static_cast<int>(code);
    }
    return map;
}

// What Generate leaves when no layer fills the entrance's pointer.
std::vector<int> EntranceOnly() {
    // The entrance stamp is laid whatever the depth, and its Pointer stays at (8, 10), two cells
    // above the entrance, because no room replaces it.
    std::vector<int> map(441, 0);
    for (const auto& [row, column, code] :
         {std::tuple{8, 10, R::Pointer}, std::tuple{9, 10, R::Path}, std::tuple{10, 9, R::NoPath},
          std::tuple{10, 10, R::Entrance}, std::tuple{10, 11, R::NoPath}, std::tuple{11, 10, R::NoPath}}) {
        map[static_cast<size_t>(row * SIZE + column)] = static_cast<int>(code);
    }
    return map;
}

// Every room stamp follows one rule from the sides it opens; the entrance's ring stays Empty.
Generator::Stamp StampByRule(R key) {
    const bool entrance = key == R::Entrance;
    // The outer ring is Any for the rooms and 0 for the entrance. Any belongs to stamps alone: the
    // floor tests check that no finished map holds it.
    const int ring = entrance ? 0 : static_cast<int>(R::Any);
    Generator::Stamp stamp{};
    for (auto& row : stamp) row.fill(ring);
    // Clears the inner three by three cells. The code in the middle and the four sides are written
    // over it next, so only its corners stay 0.
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) stamp[static_cast<size_t>(r)][static_cast<size_t>(c)] = 0;
    }
    stamp[2][2] = static_cast<int>(key);
    for (Side side : {Up, Left, Right, Down}) {
        const Offset step = STEP_OF[side];
        const bool open = OPENS.at(key).count(side) > 0;
        // The cell next to the centre tells whether the side opens. TDown gets NoPath at [1][2]
        // and Path at [2][1], [2][3] and [3][2].
        stamp[static_cast<size_t>(2 + step.row)][static_cast<size_t>(2 + step.column)] =
            static_cast<int>(open ? R::Path : R::NoPath);
        // An open side also puts a Pointer on the ring, two cells from the centre, where the next
        // room is to go. TDown gets them at [2][0], [2][4] and [4][2]; its closed upper side keeps
        // Any at [0][2].
        if (open) {
            stamp[static_cast<size_t>(2 + 2 * step.row)][static_cast<size_t>(2 + 2 * step.column)] =
                static_cast<int>(R::Pointer);
        }
    }
    return stamp;
}

}  // namespace

// The position in the table is checked as well as the content, so a reordered table fails here
// even if its stamps are right.
TEST(GeneratorStamps, TableHoldsTheTwelveStampsInDrawOrderEachByTheRule) {
    const R order[] = {R::Entrance, R::Cross,   R::TDown,      R::HallH,     R::EndUp,    R::EndRight,
                       R::EndDown,  R::EndLeft, R::TDownRight, R::TDownLeft, R::TUpRight, R::TUpLeft};
    // Must stop the test on a mismatch, since the loop indexes the table by the length of this
    // list.
    ASSERT_EQ(Generator::Stamps.size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) {
        SCOPED_TRACE(std::string(Engine::ToString(order[i])));
        EXPECT_EQ(Generator::Stamps[i].first, order[i]);
        EXPECT_EQ(Generator::Stamps[i].second, StampByRule(order[i]));
    }
}

// At depth two there is no choice: the Cross takes the entrance's pointer and a dead end takes
// each of the Cross's three. The seeds can therefore change nothing in the map.
TEST_F(GeneratorTest, DepthTwoAlwaysLaysTheSameFloorWithOneDrawPerPointer) {
    for (std::uint64_t seed : {1ull, 77ull, 123456789ull}) {
        SCOPED_TRACE(seed);
        Generator* generator = MakeGenerator();
        generator->RandomSource() = Engine::Random(seed);
        generator->Generate(2);
        EXPECT_EQ(MapOf(*generator), GoldenDepthTwo());
        // Four pointers with one candidate each, and each still takes a number.
        Engine::Random reference(seed);
        for (int i = 0; i < 4; ++i) reference.Next(1);
        // Equal next numbers show that both streams have moved equally far. A generator that
        // skipped the draw for a lone candidate would lag behind and give other floors for the
        // same seed.
        EXPECT_EQ(generator->RandomSource().Next(), reference.Next());
        // Built row by row; the entrance's cell gets no piece although its code is listed.
        const std::vector<std::pair<std::string, Vector3>> expected = {{"RoomEndUp", {0, 0, -10}},
                                                                       {"RoomEndLeft", {5, 0, -5}},
                                                                       {"RoomCross", {0, 0, -5}},
                                                                       {"RoomEndRight", {-5, 0, -5}}};
        EXPECT_EQ(Pieces(*generator), expected);
        Engine::Destroy(&generator->gameObject());
    }
}

// Depth one, zero and a negative depth end alike: a map with the entrance stamp, no pieces and an
// unused random stream.
TEST_F(GeneratorTest, ShallowDepthsLeaveTheEntrancePointerUnfilledAndDrawNothing) {
    for (int depth : {1, 0, -3}) {
        SCOPED_TRACE(depth);
        Generator* generator = MakeGenerator();
        generator->RandomSource() = Engine::Random(9);
        generator->Generate(depth);
        EXPECT_EQ(MapOf(*generator), EntranceOnly());
        EXPECT_TRUE(generator->Rooms().empty());
        EXPECT_EQ(generator->RandomSource().Next(), Engine::Random(9).Next());
    }
}

// An excessive depth must give the same map as MAX_DEPTH and use up as many random numbers, so the
// clamp has to come before anything is drawn.
TEST_F(GeneratorTest, DepthAboveTheLimitIsClampedToIt) {
    Generator* reference = MakeGenerator("Reference");
    reference->RandomSource() = Engine::Random(31);
    reference->Generate(Generator::MAX_DEPTH);
    for (int depth : {Generator::MAX_DEPTH + 1, 12, INT_MAX}) {
        SCOPED_TRACE(depth);
        Generator* generator = MakeGenerator();
        generator->RandomSource() = Engine::Random(31);
        generator->Generate(depth);
        EXPECT_NE(log.Find(LogLevel::Warning, "depth " + std::to_string(depth)), "");
        EXPECT_EQ(MapOf(*generator), MapOf(*reference));
        // The reference's stream is copied before a number is taken. Drawing from it directly
        // would move it on, and the next depth in the loop would be compared with a later number.
        EXPECT_EQ(generator->RandomSource().Next(), Engine::Random(reference->RandomSource()).Next());
    }
}

// The shape every floor rests on, over many random floors of the deepest kind.
TEST_F(GeneratorTest, DeepestFloorsKeepTheirShapeOverManySeeds) {
    // One generator serves all the seeds, so the loop also relies on Generate replacing the floor
    // before it.
    Generator* generator = MakeGenerator();
    int roomsSeen = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        generator->RandomSource() = Engine::Random(seed);
        generator->Generate(Generator::MAX_DEPTH);
        const std::vector<int> map = MapOf(*generator);
        // Checked before any cell is read, because At does not check its index.
        ASSERT_EQ(map.size(), 441u);
        int entrances = 0;
        for (int row = 0; row < SIZE; ++row) {
            for (int column = 0; column < SIZE; ++column) {
                SCOPED_TRACE(testing::Message() << "cell (" << row << ", " << column << ")");
                const int code = At(map, row, column);
                const bool rowEven = row % 2 == 0, columnEven = column % 2 == 0;
                ASSERT_TRUE(code >= 0 && code <= static_cast<int>(R::EndLeft));
                ASSERT_NE(code, static_cast<int>(R::Any));
                // These codes have no stamp in the table, so they must not turn up. The check also
                // comes before OPENS.at below, which throws for a code it does not list.
                ASSERT_FALSE(code >= static_cast<int>(R::TRight) && code <= static_cast<int>(R::HallV));
                if (code == static_cast<int>(R::Entrance)) ++entrances;
                // Cells with both coordinates odd lie diagonally between rooms, where neither a
                // room nor a passage can be.
                if (!rowEven && !columnEven) {
                    ASSERT_EQ(code, static_cast<int>(R::Empty));
                }
                if (code == static_cast<int>(R::Pointer)) {
                    ASSERT_TRUE(rowEven && columnEven);
                }
                if (IsRoom(code)) {
                    ASSERT_TRUE(rowEven && columnEven);
                    ++roomsSeen;
                    for (Side side : {Up, Left, Right, Down}) {
                        const Offset step = STEP_OF[side];
                        const bool open = OPENS.at(static_cast<R>(code)).count(side) > 0;
                        // A room and its surroundings must agree: Path at each side it opens and
                        // NoPath at each side it closes. A later stamp that overwrote an earlier
                        // room's side would fail here.
                        ASSERT_EQ(At(map, row + step.row, column + step.column),
                                  static_cast<int>(open ? R::Path : R::NoPath))
                            << "side " << side;
                    }
                }
                if (code == static_cast<int>(R::Path) || code == static_cast<int>(R::NoPath)) {
                    // A passage or a wall lies between two rooms in a line, so exactly one of its
                    // coordinates is odd.
                    ASSERT_NE(rowEven, columnEven);
                }
                if (code == static_cast<int>(R::Path)) {
                    // Between the two even cells along its odd axis: a room, and a room or an unfilled pointer.
                    const int a = rowEven ? At(map, row, column - 1) : At(map, row - 1, column);
                    // In an even row the neighbours are left and right, otherwise above and below.
                    // The passage (9, 10) has an odd row and joins (8, 10) and (10, 10).
                    const int b = rowEven ? At(map, row, column + 1) : At(map, row + 1, column);
                    ASSERT_TRUE((IsRoom(a) && (IsRoom(b) || b == static_cast<int>(R::Pointer))) ||
                                (IsRoom(b) && a == static_cast<int>(R::Pointer)))
                        << a << " - " << b;
                }
            }
        }
        ASSERT_EQ(entrances, 1);
        ASSERT_EQ(At(map, 10, 10), static_cast<int>(R::Entrance));
        ASSERT_EQ(At(map, 8, 10), static_cast<int>(R::Cross)) << "the first room above the entrance";
    }
    // The checks on single cells would also pass on tiny floors. More than 4000 rooms over 400
    // seeds, entrances included, rules that out.
    EXPECT_GT(roomsSeen, 400 * 10) << "deep floors have many rooms";
}

TEST_F(GeneratorTest, SameEnvironmentSeedGivesTheSameFloor) {
    std::vector<int> maps[2];
    for (std::vector<int>& map : maps) {
        // Both rounds start from a reset engine, and the room templates are registered anew after
        // it.
        ResetEngine();
        RegisterRooms();
        // Set before the generator is made, because this test gives it no stream of its own: its
        // numbers must come from the base seed.
        Engine::Random::SetBaseSeed(20240611);
        Generator* generator = MakeGenerator();
        generator->Generate(Generator::MAX_DEPTH);
        map = MapOf(*generator);
    }
    EXPECT_EQ(maps[0], maps[1]);
}

TEST_F(GeneratorTest, ConstructBuildsWhatGenerateBuiltFromTheSharedMap) {
    Generator* host = MakeGenerator("Host");
    host->RandomSource() = Engine::Random(5);
    host->Generate(Generator::MAX_DEPTH);
    // Without this, two empty lists of pieces would count as equal below.
    ASSERT_FALSE(host->Rooms().empty());

    Generator* peer = MakeGenerator("Peer");
    // A copy of the stream as it stands before building, to show afterwards that Construct took no
    // number from it.
    const Engine::Random before = peer->RandomSource();
    peer->State->SetMap(MapOf(*host));
    peer->Construct();
    EXPECT_EQ(Pieces(*peer), Pieces(*host));
    EXPECT_EQ(peer->RandomSource().Next(), Engine::Random(before).Next()) << "building draws nothing";
}

TEST_F(GeneratorTest, PiecesComeFromTheFirstTemplateListedForTheirCode) {
    Generator* generator = MakeGenerator();
    // Passages get pieces too once listed; a code listed again later keeps its first template.
    generator->Types.insert(generator->Types.begin(), {R::Path, R::Cross});
    // Inserted at the front like the codes, so the two lists still line up. Cross now comes first
    // with the HallV template, whose name no other piece on this floor has, and the later pair
    // with RoomCross must be ignored.
    generator->Templates.insert(generator->Templates.begin(), {TemplateFor(R::Path), TemplateFor(R::HallV)});
    generator->Generate(2);
    // Eight pieces: four rooms and four passages. The passage at (7, 10) stands at z = (7 - 10) *
    // 2.5 = -7.5, halfway between EndUp at -10 and the Cross at -5.
    const std::vector<std::pair<std::string, Vector3>> expected = {
        {"RoomEndUp", {0, 0, -10}},    {"RoomPath", {0, 0, -7.5f}}, {"RoomEndLeft", {5, 0, -5}},
        {"RoomPath", {2.5f, 0, -5}},   {"RoomHallV", {0, 0, -5}},   {"RoomPath", {-2.5f, 0, -5}},
        {"RoomEndRight", {-5, 0, -5}}, {"RoomPath", {0, 0, -2.5f}}};
    EXPECT_EQ(Pieces(*generator), expected);
}

namespace {

// Maps that could come from another peer and are not floor maps.
std::vector<std::vector<int>> BadMaps() {
    std::vector<int> badCode = GoldenDepthTwo();
    // The highest valid code is EndLeft, 20, so 21 is the first one past the end. Index 200 is
    // cell (9, 11).
    badCode[200] = 21;
    std::vector<int> negative = GoldenDepthTwo();
    negative[0] = -1;
    // No cells, one too few, one too many, a code too high and a negative code: the size and both
    // ends of the code range are covered.
    return {{}, std::vector<int>(440, 0), std::vector<int>(442, 0), badCode, negative};
}

}  // namespace

TEST_F(GeneratorTest, SetMapRefusesWhatIsNotAFloorMapAndKeepsTheHeldOne) {
    ExpectLogError("the map is refused and the held one kept");
    Generator* generator = MakeGenerator();
    // Lays a known good map first, so that there is something to keep when the bad ones are
    // refused.
    generator->Generate(2);
    for (const std::vector<int>& bad : BadMaps()) {
        SCOPED_TRACE(bad.size());
        generator->State->SetMap(bad);
        EXPECT_NE(log.Find(LogLevel::Error, "refused"), "");
        EXPECT_EQ(MapOf(*generator), GoldenDepthTwo());
    }
}

TEST_F(GeneratorTest, ConstructFromABadMapBuildsNothing) {
    ExpectLogError("cannot build the floor");
    // Built by hand and not with MakeGenerator, whose single-player state would refuse the bad
    // maps before Construct saw them.
    GameObject* go = GameObject::Create("Peer", nullptr, false);
    auto* state = go->AddComponent<PeerState>();
    auto* generator = go->AddComponent<Generator>();
    generator->State = state;
    generator->Types = {R::Cross, R::EndUp, R::EndLeft, R::EndRight};
    for (R code : generator->Types) generator->Templates.push_back(TemplateFor(code));
    go->SetActive(true);
    // Counted once the generator is in place, so that any object Construct leaves behind shows up
    // as a difference.
    const size_t objects = Engine::World::Current().Objects().size();
    for (const std::vector<int>& bad : BadMaps()) {
        SCOPED_TRACE(bad.size());
        state->map = bad;
        generator->Construct();
        EXPECT_NE(log.Find(LogLevel::Error, "cannot build the floor"), "");
        EXPECT_TRUE(generator->Rooms().empty());
        // The map has to be judged before the first piece is made. A check made cell by cell while
        // building would leave half a floor behind.
        EXPECT_EQ(Engine::World::Current().Objects().size(), objects);
    }
    // A refusal must not spoil the generator: the same one builds the four rooms as soon as its
    // state holds a proper map.
    state->map = GoldenDepthTwo();
    generator->Construct();
    EXPECT_EQ(generator->Rooms().size(), 4u);
}

TEST_F(GeneratorTest, CleanupRemovesTheRoomsAndTheMapAndIsHarmlessTwice) {
    Generator* generator = MakeGenerator();
    generator->Generate(Generator::MAX_DEPTH);
    // Copies the references, since the generator's own list is replaced by the next floor. A Ref
    // tests false once its object is gone, which is what the loop below relies on.
    std::vector<Engine::Ref<GameObject>> first = generator->Rooms();
    generator->Generate(2);  // a new floor replaces the old one
    // A frame has to pass before the destroyed rooms are checked.
    Step();
    for (const auto& room : first) EXPECT_FALSE(room) << "rooms of the floor before are gone";
    std::vector<Engine::Ref<GameObject>> second = generator->Rooms();
    ASSERT_EQ(second.size(), 4u);

    generator->Cleanup();
    generator->Cleanup();
    EXPECT_TRUE(generator->Rooms().empty());
    // Cleanup leaves a map with no cells, not one full of zeros. Init, below, is what brings back
    // the 441 Empty cells.
    EXPECT_TRUE(MapOf(*generator).empty());
    Step();
    for (const auto& room : second) EXPECT_FALSE(room);

    generator->Init();
    EXPECT_EQ(MapOf(*generator), std::vector<int>(441, 0));
}

TEST_F(GeneratorTest, WorldTraceShowsTheStoredMapAndEveryPieceBuilt) {
    std::vector<std::string> lines;
    Generator::RegisterTrace();
    Engine::Trace::Enable("world");
    // The sink refers to the local vector, so TearDown has to remove it when the test ends.
    Engine::Trace::SetOutput([&lines](std::string_view line) { lines.emplace_back(line); });
    Generator* generator = MakeGenerator();
    generator->Generate(2);

    std::string cells;
    // Builds the map as the trace writes it: the 441 codes in one string, with commas between
    // them.
    for (int code : GoldenDepthTwo()) cells += (cells.empty() ? "" : ",") + std::to_string(code);
    // One line for the map and one for each of the four rooms. The entrance gets no piece and so
    // no line.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find(R"("event":"map","source":"generate","depth":2,"cells":")" + cells + R"("})"),
              std::string::npos)
        << lines[0];
    // The map line comes first and the rooms follow in build order, row by row, so EndUp in row 6
    // comes before the rooms of row 8.
    EXPECT_NE(lines[1].find(R"("event":"room","code":17,"name":"EndUp","row":6,"column":10,)"), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find(R"("code":20,"name":"EndLeft","row":8,"column":8,"x":5,"z":-5,)"), std::string::npos)
        << lines[2];
    EXPECT_NE(lines[3].find(R"("code":6,"name":"Cross","row":8,"column":10,"x":0,"z":-5,"template":"RoomCross")"),
              std::string::npos)
        << lines[3];

    lines.clear();
    generator->Construct();
    // Building again from the stored map writes the same five kinds of line. The map line now
    // names its source as construct and carries no depth.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find(R"("source":"construct","cells":")" + cells), std::string::npos) << lines[0];
}
