// Lays out a floor of one room theme on a 21 x 21 grid and builds its room pieces.
//
// The map. Every cell holds a code of R; cell (row, column) is element 21 row + column, the entrance is
// always and only at the centre (10, 10). Up on the map is row - 1, left is column - 1. Room cells lie
// at even offsets from the centre, the passages (Path) and closed sides (NoPath) between two of them,
// and cells at odd-odd offsets stay Empty.
//
// Growing it. The entrance is stamped at the centre; then each layer takes the pointers (open places
// next to a room) that the previous one opened and, at each in order, lists the 5 x 5 stamps that fit
// (a room must open wherever a neighbour opened toward it and stay closed wherever one closed toward
// it) and stamps one of them, drawn from the generator's own random source. The first layer keeps only
// stamps that open three or more new pointers, the last one only stamps that open none. A pointer where
// nothing fits keeps its Pointer code and gets no room.
//
// Reproducible. One draw (Next(n)) per pointer with candidates, in that order, nothing else: the same
// source state gives the same floor. The source is default-made, so HALVANE_SEED fixes it.
//
// Limits. MAX_DEPTH layers reach the edge of the grid; a deeper request is clamped to it (the stamping
// itself makes no bounds test). Rooms are built only for codes listed in Types, from the template paired
// with the code's first position there, never for the entrance cell. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace Engine {
class NavMeshSurface;
}  // namespace Engine

namespace Level {

class IGeneratorState;
struct StampWithPointersCount;

class Generator : public Engine::Component {
public:
    ENGINE_NAMED_NESTED_ENUM(R, Empty = 0, Any = 1, Pointer = 2, Path = 3, NoPath = 4, Entrance = 5, Cross = 6,
                             TDown = 7, TRight = 8, TUp = 9, TLeft = 10, HallV = 11, HallH = 12, TDownRight = 13,
                             TDownLeft = 14, TUpRight = 15, TUpLeft = 16, EndUp = 17, EndRight = 18, EndDown = 19,
                             EndLeft = 20);

    // Five rows of five codes, row 0 at the top (up), each row left to right.
    using Stamp = std::array<std::array<int, 5>, 5>;

    static constexpr int MAP_SIZE = 21;
    static constexpr float STEP = 2.5f;  // world units from one cell to the next
    static constexpr int MAX_DEPTH = 4;

    static constexpr Stamp EntranceStamp = {
        {{0, 0, 2, 0, 0}, {0, 0, 3, 0, 0}, {0, 4, 5, 4, 0}, {0, 0, 4, 0, 0}, {0, 0, 0, 0, 0}}};
    static constexpr Stamp CrossStamp = {
        {{1, 1, 2, 1, 1}, {1, 0, 3, 0, 1}, {2, 3, 6, 3, 2}, {1, 0, 3, 0, 1}, {1, 1, 2, 1, 1}}};
    static constexpr Stamp TDownStamp = {
        {{1, 1, 1, 1, 1}, {1, 0, 4, 0, 1}, {2, 3, 7, 3, 2}, {1, 0, 3, 0, 1}, {1, 1, 2, 1, 1}}};
    static constexpr Stamp HallHStamp = {
        {{1, 1, 1, 1, 1}, {1, 0, 4, 0, 1}, {2, 3, 12, 3, 2}, {1, 0, 4, 0, 1}, {1, 1, 1, 1, 1}}};
    static constexpr Stamp EndUpStamp = {
        {{1, 1, 1, 1, 1}, {1, 0, 4, 0, 1}, {1, 4, 17, 4, 1}, {1, 0, 3, 0, 1}, {1, 1, 2, 1, 1}}};
    static constexpr Stamp EndRightStamp = {
        {{1, 1, 1, 1, 1}, {1, 0, 4, 0, 1}, {2, 3, 18, 4, 1}, {1, 0, 4, 0, 1}, {1, 1, 1, 1, 1}}};
    static constexpr Stamp EndDownStamp = {
        {{1, 1, 2, 1, 1}, {1, 0, 3, 0, 1}, {1, 4, 19, 4, 1}, {1, 0, 4, 0, 1}, {1, 1, 1, 1, 1}}};
    static constexpr Stamp EndLeftStamp = {
        {{1, 1, 1, 1, 1}, {1, 0, 4, 0, 1}, {1, 4, 20, 3, 2}, {1, 0, 4, 0, 1}, {1, 1, 1, 1, 1}}};
    static constexpr Stamp TurnDownRightStamp = {
        {{1, 1, 1, 1, 1}, {1, 0, 4, 0, 1}, {1, 4, 13, 3, 2}, {1, 0, 3, 0, 1}, {1, 1, 2, 1, 1}}};
    static constexpr Stamp TurnDownLeftStamp = {
        {{1, 1, 1, 1, 1}, {1, 0, 4, 0, 1}, {2, 3, 14, 4, 1}, {1, 0, 3, 0, 1}, {1, 1, 2, 1, 1}}};
    static constexpr Stamp TurnUpRightStamp = {
        {{1, 1, 2, 1, 1}, {1, 0, 3, 0, 1}, {1, 4, 15, 3, 2}, {1, 0, 4, 0, 1}, {1, 1, 1, 1, 1}}};
    static constexpr Stamp TurnUpLeftStamp = {
        {{1, 1, 2, 1, 1}, {1, 0, 3, 0, 1}, {2, 3, 16, 4, 1}, {1, 0, 4, 0, 1}, {1, 1, 1, 1, 1}}};

    // Code to pattern, in the order candidates are listed (and so drawn).
    static constexpr std::array<std::pair<R, Stamp>, 12> Stamps = {{
        {R::Entrance, EntranceStamp},
        {R::Cross, CrossStamp},
        {R::TDown, TDownStamp},
        {R::HallH, HallHStamp},
        {R::EndUp, EndUpStamp},
        {R::EndRight, EndRightStamp},
        {R::EndDown, EndDownStamp},
        {R::EndLeft, EndLeftStamp},
        {R::TDownRight, TurnDownRightStamp},
        {R::TDownLeft, TurnDownLeftStamp},
        {R::TUpRight, TurnUpRightStamp},
        {R::TUpLeft, TurnUpLeftStamp},
    }};

    // Authored: where the floor map lives.
    Engine::Ref<IGeneratorState> State;
    // Authored, side by side: the room template to build for each listed code (the first position of a
    // code decides). Which codes get a piece at all is this list's choice.
    std::vector<R> Types;
    std::vector<std::string> Templates;
    // Authored: goes on making the things its templates share that are not made yet (the pieces'
    // meshes), so that building rooms only copies them, doing up to `budget` units of work (a unit
    // costs about as long as laying one vertex of a mesh; 0 makes nothing); returns how many pieces are
    // still left. Unset: nothing to prepare.
    std::function<int(int budget)> PreparePieces;

    // The "world" trace category: one line per floor map stored, `{"event":"map","source":"generate",
    // "depth":2,"cells":"0,0,..."}` (the 441 codes row by row, as the state holds them), and one per room
    // piece built, `{"event":"room","code":6,"name":"Cross","row":8,"column":10,"x":0,"z":-5,
    // "template":"..."}`. Call once at start-up, before trace categories are switched on.
    static void RegisterTrace();

    // Cleans up, lays a new map of `maxDepth` layers (at most MAX_DEPTH; deeper asks are clamped with a
    // warning), stores it in State and builds its rooms.
    void Generate(int maxDepth);
    // Builds the rooms of the map State already holds (one another peer generated). A map that is not a
    // floor map is logged as an error and builds nothing.
    void Construct();
    // Destroys the rooms built here (at the end of the frame), forgets the map and the open pointers.
    void Cleanup();
    // The map becomes 441 Empty cells.
    void Init();

    // A room piece of a map: its code, its cell, the template built for it and where it stands.
    struct PlannedRoom {
        R code;
        int row, column;
        std::string templateName;
        Engine::Vector3 position;
    };
    // The rooms that Generate(maxDepth) would build next with its source in the state `random` is,
    // in build order, building nothing and drawing nothing from the generator's own source: what a
    // floor is laid with can be prepared ahead.
    std::vector<PlannedRoom> PlanRooms(int maxDepth, Engine::Random random) const;
    // Authored: builds ahead, for `surface`, the navigation of up to `maxPieces` kinds of room among
    // `rooms` (as PlanRooms plans them) that it does not hold yet, so that the floor's navigation job
    // only assembles it; returns how many kinds are still left (0 builds nothing and counts them).
    // Unset: the floor's start builds them.
    std::function<int(const std::vector<PlannedRoom>& rooms, Engine::NavMeshSurface& surface, int maxPieces)>
        PrepareNavigation;

    // The rooms built and not yet cleaned up, in build order (row by row).
    const std::vector<Engine::Ref<Engine::GameObject>>& Rooms() const { return _rooms; }
    // The generator's own random source; replays and tests may reseed it.
    Engine::Random& RandomSource() { return _random; }

private:
    using Cell = std::pair<int, int>;  // row, column

    static const Stamp* FindStamp(R code);
    // Every stamp that fits centred on (y, x), in table order, with the new pointers each would open.
    static std::vector<StampWithPointersCount> GetStamps(int y, int x, const std::vector<int>& map);
    // Writes `code`'s stamp centred on (y, x) and lists the new pointers it opens in `opened`.
    static void PlaceStamp(int y, int x, R code, std::vector<int>& map, std::vector<Cell>& opened);
    // Stamps `maxDepth` layers round the entrance on `map` (all Empty), drawing from `random`.
    static void LayMap(int maxDepth, Engine::Random& random, std::vector<int>& map);
    // The rooms of `map`, in build order (row by row), for the codes Types lists.
    std::vector<PlannedRoom> RoomsOf(const std::vector<int>& map) const;
    void BuildRooms(const std::vector<int>& map);
    IGeneratorState* LiveState(const char* operation) const;

    Engine::Random _random;
    std::vector<Engine::Ref<Engine::GameObject>> _rooms;
};

// One candidate at a pointer: the stamp's key and how many new pointer cells it would open.
struct StampWithPointersCount {
    Generator::R stamp = Generator::R::Empty;
    int pointers = 0;
};

}  // namespace Level
