// First uses, cold: each iteration forks a fresh process that has done nothing yet (this bench's own
// process never touches the game), sets the scene up and times one first use, summed over every
// thread of the child:
// - a ride's first floor start with its altered characters, the one-time models of its objects
//   included: as the lobby leaves it (the theme's pieces, their rooms' navigation and the floor's
//   models prepared ahead, a frame of the scene run after) and with nothing ahead, where the floor makes
//   its models, pieces and rooms' navigation first (preparing_frames; from_rooms_ms is the CPU time
//   from the frame that lays the rooms on). Aim: under 5 ms of CPU, no frame over 2 ms (worst_ms, of
//   CPU).
// - each screen's first show in a fresh process: its tree built from the document read from disk,
//   its show actions, styles and the first layout. Aim: under 1 ms. The first screen a process shows
//   also pays what every screen shares, once (the loading screen does, as the game boots); the
//   AfterLoading cases time a screen's first show after that one's, as a player meets it.
// The time shown is the median of the iterations. Pin the bench to one core (taskset -c N).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "../game/ProfileOnDisk.h"
#include "../support/BenchFloor.h"
#include "content/scenes/SceneParts.h"
#include "content/showcase/CardsScreenScene.h"
#include "content/templates/FloorObjects.h"
#include "engine/core/EnumNames.h"
#include "engine/input/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Types/UIName.h"
#include "game/core/UI/SafeAreaContainer.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/vector/SVGRenderer/SVGElement.h"

namespace {

using Bench::ProcessCpuMs;

// Runs `work` in a forked child and hands back the figures it wrote; nullopt when it failed (it
// returns an empty list for a failure of its own).
template <class Work>
std::optional<std::vector<double>> InFreshProcess(Work work) {
    int pipe[2];
    if (::pipe(pipe) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        ::close(pipe[0]);
        const std::vector<double> figures = work();
        const auto bytes = static_cast<ssize_t>(figures.size() * sizeof(double));
        const bool written = ::write(pipe[1], figures.data(), static_cast<size_t>(bytes)) == bytes;
        ::_exit(written && !figures.empty() ? 0 : 1);
    }
    ::close(pipe[1]);
    std::vector<double> figures;
    double value = 0;
    while (::read(pipe[0], &value, sizeof(value)) == static_cast<ssize_t>(sizeof(value))) figures.push_back(value);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return figures;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Figures: CPU ms of the start, the slowest frame's ms, frames, altered characters placed, CPU ms from
// the frame that lays the rooms on, and the frames before it.
std::vector<double> ColdFloorStart(Types::Rooms theme, bool preparedAhead) {
    Bench::QuietLog log;
    Bench::Floor floor = Bench::MakeFloor(theme);
    if (preparedAhead) {
        const int pieces = static_cast<int>(Content::RoomPieceCodes().size());
        Content::PrepareRoomPieces(theme, Content::EVERY_PIECE);
        Content::PrepareRoomNavigation(floor.controller->NextFloorRooms(Core::GameState::Current()->SpSessionsCount()),
                                       *floor.navigation, pieces);
        Content::PrepareFloorModels();
    }
    // The scene has run before its floor starts (the lobby's frames): what they leave to be freed at
    // the end of a frame, such as the copies the models were prepared on, is gone.
    Engine::World::Current().RunFrame(Bench::FRAME);
    const double before = ProcessCpuMs();
    const Bench::Start start = Bench::StartFloor(floor);
    const double spent = ProcessCpuMs() - before;
    if (!start.ready || !log.error.empty()) return {};
    return {spent,
            start.slowestMs,
            static_cast<double>(start.frames),
            static_cast<double>(Bench::AlteredsPlaced()),
            start.fromRoomsMs,
            static_cast<double>(start.preparingFrames)};
}

void RunColdFloorStarts(benchmark::State& state, bool preparedAhead) {
    const auto theme = Engine::EnumNames<Types::Rooms>::Values()[static_cast<size_t>(state.range(0))];
    state.SetLabel(std::string(Engine::ToString(theme)));
    std::vector<double> cpu, worst, fromRooms;
    double frames = 0, altereds = 0, preparing = 0;
    for (auto _ : state) {
        const auto figures = InFreshProcess([&] { return ColdFloorStart(theme, preparedAhead); });
        if (!figures || figures->size() != 6) return state.SkipWithError("the floor did not start cleanly");
        state.SetIterationTime((*figures)[0] / 1e3);
        cpu.push_back((*figures)[0]);
        worst.push_back((*figures)[1]);
        frames = (*figures)[2];
        altereds = (*figures)[3];
        fromRooms.push_back((*figures)[4]);
        preparing = (*figures)[5];
    }
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["from_rooms_ms"] = Median(fromRooms);
    state.counters["preparing_frames"] = preparing;
    state.counters["worst_ms"] = *std::max_element(worst.begin(), worst.end());
    state.counters["typical_worst_ms"] = Median(worst);
    state.counters["frames"] = frames;
    state.counters["altereds"] = altereds;
}

void BM_ColdFirstFloorStart(benchmark::State& state) { RunColdFloorStarts(state, true); }
void BM_ColdFirstFloorStartNothingAhead(benchmark::State& state) { RunColdFloorStarts(state, false); }

void Themes(benchmark::internal::Benchmark* bench) {
    for (size_t i = 0; i < Engine::EnumNames<Types::Rooms>::COUNT; ++i) bench->Arg(static_cast<int64_t>(i));
    bench->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ColdFirstFloorStart)->Apply(Themes);
BENCHMARK(BM_ColdFirstFloorStartNothingAhead)->Apply(Themes);

void Show(UI::UIComponent& screen) {
    screen.gameObject().SetActive(true);
    if (screen.document && screen.document->panel()) screen.document->panel()->Layout();
}

// Figures: CPU ms of the screen's first show and layout, after the loading screen's with
// `afterLoading`.
std::vector<double> ColdScreenShow(Types::UIName ui, bool afterLoading) {
    Bench::ProfileOnDisk profile;
    if (!profile.Opened()) return {};
    Engine::Input::SetScreenSize(720, 1280);
    UI::SafeAreaContainer::RegisterElementTypes();
    PlimbeStudios::SVGRenderer::SVGElement::RegisterElementType();
    Content::BuildCards();
    Content::BuildScreens();
    Engine::World::Current().RunFrame(0.02);  // the scene starts
    UI::UIComponent* screen = UI::UIController::Current()->Find(ui);
    UI::UIComponent* loading = UI::UIController::Current()->Find(Types::UIName::Loading);
    if (!screen || !loading) return {};
    if (afterLoading && screen != loading) {
        Show(*loading);
        loading->gameObject().SetActive(false);
    }
    const double before = ProcessCpuMs();
    Show(*screen);
    return {ProcessCpuMs() - before};
}

void RunColdScreenShows(benchmark::State& state, bool afterLoading) {
    const auto ui = static_cast<Types::UIName>(state.range(0));
    state.SetLabel(std::string(Engine::ToString(ui)));
    std::vector<double> cpu;
    for (auto _ : state) {
        const auto figures = InFreshProcess([&] { return ColdScreenShow(ui, afterLoading); });
        if (!figures || figures->size() != 1) return state.SkipWithError("the screen was not shown");
        state.SetIterationTime((*figures)[0] / 1e3);
        cpu.push_back((*figures)[0]);
    }
    state.counters["cpu_us"] = Median(cpu) * 1e3;
}

void BM_ColdScreenFirstShow(benchmark::State& state) { RunColdScreenShows(state, false); }
void BM_ColdScreenFirstShowAfterLoading(benchmark::State& state) { RunColdScreenShows(state, true); }

void Screens(benchmark::internal::Benchmark* bench) {
    for (Types::UIName ui : Engine::EnumNames<Types::UIName>::Values()) bench->Arg(static_cast<int64_t>(ui));
    bench->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_ColdScreenFirstShow)->Apply(Screens);
BENCHMARK(BM_ColdScreenFirstShowAfterLoading)->Apply(Screens);

}  // namespace
