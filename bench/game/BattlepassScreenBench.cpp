// Cost of the battle-pass screen: showing it with its whole strip of 25 cards built (the tree from
// the document, the show actions, styles and layout), and one browse step (the index saved, the
// strip scrolled and the focused reward's view filled, with the restyle and layout the frame then
// does). Targets: under 1 ms for a showing, under 100 microseconds for a browse step. The browse
// step counts the CPU time of the whole process, so that work handed to another thread (a save
// written behind) is counted too.
#include <benchmark/benchmark.h>

#include "ProfileOnDisk.h"
#include "ScreenShows.h"

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Core/GameState.h"
#include "game/screens/UIComponents/BattlepassComponent.h"

namespace {

// The main scene's screens on a 720 x 1280 screen, a saved profile at level 5 with no level-up to
// show (each browse step saves the focused index, as on the device), and the battle-pass screen,
// hidden.
struct PassScene {
    PassScene() {
        Bench::PrepareScreens();
        game = &profile.State();
        game->SetSpSessionsCount(4);
        game->SetExp(1000);
        game->PrevExp = 1000;
        game->SetBpIndex(12);
        Engine::GameObject* screens = Content::BuildScreens();
        pass = screens->GetComponentInChildren<UIComponents::BattlepassComponent>(true);
        screen = &pass->gameObject();
    }

    void Show() {
        screen->SetActive(true);
        pass->document->panel()->Layout();
    }

    // Declared first: the world is emptied before the profile's GameState is made in it.
    struct Fresh {
        Fresh() { Engine::World::Current().Reset(); }
    } fresh;
    Bench::ProfileOnDisk profile;
    Core::GameState* game = nullptr;
    UIComponents::BattlepassComponent* pass = nullptr;
    Engine::GameObject* screen = nullptr;
};

void BM_BattlepassShow(benchmark::State& state) {
    PassScene scene;
    Bench::TimeShowings(state, scene);
}
BENCHMARK(BM_BattlepassShow)->Unit(benchmark::kMicrosecond);

// Next and Prev in turn over a character, a custom skin and a skin, as a player's presses reach them.
void BM_BattlepassBrowse(benchmark::State& state) {
    PassScene scene;
    scene.Show();
    auto* root = scene.pass->Root();
    auto* next = dynamic_cast<Engine::UI::Button*>(root->Q("Next"));
    auto* prev = dynamic_cast<Engine::UI::Button*>(root->Q("Prev"));
    if (!next || !prev) {
        state.SkipWithError("the screen has no Next or Prev");
        return;
    }
    bool forward = true;
    for (auto _ : state) {
        (forward ? next : prev)->clicked.Invoke();
        scene.pass->document->panel()->Layout();
        forward = !forward;
    }
}
BENCHMARK(BM_BattlepassBrowse)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
