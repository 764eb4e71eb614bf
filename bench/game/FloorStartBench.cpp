// The start of a floor as a ride makes it: from the floor controller's Init to the floor ready, a
// theme's four-layer floor of its real room pieces laid by its generator, the elevator on the
// entrance, the light switch, machines, item boxes, discs and TVs spawned at their points, the
// navigation assembled from the pieces (the objects carved out), three altered characters placed and
// the floor marked ready, one job a frame. Aim: under 5 ms of CPU in all, summed over every thread,
// and no frame over 2 ms. (bench_app times a cold first floor, in a fresh process.)
//
// Each case pins itself, and so the navigation's workers, to the core it runs on: the CPU time shown
// is the whole process's for one floor start, worst_ms the CPU time of the slowest frame of any start and
// typical_worst_ms that of a typical one. The lobby draws the first ride's theme's pieces and builds
// their rooms' navigation ahead (FirstOfTheme: the floor's start only assembles it, and builds the
// kinds its surface meets that no room is, such as the elevator's); a theme's later floors find
// everything built (FloorStart). A theme nobody prepared (Unprepared) has its pieces drawn first, a
// bounded amount of drawing a frame, then its rooms' navigation built a few kinds a frame, before the
// floor lays its rooms: those frames are part of its start here. A full build of one floor's
// navigation is timed beside them for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/BenchFloor.h"
#include "engine/core/EnumNames.h"
#include "engine/navigation/NavMeshSurface.h"

namespace {

using namespace Bench;

enum class Ahead { Everything, Lobby, Nothing };

// Starts floors of `theme` one per iteration, each from Init to ready, timing every frame; unless
// everything is ready ahead the pieces' navigation is forgotten before each, then, as the lobby
// leaves a theme's first floor, its rooms' navigation is built again, or with nothing ready the
// pieces' drawings are forgotten too, as for a theme nobody prepared.
void RunFloorStarts(benchmark::State& state, Ahead ahead) {
    const auto theme = Engine::EnumNames<Types::Rooms>::Values()[static_cast<size_t>(state.range(0))];
    state.SetLabel(std::string(Engine::ToString(theme)));
    QuietLog log;
    Floor floor = MakeFloor(theme);
    Content::PrepareRoomPieces(theme, Content::EVERY_PIECE);
    Engine::World& world = Engine::World::Current();
    OneCore pinned;
    double worst = 0;
    std::vector<double> worstOfEach, fromRooms;
    int frames = 0;
    int preparing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor.controller->Cleanup();
        world.RunFrame(FRAME);  // the last floor's rooms and objects go
        if (ahead != Ahead::Everything) Engine::NavMeshSurface::ClearPieceCache();
        if (ahead == Ahead::Nothing) Content::ForgetRoomPieces();
        if (ahead == Ahead::Lobby) {
            const int sessions = Core::GameState::Current()->SpSessionsCount();
            Content::PrepareRoomNavigation(floor.controller->NextFloorRooms(sessions), *floor.navigation,
                                           static_cast<int>(Content::RoomPieceCodes().size()));
            world.RunFrame(FRAME);  // the copies the rooms' navigation was built from go
        }
        state.ResumeTiming();
        const Start start = StartFloor(floor);
        frames = start.frames;
        preparing = start.preparingFrames;
        fromRooms.push_back(start.fromRoomsMs);
        worst = std::max(worst, start.slowestMs);
        worstOfEach.push_back(start.slowestMs);
        if (!start.ready) {
            state.SkipWithError("the floor did not start");
            break;
        }
    }
    const Engine::NavMeshBuildStats& built = floor.navigation->lastBuild();
    // The slowest frame of all, and of a typical start (the median of each start's slowest): the
    // machine's other work lands in some frames.
    state.counters["worst_ms"] = worst;
    if (!worstOfEach.empty()) {
        std::nth_element(worstOfEach.begin(), worstOfEach.begin() + worstOfEach.size() / 2, worstOfEach.end());
        state.counters["typical_worst_ms"] = worstOfEach[worstOfEach.size() / 2];
    }
    state.counters["frames"] = frames;
    state.counters["preparing_frames"] = preparing;
    if (!fromRooms.empty()) {
        std::nth_element(fromRooms.begin(), fromRooms.begin() + fromRooms.size() / 2, fromRooms.end());
        state.counters["from_rooms_ms"] = fromRooms[fromRooms.size() / 2];
    }
    state.counters["altereds"] = AlteredsPlaced();
    state.counters["pieces"] = built.pieces;
    state.counters["nav_built"] = built.kindsBuilt + built.kindsWarmed;
    state.counters["carved"] = built.carvedTiles;
    state.counters["polygons"] = floor.navigation->polygonCount();
    world.Reset();
    if (!log.error.empty()) state.SkipWithError(log.error.c_str());
}

void BM_FloorStartFirstOfTheme(benchmark::State& state) { RunFloorStarts(state, Ahead::Lobby); }
void BM_FloorStartUnprepared(benchmark::State& state) { RunFloorStarts(state, Ahead::Nothing); }
void BM_FloorStart(benchmark::State& state) { RunFloorStarts(state, Ahead::Everything); }

void Themes(benchmark::internal::Benchmark* bench) {
    for (size_t i = 0; i < Engine::EnumNames<Types::Rooms>::COUNT; ++i) bench->Arg(static_cast<int64_t>(i));
    bench->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}
BENCHMARK(BM_FloorStartFirstOfTheme)->Apply(Themes);
BENCHMARK(BM_FloorStartUnprepared)->Apply(Themes);
BENCHMARK(BM_FloorStart)->Apply(Themes);

// One started floor's navigation built afresh from all its geometry, as it was before pieces.
void BM_FloorNavigationFullBuild(benchmark::State& state) {
    QuietLog log;
    Floor floor = MakeFloor(Types::Rooms::Library);
    Engine::World& world = Engine::World::Current();
    floor.controller->Init();
    for (int i = 0; i < MAX_FRAMES && !floor.controller->IsInit(); ++i) world.RunFrame(FRAME);
    floor.navigation->buildMode = Engine::NavMeshBuildMode::Full;
    floor.navigation->settings.tileSize = static_cast<int>(state.range(0));
    OneCore pinned;
    for (auto _ : state) {
        if (!floor.navigation->BuildNavMesh().IsOk()) state.SkipWithError("build failed");
    }
    state.counters["tiles"] = floor.navigation->lastBuild().tiles;
    state.counters["polygons"] = floor.navigation->polygonCount();
    world.Reset();
    if (!log.error.empty()) state.SkipWithError(log.error.c_str());
}
BENCHMARK(BM_FloorNavigationFullBuild)
    ->Arg(20)
    ->Arg(Engine::NavMeshBuildSettings{}.tileSize)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
