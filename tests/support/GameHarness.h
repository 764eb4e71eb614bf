// The real game booted in-process and headless: the authored scenes from the boot scene on, a saved
// profile in a temporary directory, a fixed frame step, and what a test needs to act as a player
// and read the result (state, shown screen, analytics, bus).
//
//     class MyTest : public Testing::GameHarness {};
//     TEST_F(MyTest, ...) { Boot(); Frames(3); EXPECT_EQ(State(), Types::State::Menu); Tap("Store"); }
//
// Reopen() starts a new "process" on the same profile directory, as a second run of the game.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Automation.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIDocument.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Metrics/FPSController.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/LogsController.h"
#include "game/world/Level/LevelController.h"
#include "tests/support/EngineFixture.h"

namespace Testing {

class GameHarness : public EngineFixture {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        EngineFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "halvane-game-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
        _dir = pattern;
    }
    void TearDown() override {
        Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
        EngineFixture::TearDown();
    }

    // Starts the game in `scene` (the boot scene by default) on the harness's profile, as the
    // executable does headless.
    // A base seed the test set for default-made sources (Engine::Random::SetBaseSeed) holds for the
    // booted run, its count started again as in a new process; clearing the engine would otherwise put
    // the environment's (or the clock) back and the run would lay floors of its own.
    void Boot(const char* scene = "") {
        const std::optional<std::uint64_t> seed = Engine::Random::BaseSeed();
        ResetAll();
        Engine::Random::SetBaseSeed(seed);
        App::BootSettings settings;
        settings.storeFile = _dir / "profile.db";
        settings.scene = scene;
        settings.screenWidth = 1080;
        settings.screenHeight = 1920;
        Engine::Status booted = App::Boot(settings);
        ASSERT_TRUE(booted.IsOk()) << booted.Error();
    }
    // Ends this run and boots again on the same profile (in `scene`): a second start of the game.
    void Reopen(const char* scene = "") {
        const std::optional<std::uint64_t> seed = Engine::Random::BaseSeed();
        Shutdown();
        Engine::Random::SetBaseSeed(seed);
        Boot(scene);
    }

    static void Frames(int count = 1) { Step(count, FRAME); }
    // Runs frames until `done` holds, at most `limit` of them; false when it never did.
    template <class Condition>
    static bool FramesUntil(Condition done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) Step(1, FRAME);
        return done();
    }

    static Core::GameState& Game() { return *Core::GameState::Current(); }
    static Types::State State() {
        const Core::GameState* game = Core::GameState::Current();
        return game ? game->state : Types::State::None;
    }
    static UI::UIComponent* Shown() {
        UI::UIController* screens = UI::UIController::Current();
        return screens ? screens->Shown() : nullptr;
    }
    // The shown screen's name, or "none".
    static std::string ShownName() {
        UI::UIComponent* shown = Shown();
        return shown ? std::string(Engine::ToString(shown->UIName)) : std::string("none");
    }
    // The ride's floor stands: its floor controller has filled it.
    static bool FloorStands() {
        Level::LevelController* level = Level::LevelController::Current();
        return level && level->IsInit();
    }
    static void Request(Types::State state) { Core::EventEmitter::EmitStateChange(state); }
    // Taps the first visible element named `name` on the shown screen; false when there is none.
    static bool Tap(const std::string& name) {
        UI::UIComponent* shown = Shown();
        if (!shown || !shown->Root() || !shown->document || !shown->document->panel()) return false;
        // As the player sees it: what a show action or an earlier tap of this frame hid is out of reach.
        shown->document->panel()->Layout();
        Engine::UI::VisualElement* element = Engine::UI::FindVisible(shown->Root(), name);
        return element && shown->document->panel()->Tap(element);
    }
    // Analytics events the scene's funnel received, as "name" or "name param=value".
    static std::vector<std::string> Analytics() {
        std::vector<std::string> texts;
        if (const auto* logs = External::LogsController::Current()) {
            for (const auto& e : logs->Events())
                texts.push_back(e.param.empty() ? e.name : e.name + " " + e.param + "=" + e.value);
        }
        return texts;
    }

    // What the player's character is to the scene's volumes, until the characters' own templates come.
    static Engine::GameObject* StandIn() {
        Engine::GameObject* go = Engine::GameObject::Create("StandIn");
        go->SetTag("Player");
        go->AddComponent<Engine::BoxCollider>(Engine::Vector3{0.5f, 1.6f, 0.5f}, Engine::Vector3{0, 0.8f, 0});
        Registries::ControlledCharacterRegistry::Add(go);
        return go;
    }
    // Puts `go` at `at` and lets the volumes it entered or left notice.
    static void MoveTo(Engine::GameObject& go, Engine::Vector3 at) {
        go.transform().SetPosition(at);
        Frames(3);
    }

    const std::filesystem::path& ProfileDirectory() const { return _dir; }

private:
    // Everything a run leaves behind goes with it, the profile closed (and saved) first of all.
    static void Shutdown() {
        // Changes a run could not save are in the log; a test that cares asks Close itself.
        static_cast<void>(App::Shutdown());
        ResetAll();
    }

    std::filesystem::path _dir;
};

}  // namespace Testing
