// A small floor scene for the floor controller's tests: the registries, the job queue, a simulation
// runner, four themes' generators over tiny fixture rooms with one marker point of each kind, spawnable
// object templates, and the world trace collected line by line.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Common/SpRunner.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/BarrelPointRegistry.h"
#include "game/core/Registries/DiscPointRegistry.h"
#include "game/core/Registries/ItemBoxPointRegistry.h"
#include "game/core/Registries/MachinePointsRegistry.h"
#include "game/core/Registries/SpawnPointsRegistry.h"
#include "game/core/Registries/SpawnableRegistry.h"
#include "game/core/Registries/TVPointRegistry.h"
#include "game/world/Level/BarrelPoint.h"
#include "game/world/Level/CharacterSpawner.h"
#include "game/world/Level/DiscPoint.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/ItemBoxPoint.h"
#include "game/world/Level/LevelController.h"
#include "game/world/Level/MachinePoint.h"
#include "game/world/Level/SpGeneratorState.h"
#include "game/world/Level/SpLevelState.h"
#include "game/world/Level/SpSpawnable.h"
#include "game/world/Level/SpSpawner.h"
#include "game/world/Level/SpawnPoint.h"
#include "game/world/Level/TVPoint.h"
#include "tests/game/core/ProfileTestSupport.h"

namespace Testing {

class FloorFixture : public ProfileFixture {
protected:
    using GameObject = Engine::GameObject;
    using Generator = Level::Generator;
    using LevelController = Level::LevelController;
    using R = Generator::R;

    static constexpr double FRAME = 0.02;  // one fixed step a frame
    static constexpr int SWITCH_EXP = 100;
    static constexpr Types::Rooms THEMES[] = {Types::Rooms::Library, Types::Rooms::Pools, Types::Rooms::Gardens,
                                              Types::Rooms::Museum};

    void SetUp() override {
        ProfileFixture::SetUp();
        BuildScene();
    }
    void TearDown() override {
        Engine::Random::SetBaseSeed(std::nullopt);
        ProfileFixture::TearDown();
    }
    // Between the cases of a table: a clean engine, the same profile, the scene made again.
    void Rebuild() {
        ResetEngine();
        BuildScene();
    }

    void BuildScene() {
        Level::Generator::RegisterTrace();
        RegisterTemplates();
        // As a process that has spawned the floor's objects before: their one-time models are made,
        // so a start runs its jobs from Init on. A cold start has tests of its own.
        for (const std::string& name : FloorObjectTemplates()) Engine::Templates::Warm(name);
        game = MakeGameState();
        game->Reset();
        // A player whose battle pass has unlocked the light switch (level 2), so that floors have one.
        game->SetExp(SWITCH_EXP);

        GameObject* scene = GameObject::Create("Floor scene");
        scene->AddComponent<Registries::MachinePointsRegistry>();
        scene->AddComponent<Registries::ItemBoxPointRegistry>();
        scene->AddComponent<Registries::DiscPointRegistry>();
        scene->AddComponent<Registries::TVPointRegistry>();
        scene->AddComponent<Registries::BarrelPointRegistry>();
        scene->AddComponent<Registries::SpawnPointsRegistry>();
        scene->AddComponent<Registries::SpawnableRegistry>();
        scene->AddComponent<Common::Jobs>();
        runner = scene->AddComponent<Common::SpRunner>();

        generators.clear();
        for (Types::Rooms theme : THEMES) generators.push_back(MakeGenerator(std::string(Engine::ToString(theme))));
        switchPoint = GameObject::Create("Switch point");
        switchPoint->transform().SetPosition({1, 0, 2});

        trace.clear();
        Engine::Trace::SetOutput([this](std::string_view line) { trace.emplace_back(line); });
        Engine::Trace::Enable("world");
    }

    // Fixture rooms: one point of each kind, and a floor to walk on, for every room code.
    static void RegisterTemplates() {
        for (R code : Engine::EnumValues<R>()) {
            Engine::Templates::Register(RoomTemplate(code), [](GameObject& room) {
                Point<Level::MachinePoint>(room, "Machine point", {1, 0, 0});
                Point<Level::ItemBoxPoint>(room, "Item box point", {-1, 0, 0});
                Point<Level::DiscPoint>(room, "Disc point", {0, 0, 1});
                Point<Level::TVPoint>(room, "TV point", {0, 0, -1});
                Point<Level::BarrelPoint>(room, "Barrel point", {1, 0, 1});
                Point<Level::SpawnPoint>(room, "Spawn point", {-1, 0, -1});
                auto* ground = room.AddComponent<Engine::NavMeshGeometry>();
                ground->vertices = {{-2.5f, 0, -2.5f}, {-2.5f, 0, 2.5f}, {2.5f, 0, 2.5f}, {2.5f, 0, -2.5f}};
                ground->indices = {0, 1, 2, 0, 2, 3};
            });
        }
        for (const char* name : {"Machine", "ItemBox", "Disc", "TV", "Switch", "Barrel"}) {
            Engine::Templates::Register(name, [](GameObject& root) { root.AddComponent<Level::SpSpawnable>(); });
        }
        for (Types::AlteredName kind : Engine::EnumValues<Types::AlteredName>()) {
            Engine::Templates::Register(AlteredTemplate(kind),
                                        [](GameObject& root) { root.AddComponent<Level::SpSpawnable>(); });
        }
        Engine::Templates::Register("Character", [](GameObject&) {});
    }
    // The templates MakeController's floors spawn.
    static std::vector<std::string> FloorObjectTemplates() {
        return {"Machine", "ItemBox", "Disc", "TV", "Switch", "Barrel", AlteredTemplate(Types::AlteredName::Vexlo)};
    }
    static std::string RoomTemplate(R code) { return "Room" + std::string(Engine::ToString(code)); }
    static std::string AlteredTemplate(Types::AlteredName kind) {
        return "Altered" + std::string(Engine::ToString(kind));
    }

    template <class P>
    static GameObject* Point(GameObject& parent, const char* name, Engine::Vector3 local) {
        GameObject* point = GameObject::Create(name, &parent.transform());
        point->transform().SetLocalPosition(local);
        point->AddComponent<P>();
        return point;
    }
    // Points standing in the scene rather than in rooms, one unit apart along x from `start`.
    template <class P>
    std::vector<GameObject*> ScenePoints(int count, Engine::Vector3 start = {20, 0, 0}) {
        std::vector<GameObject*> points;
        for (int i = 0; i < count; ++i) {
            GameObject* point = GameObject::Create("Scene point");
            point->transform().SetPosition(start + Engine::Vector3{static_cast<float>(i), 0, 0});
            point->AddComponent<P>();
            points.push_back(point);
        }
        return points;
    }

    // A theme's generator; with `rooms` false it lists no room codes and so builds no pieces.
    static Generator* MakeGenerator(const std::string& name, bool rooms = true) {
        GameObject* go = GameObject::Create(name + " generator", nullptr, false);
        auto* state = go->AddComponent<Level::SpGeneratorState>();
        auto* generator = go->AddComponent<Generator>();
        generator->State = state;
        for (R code : Engine::EnumValues<R>()) {
            if (!rooms || code < R::Entrance) continue;
            generator->Types.push_back(code);
            generator->Templates.push_back(RoomTemplate(code));
        }
        go->SetActive(true);
        return generator;
    }
    // Generators that build no room pieces, for tests about counts and points alone.
    void WithoutRooms() {
        for (Generator* generator : generators) generator->Types.clear();
    }

    // A controller over a single-player state and spawner, with the four themes and every template;
    // `configure` sets the rest before it wakes. It is ticked by the scene's runner.
    LevelController* MakeController(const std::function<void(LevelController&)>& configure = {}) {
        GameObject* go = GameObject::Create("Level controller", nullptr, false);
        auto* controller = go->AddComponent<LevelController>();
        controller->State = go->AddComponent<Level::SpLevelState>();
        auto* spawner = go->AddComponent<Level::SpSpawner>();
        controller->Spawner = spawner;
        auto* characters = go->AddComponent<Level::CharacterSpawner>();
        characters->Spawner = spawner;
        characters->CharacterNames = {Types::CharacterName::Rollie};
        characters->CharacterTemplates = {"Character"};
        controller->CharacterSpawner = characters;
        for (size_t i = 0; i < generators.size(); ++i) {
            controller->Generators.push_back(generators[i]);
            controller->Rooms.push_back(THEMES[i]);
        }
        controller->MachineTemplate = "Machine";
        controller->ItemBoxTemplate = "ItemBox";
        controller->DiscTemplate = "Disc";
        controller->TVTemplate = "TV";
        controller->SwitchTemplate = "Switch";
        controller->BarrelTemplate = "Barrel";
        controller->SwitchPoint = switchPoint;
        controller->AlteredsNames = {Types::AlteredName::Vexlo};
        controller->AlteredsTemplates = {AlteredTemplate(Types::AlteredName::Vexlo)};
        controller->MachinesCount = 2;
        if (configure) configure(*controller);
        go->SetActive(true);
        runner->Behaviors.emplace_back(controller);
        return controller;
    }

    static void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) Engine::World::Current().RunFrame(FRAME);
    }
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5)); }
    // Init, then frames until the floor is ready (at most 20).
    static void StartFloor(LevelController& controller) {
        controller.Init();
        for (int i = 0; i < 20 && !controller.IsInit(); ++i) Frames();
        ASSERT_TRUE(controller.IsInit()) << "the floor never became ready";
    }

    // Live objects named `name` (spawned objects are named after their template).
    static std::vector<GameObject*> Live(std::string_view name) {
        std::vector<GameObject*> found;
        for (GameObject* object : Engine::World::Current().Objects()) {
            if (object->name() == name && !object->IsBeingDestroyed()) found.push_back(object);
        }
        return found;
    }
    static int Count(std::string_view name) { return static_cast<int>(Live(name).size()); }

    // The world trace lines of `event`, and one field's raw JSON text in a line ("" when absent).
    std::vector<std::string> Traced(std::string_view event) const {
        std::vector<std::string> lines;
        const std::string key = "\"event\":\"" + std::string(event) + "\"";
        for (const std::string& line : trace) {
            if (line.find(key) != std::string::npos) lines.push_back(line);
        }
        return lines;
    }
    static std::string FieldOf(const std::string& line, const std::string& key) {
        const std::regex pattern("\"" + key + "\":(\"[^\"]*\"|[^,}]*)");
        std::smatch match;
        if (!std::regex_search(line, match, pattern)) return "";
        std::string value = match[1];
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        return value;
    }
    // The named field of every line of `event`, in order.
    std::vector<std::string> TracedField(std::string_view event, const std::string& key) const {
        std::vector<std::string> values;
        for (const std::string& line : Traced(event)) values.push_back(FieldOf(line, key));
        return values;
    }

    Core::GameState* game = nullptr;
    Common::SpRunner* runner = nullptr;
    std::vector<Generator*> generators;
    GameObject* switchPoint = nullptr;
    std::vector<std::string> trace;
};

}  // namespace Testing
