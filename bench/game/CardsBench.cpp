// Cost of the cards between two floors: drawing a hand against a long run's stack (the bans counted
// on it, one good and one bad card walked by weight), and showing the cards screen with that stack
// and a hand (its tree built from the document, the cards built into it with their pictures, the show
// actions, styles and layout). Targets: under 5 microseconds for a draw, under 1 ms for a showing.
#include <benchmark/benchmark.h>

#include "ProfileOnDisk.h"
#include "ScreenShows.h"
#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Cards/CardsController.h"
#include "game/screens/UIComponents/CardsComponent.h"

namespace {

using enum Types::Cards;

// Twelve floors into a run past the tutorial: 24 cards, some of each kind the bans count.
void FillRun(Core::GameState& game) {
    game.SetTutorialPassed(true);
    game.StackCards.clear();
    for (int floor = 0; floor < 4; ++floor) {
        game.StackCards.insert(game.StackCards.end(),
                               {NeuthPlus, CheckSpeed, BoxPlus, AlteredPlus, DiscPlus, MachineComplexityPlus});
    }
    game.HandCards = {TechPlus, AlteredSpeedPlus};
}

void BM_CardsDraw(benchmark::State& state) {
    Bench::ProfileOnDisk profile;
    FillRun(profile.State());
    Cards::CardsController::SetSeed(1);
    for (auto _ : state) {
        Cards::CardsController::DrawCards();
        benchmark::DoNotOptimize(profile.State().HandCards.data());
    }
}
BENCHMARK(BM_CardsDraw)->Unit(benchmark::kMicrosecond);

void BM_CardsShow(benchmark::State& state) {
    Bench::ProfileOnDisk profile;
    FillRun(profile.State());
    Bench::PrepareScreens();
    Content::BuildCards();
    auto* cards = Content::BuildScreens()->GetComponentInChildren<UIComponents::CardsComponent>(true);
    Engine::GameObject& screen = cards->gameObject();
    // The scene starts: the card pictures are registered and read.
    Engine::World::Current().RunFrame(0.02);
    for (auto _ : state) {
        screen.SetActive(true);
        cards->document->panel()->Layout();
        state.PauseTiming();
        screen.SetActive(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CardsShow)->Unit(benchmark::kMicrosecond);

}  // namespace
