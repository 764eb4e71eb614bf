// Cost of the run's overlay and end screens: showing each (its tree built from the document, the
// show actions, styles and layout; the statistics with today's board around the run), and what the machine overlay and the vending screen do while
// they are up: one grade of a skill check and one step of browsing, each with the styles and
// layout its changes call for. Targets: under 1 ms for a showing, under 50 microseconds for a
// grade, under 100 microseconds for a browse (a whole tap: the panel's hit test, the press and the
// click, then the new price).
#include <benchmark/benchmark.h>

#include <string>

#include "ScreenShows.h"

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/LeaderboardController.h"

namespace {

using Types::UIName;

// The main scene's screens on a 720 x 1280 screen, a run's state, and the screen `ui`, hidden.
struct RunScreenScene {
    explicit RunScreenScene(UIName ui) {
        Engine::World::Current().Reset();
        Bench::PrepareScreens();
        Core::GameState* game = Engine::GameObject::Create("GameState")->AddComponent<Core::GameState>();
        game->UnsafeOil = 120;
        game->RoomIndex = 3;
        game->CurrentRespawnPrice = 2;
        game->HasScoreboard = true;
        const std::string today = Common::Timestamp::GetDateString();
        Engine::GameObject::Create("Leaderboard")->AddComponent<External::LeaderboardController>()->score.list = {
            {1, today, "Brave Harold", 12},
            {2, today, "Sassy Sage", 9},
            {3, today, "Jolly Bard", 6},
            {4, today, "Shy Rogue", 3},
            {5, today, "Grumpy Nomad", 2}};
        Content::BuildScreens();
        component = UI::UIController::Current()->Find(ui);
        screen = &component->gameObject();
    }
    ~RunScreenScene() { Engine::World::Current().Reset(); }

    void Show() {
        screen->SetActive(true);
        Layout();
    }
    void Layout() { component->document->panel()->Layout(); }

    UI::UIComponent* component = nullptr;
    Engine::GameObject* screen = nullptr;
};

void BM_RunScreenShow(benchmark::State& state) {
    const auto ui = static_cast<UIName>(state.range(0));
    state.SetLabel(std::string(Engine::ToString(ui)));
    RunScreenScene scene(ui);
    Bench::TimeShowings(state, scene);
}
BENCHMARK(BM_RunScreenShow)
    ->Arg(static_cast<int>(UIName::Machine))
    ->Arg(static_cast<int>(UIName::Death))
    ->Arg(static_cast<int>(UIName::Win))
    ->Arg(static_cast<int>(UIName::Vending))
    ->Arg(static_cast<int>(UIName::Stats))
    ->Unit(benchmark::kMicrosecond);

// A tap graded during a check: the badge and the bonus change, the burst comes in.
void BM_MachineGrade(benchmark::State& state) {
    RunScreenScene scene(UIName::Machine);
    scene.Show();
    int grade = 0;
    for (auto _ : state) {
        grade = (grade + 1) % 4;
        Core::EventEmitter::EmitCheckGrade(grade, grade * 10, 0);
        scene.Layout();
    }
}
BENCHMARK(BM_MachineGrade)->Unit(benchmark::kMicrosecond);

// One step of browsing: the next item, its price and the event the preview camera follows.
void BM_VendingBrowse(benchmark::State& state) {
    RunScreenScene scene(UIName::Vending);
    scene.Show();
    auto* next = scene.component->Root()->Q("Next");
    for (auto _ : state) {
        scene.component->document->panel()->Tap(next);
        scene.Layout();
    }
}
BENCHMARK(BM_VendingBrowse)->Unit(benchmark::kMicrosecond);

}  // namespace
