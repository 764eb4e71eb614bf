/*
 * Lays a floor map by stamping 5 x 5 patterns outward from the entrance, then turns its room codes
 * into template instances. Generate lays a new map, stores it in State and builds from it;
 * Construct checks and builds the map State already holds, so both end in BuildRooms. PlanRooms
 * runs the same LayMap and RoomsOf on a scratch map and a copied random source, which is why its
 * plan matches a later Generate. The built pieces are kept in _rooms until Cleanup destroys them.
 */
#include "game/world/Level/Generator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "game/world/Level/IGeneratorState.h"

namespace Level {
namespace {

// The same category name as Interactable::WORLD_TRACE, so the registration below covers those
// lines too.
constexpr const char* TRACE = "world";
constexpr int CENTRE = Generator::MAP_SIZE / 2;
constexpr size_t CELLS = static_cast<size_t>(Generator::MAP_SIZE) * Generator::MAP_SIZE;

using R = Generator::R;

constexpr int Code(R value) { return static_cast<int>(value); }
// Makes no range test of its own; cell (8, 10) gives 8 * 21 + 10 = 178. Callers test InGrid first
// or loop within MAP_SIZE.
constexpr size_t Index(int row, int column) { return static_cast<size_t>(row * Generator::MAP_SIZE + column); }
constexpr bool InGrid(int row, int column) {
    return row >= 0 && row < Generator::MAP_SIZE && column >= 0 && column < Generator::MAP_SIZE;
}

void TraceMap(const char* source, int depth, const std::vector<int>& map) {
    if (!Engine::Trace::Enabled(TRACE)) return;
    std::string cells;
    // Room for two digits and a comma per cell, enough since the highest code of R is 20.
    cells.reserve(map.size() * 3);
    for (size_t i = 0; i < map.size(); ++i) {
        if (i) cells += ',';
        cells += std::to_string(map[i]);
    }
    std::vector<Engine::TraceField> fields{Engine::Field("source", source)};
    // A negative depth means that none is known, as in Construct, and the field is left out.
    if (depth >= 0) fields.push_back(Engine::Field("depth", depth));
    fields.push_back(Engine::Field("cells", std::move(cells)));
    Engine::Trace::Emit(TRACE, "map", std::move(fields));
}

}  // namespace

void Generator::RegisterTrace() {
    Engine::Trace::Register(TRACE,
                            "floors: maps as stored, room pieces built, start jobs, spawns and despawns, "
                            "navigation builds, clean-ups; interactions, skill checks, yields, pickups, "
                            "presses and exit entries; altered characters' sightings, chase and follow targets, "
                            "attacks, falls, hiding, dashes, the ball's wind-up and leap, and flights");
}

IGeneratorState* Generator::LiveState(const char* operation) const {
    IGeneratorState* state = State.Get();
    if (!state || state->IsBeingDestroyed()) {
        Engine::Log::Error("Generator on '" + name() + "': " + operation +
                           " needs a State to hold the floor map; set one on the generator");
        return nullptr;
    }
    return state;
}

void Generator::Generate(int maxDepth) {
    IGeneratorState* state = LiveState("Generate");
    if (!state) return;
    // Layer n is centred at most 2n cells from the entrance and its stamps reach 2 further: layer
    // 4 reaches 10 + 8 + 2 = 20, the last index, while a fifth would reach 22.
    if (maxDepth > MAX_DEPTH) {
        Engine::Log::Warning("Generator on '" + name() + "': depth " + std::to_string(maxDepth) +
                             " would stamp outside the grid; using " + std::to_string(MAX_DEPTH));
        maxDepth = MAX_DEPTH;
    }
    Cleanup();
    state->ResetMap();
    std::vector<int> map = state->GetMap();
    // LayMap indexes the vector as a full 21 x 21 grid, so any other size has to stop here.
    if (map.size() != CELLS) {
        Engine::Log::Error("Generator on '" + name() + "': the State holds " + std::to_string(map.size()) +
                           " cells after ResetMap, not " + std::to_string(CELLS) + "; nothing generated");
        return;
    }
    LayMap(maxDepth, _random, map);
    state->SetMap(map);
    // Reads the map back from State, so the line shows what was stored and not the local copy.
    TraceMap("generate", maxDepth, state->GetMap());
    BuildRooms(map);
}

void Generator::LayMap(int maxDepth, Engine::Random& random, std::vector<int>& map) {
    std::vector<Cell> opened;
    // The entrance opens only upward, so the first layer has a single pointer, at (8, 10).
    PlaceStamp(CENTRE, CENTRE, R::Entrance, map, opened);
    for (int layer = 0; layer < maxDepth; ++layer) {
        // Pointers opened while this layer is stamped belong to the next one.
        const std::vector<Cell> pointers = std::exchange(opened, {});
        const bool first = layer == 0;
        const bool last = layer == maxDepth - 1;
        for (const auto& [row, column] : pointers) {
            std::vector<StampWithPointersCount> candidates = GetStamps(row, column, map);
            // With maxDepth 1 the only layer is both first and last; no stamp can open at least
            // three pointers and none, so just the entrance is laid.
            std::erase_if(candidates, [first, last](const StampWithPointersCount& candidate) {
                return (first && candidate.pointers < 3) || (last && candidate.pointers != 0);
            });
            if (candidates.empty()) continue;
            // A single candidate still costs a draw. Skipping it would shift the random sequence
            // and change every later choice for the same seed.
            const int k = random.Next(static_cast<int>(candidates.size()));
            PlaceStamp(row, column, candidates[static_cast<size_t>(k)].stamp, map, opened);
        }
    }
}

std::vector<Generator::PlannedRoom> Generator::PlanRooms(int maxDepth, Engine::Random random) const {
    std::vector<int> map(CELLS, Code(R::Empty));
    // Clamped as in Generate but without the warning; `random` is a copy, so the caller's source
    // does not advance.
    LayMap(std::min(maxDepth, MAX_DEPTH), random, map);
    return RoomsOf(map);
}

void Generator::Construct() {
    IGeneratorState* state = LiveState("Construct");
    if (!state) return;
    std::vector<int> map = state->GetMap();
    // The map may come from elsewhere, so it is checked before RoomsOf indexes it as a full grid.
    Engine::Status check = IGeneratorState::CheckMap(map);
    if (!check.IsOk()) {
        Engine::Log::Error("Generator on '" + name() + "': cannot build the floor: " + check.Error());
        return;
    }
    TraceMap("construct", -1, map);
    BuildRooms(map);
}

void Generator::Cleanup() {
    for (const Engine::Ref<Engine::GameObject>& room : _rooms) {
        // A piece may have been destroyed already by other means; its reference is then just
        // dropped.
        if (room.IsAlive()) Engine::Destroy(room.Get());
    }
    _rooms.clear();
    // Comes last, so the pieces are removed even when no State is set.
    if (IGeneratorState* state = LiveState("Cleanup")) state->ClearMap();
}

void Generator::Init() {
    if (IGeneratorState* state = LiveState("Init")) state->ResetMap();
}

const Generator::Stamp* Generator::FindStamp(R code) {
    for (const auto& [key, stamp] : Stamps) {
        if (key == code) return &stamp;
    }
    // Codes without a pattern, such as HallV or TUp, end here, and PlaceStamp then writes nothing.
    return nullptr;
}

// Lays each pattern over the window around the pointer and drops it at the first conflict. At (8,
// 10), above the entrance, Cross counts 3 new pointers and not 4, because its lower arm ends on
// the entrance cell; TDown counts 2, and HallH is refused because it closes the side the entrance
// opened.
std::vector<StampWithPointersCount> Generator::GetStamps(int y, int x, const std::vector<int>& map) {
    std::vector<StampWithPointersCount> candidates;
    for (const auto& [key, stamp] : Stamps) {
        int pointers = 0;
        bool refused = false;
        for (int dy = 0; dy < 5 && !refused; ++dy) {
            for (int dx = 0; dx < 5 && !refused; ++dx) {
                const int row = y - 2 + dy;
                const int column = x - 2 + dx;
                if (!InGrid(row, column)) continue;
                const int cell = map[Index(row, column)];
                const int value = stamp[static_cast<size_t>(dy)][static_cast<size_t>(dx)];
                // Open wherever a neighbour opened toward this cell, closed wherever one closed.
                if (cell == Code(R::Path) && value != Code(R::Path) && value != Code(R::Any)) refused = true;
                // Only a Path conflicts with a closed side; the other codes leave it closed.
                if (cell == Code(R::NoPath) && value == Code(R::Path)) refused = true;
                // A pointer over a cell that is already taken opens nothing new, so it is not
                // counted, just as PlaceStamp does not list it.
                if (cell == Code(R::Empty) && value == Code(R::Pointer)) ++pointers;
            }
        }
        if (!refused) candidates.push_back({key, pointers});
    }
    return candidates;
}

void Generator::PlaceStamp(int y, int x, R code, std::vector<int>& map, std::vector<Cell>& opened) {
    const Stamp* stamp = FindStamp(code);
    if (!stamp) return;
    for (int dy = 0; dy < 5; ++dy) {
        for (int dx = 0; dx < 5; ++dx) {
            const int row = y - 2 + dy;
            const int column = x - 2 + dx;
            // The depth clamp keeps every window inside; this keeps a stray centre from writing outside.
            if (!InGrid(row, column)) continue;
            int& cell = map[Index(row, column)];
            const int value = (*stamp)[static_cast<size_t>(dy)][static_cast<size_t>(dx)];
            // Paths and closed sides a neighbour wrote stay; a ring pointer on a taken cell is not listed.
            if (cell == Code(R::Empty)) {
                cell = value;
                // Listed row by row, so Cross opens up, left, right, down; the next layer draws in
                // this order. As only Empty cells are listed, no place is listed twice, even when
                // two rooms open toward it.
                if (value == Code(R::Pointer)) opened.emplace_back(row, column);
                // Any makes no demand on the cell, so it goes back to Empty and a later stamp can
                // still write there.
                if (value == Code(R::Any)) cell = Code(R::Empty);
            }
            // The centre normally held the pointer that led here.
            if (row == y && column == x) cell = value;
        }
    }
}

std::vector<Generator::PlannedRoom> Generator::RoomsOf(const std::vector<int>& map) const {
    std::vector<PlannedRoom> rooms;
    for (int row = 0; row < MAP_SIZE; ++row) {
        for (int column = 0; column < MAP_SIZE; ++column) {
            const int code = map[Index(row, column)];
            // The entrance gets no piece even if Types lists it.
            if (code == Code(R::Entrance)) continue;
            // Also skips the cells that hold no room, such as Path or a Pointer left over, unless
            // Types lists their code.
            auto listed = std::find_if(Types.begin(), Types.end(), [code](R type) { return Code(type) == code; });
            if (listed == Types.end()) continue;
            const size_t index = static_cast<size_t>(listed - Types.begin());
            // Types may be longer than Templates; a code past the end of Templates gets no room.
            if (index >= Templates.size()) continue;
            // Map left is world +x and map up is world -z; the entrance sits at the origin.
            const Engine::Vector3 position{STEP * static_cast<float>(CENTRE - column), 0.0f,
                                           STEP * static_cast<float>(row - CENTRE)};
            // Cell (8, 12) stands at x = 2.5 * (10 - 12) = -5 and z = 2.5 * (8 - 10) = -5.
            rooms.push_back({*listed, row, column, Templates[index], position});
        }
    }
    return rooms;
}

void Generator::BuildRooms(const std::vector<int>& map) {
    // Reported once for the whole floor; the codes that do have a template are still built.
    if (Templates.size() < Types.size()) {
        Engine::Log::Error("Generator on '" + name() + "': " + std::to_string(Types.size()) + " room codes but only " +
                           std::to_string(Templates.size()) + " templates; codes without one get no piece");
    }
    for (const PlannedRoom& planned : RoomsOf(map)) {
        // An unknown template name is logged by Instantiate.
        Engine::GameObject* room =
            Engine::Templates::Instantiate(planned.templateName, planned.position, Engine::Quaternion::Identity());
        // A piece that could not be made leaves its cell bare and the rest of the floor is built,
        // so Rooms() can be shorter than the plan.
        if (!room) continue;
        _rooms.emplace_back(room);
        if (Engine::Trace::Enabled(TRACE)) {
            Engine::Trace::Emit(
                TRACE, "room",
                {Engine::Field("code", Code(planned.code)), Engine::Field("name", Engine::ToString(planned.code)),
                 Engine::Field("row", planned.row), Engine::Field("column", planned.column),
                 Engine::Field("x", planned.position.x), Engine::Field("z", planned.position.z),
                 Engine::Field("template", planned.templateName)});
        }
    }
}

}  // namespace Level
