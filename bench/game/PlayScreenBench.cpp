// Cost of the in-run display: showing it (its tree built from the document, the show actions, styles
// and layout), showing it with the document and style sheet read from disk as at its first showing,
// and one status poll with the styles and layout its changes call for. Targets: under 1 ms for a
// showing, under 50 microseconds for a poll.
#include <benchmark/benchmark.h>

#include "ScreenShows.h"

#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/DocumentAsset.h"
#include "engine/ui/Panel.h"
#include "engine/ui/StyleSheet.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Core/GameState.h"
#include "game/screens/UIComponents/PlayComponent.h"

namespace {

// The main scene's screens on a 720 x 1280 screen, a run's state, and the in-run display, hidden.
struct PlayScene {
    PlayScene() {
        Engine::World::Current().Reset();
        Bench::PrepareScreens();
        Core::GameState* game = Engine::GameObject::Create("GameState")->AddComponent<Core::GameState>();
        game->ItemsCount[Types::Items::Beans] = 2;
        game->SpeedMod = 1;
        game->UnsafeOil = 120;
        Engine::GameObject* screens = Content::BuildScreens();
        play = screens->GetComponentInChildren<UIComponents::PlayComponent>(true);
        screen = &play->gameObject();
    }
    ~PlayScene() { Engine::World::Current().Reset(); }

    void Show() {
        screen->SetActive(true);
        play->document->panel()->Layout();
    }

    UIComponents::PlayComponent* play = nullptr;
    Engine::GameObject* screen = nullptr;
};

void BM_PlayShow(benchmark::State& state) {
    PlayScene scene;
    Bench::TimeShowings(state, scene);
}
BENCHMARK(BM_PlayShow)->Unit(benchmark::kMicrosecond);

// The first showing of a run: the document and its style sheet parsed as well.
void BM_PlayReadAndShow(benchmark::State& state) {
    PlayScene scene;
    auto* document = scene.play->document.Get();
    const std::string source = document->source();
    Bench::TimeShowings(state, scene, [&] {
        Engine::UI::DocumentAsset::ClearCache();
        Engine::UI::StyleSheet::ClearCache();
        document->SetSource(source);
    });
}
BENCHMARK(BM_PlayReadAndShow)->Unit(benchmark::kMicrosecond);

// A status poll while the stamina drains: the bar's width changes at every poll, so each one is
// followed by the restyle and layout the frame then does.
void BM_PlayStatusPoll(benchmark::State& state) {
    PlayScene scene;
    scene.Show();
    Core::GameState& game = *Core::GameState::Current();
    float stamina = 100;
    for (auto _ : state) {
        stamina = stamina > 1 ? stamina - 1 : 100;
        game.Stamina = stamina;
        scene.play->UpdateStats();
        scene.play->document->panel()->Layout();
    }
}
BENCHMARK(BM_PlayStatusPoll)->Unit(benchmark::kMicrosecond);

}  // namespace
