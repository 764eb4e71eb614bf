// A cautious player's walk and work on a real floor of a ride, played in-process by the scenario
// steps: in the dark, an altered character in view nearer than the wary distance sends the walker away from it
// and, once it is gone, the walk goes on to its machine; one out of view (under the floor) is no
// reason to turn; and a wary worker leaves the machine by the overlay's Exit as one comes near.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CharacterSteps.h"
#include "app/GameSteps.h"
#include "app/Scenario.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Registries/MachineRegistry.h"
#include "game/world/Level/DoubleReturnTrigger.h"
#include "game/world/Level/ReturnTrigger.h"
#include "tests/support/GameHarness.h"

using Engine::GameObject;
using Engine::Vector3;
using Types::State;

namespace {

float Flat(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, 0, a.z - b.z}.Magnitude(); }

class WaryStepsTest : public Testing::GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Boot("Floor");
        ASSERT_TRUE(FramesUntil([] { return State() == State::Play && FloorStands(); }));
        Frames(30);
        character = Registries::ControlledCharacterRegistry::First();
        ASSERT_NE(character, nullptr);
        // The floor's own altered characters go: in their place stands one that stays where it is put.
        std::vector<GameObject*> floors;
        for (const auto& each : Registries::AlteredRegistry::Current()->MainList) {
            if (each.IsAlive()) floors.push_back(each.Get());
        }
        for (GameObject* own : floors) own->SetActive(false);
        // The car's exits are shut: a walker stepping away back into the car is not to take one (in
        // development builds the exit's ad pays at once and the ride would end under the walk).
        Engine::World& world = Engine::World::Current();
        for (Level::ExitTrigger* exit : world.FindObjectsOfType<Level::ReturnTrigger>()) exit->SetEnabled(false);
        for (Level::ExitTrigger* exit : world.FindObjectsOfType<Level::DoubleReturnTrigger>()) exit->SetEnabled(false);
        altered = GameObject::Create("StillAltered");
        altered->AddComponent<Engine::BoxCollider>(Vector3{0.6f, 1.8f, 0.6f}, Vector3{0, 0.9f, 0});
        Registries::AlteredRegistry::Add(altered);
        altered->transform().SetPosition(character->transform().position() + Vector3{0, -20, 0});
        App::RegisterGameSteps(scenario);
        App::RegisterCharacterSteps(scenario);
        scenario.SetOutput([this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
    }

    // The way from the character to the nearest machine, along the floor.
    std::vector<Vector3> WayToTheMachine() const {
        const Vector3 from = character->transform().position();
        std::vector<Vector3> best;
        float bestLength = 0;
        for (const auto& machine : Registries::MachineRegistry::Current()->MainList) {
            Engine::NavMeshHit hit;
            Engine::NavMeshPath path;
            if (!machine.IsAlive() || !Engine::NavMesh::SamplePosition(machine->transform().position(), 3.0f, hit) ||
                !Engine::NavMesh::CalculatePath(from, hit.position, path) ||
                path.status != Engine::NavMeshPathStatus::PathComplete) {
                continue;
            }
            float length = 0;
            for (size_t i = 1; i < path.corners.size(); ++i)
                length += (path.corners[i] - path.corners[i - 1]).Magnitude();
            if (best.empty() || length < bestLength) {
                best = path.corners;
                bestLength = length;
            }
        }
        return best;
    }

    // The point `metres` along the way.
    static Vector3 Along(const std::vector<Vector3>& way, float metres) {
        for (size_t i = 1; i < way.size(); ++i) {
            const float leg = (way[i] - way[i - 1]).Magnitude();
            if (metres <= leg) return Vector3::Lerp(way[i - 1], way[i], metres / leg);
            metres -= leg;
        }
        return way.back();
    }

    void Load(const std::string& steps) {
        lines.clear();
        const Engine::Status loaded = scenario.LoadText(steps, "t");
        ASSERT_TRUE(loaded.IsOk()) << loaded.Error();
    }
    // Plays the loaded steps for at most `frames` frames, a frame after each advance as the
    // executable does; whether they all ended.
    bool Go(int frames) {
        int frame = 0;
        while (frame < frames && scenario.Advance()) {
            Frames(1);
            ++frame;
        }
        return frame < frames;
    }

    GameObject* character = nullptr;
    GameObject* altered = nullptr;
    App::Scenario scenario;
    std::vector<nlohmann::json> lines;
};

}  // namespace

// Two metres ahead on the way to the machine: the wary walker steps away from it while it stands there, and reaches the machine once it has gone; a walker that minds none walks up to it;
// under the floor, where the walker cannot see it, it turns nobody away.
TEST_F(WaryStepsTest, AnAlteredCharacterInViewOnTheWayIsKeptAtTheWaryDistanceUntilItGoes) {
    const std::vector<Vector3> way = WayToTheMachine();
    ASSERT_GE(way.size(), 2u);
    struct Case {
        const char* step;
        float below;    // metres the altered character stands under the floor
        bool dark;      // the floor's lights are off
        bool keptAway;  // the walker stays clear of it
    };
    const Case cases[] = {
        {R"({"walk_to": "Machine", "within": 60, "wary": 3.5})", 0, true, true},
        {R"({"walk_to": "Machine", "within": 60})", 0, true, false},
        {R"({"walk_to": "Machine", "within": 60, "wary": 3.5})", 3, true, false},
        {R"({"walk_to": "Machine", "within": 60, "wary": 3.5})", 0, false, false},
    };
    const Vector3 start = character->transform().position();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " under the floor " + std::to_string(c.below) + (c.dark ? " dark" : ""));
        Game().IsLightOn = !c.dark;
        character->transform().SetPosition(start);
        Frames(3);
        const Vector3 at = Along(way, 2.0f);
        altered->SetActive(true);
        altered->transform().SetPosition(at - Vector3{0, c.below, 0});
        Load("[" + std::string(c.step) + "]");
        float nearest = Flat(character->transform().position(), at);
        Vector3 waiting;
        // Four seconds, six for the one that keeps clear (to see it wait); one walking up to the
        // altered character's body would be stuck against it by then.
        for (int frame = 0; frame < (c.keptAway ? 360 : 240) && scenario.Advance(); ++frame) {
            Frames(1);
            nearest = std::min(nearest, Flat(character->transform().position(), at));
            if (frame == 300) waiting = character->transform().position();
        }
        if (c.keptAway) {
            // Its way goes past the one that stands there: it waits rather than walk back to it.
            EXPECT_LT(Flat(character->transform().position(), waiting), 0.05f) << "waits where it stepped to";
            // Back into the car it came out of, as far as its walls let it.
            EXPECT_GE(Flat(character->transform().position(), at), 3.0f) << "stepped away from it";
            EXPECT_GE(nearest, 1.5f) << "never went nearer";
            EXPECT_TRUE(lines.empty()) << "the walk goes on while it stands there";
            // Gone (into the room below): the walk goes on to the machine.
            altered->transform().SetPosition(at - Vector3{0, 20, 0});
        } else {
            EXPECT_LT(nearest, 1.0f) << "walked up to it";
            altered->SetActive(false);
        }
        EXPECT_TRUE(Go(60 * 60)) << "the walk ended";
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0]["ok"].get<bool>()) << lines[0].dump();
    }
}

// At work in the dark with a wary distance of three metres, an altered character coming within two
// metres in view makes the worker tap the overlay's Exit: the machine is left unfinished and the step fails
// saying why.
TEST_F(WaryStepsTest, AWaryWorkerLeavesTheMachineAsAnAlteredCharacterComesNear) {
    // Exit is offered once a ride has been played.
    Game().SetSpSessionsCount(1);
    Game().IsLightOn = false;
    Load(R"([{"walk_to": "Machine", "within": 60}, {"interact": true},
              {"expect": {"state": "Machine"}, "within": 2}])");
    ASSERT_TRUE(Go(60 * 60));
    ASSERT_EQ(State(), State::Machine);
    Load(R"([{"work": "A", "within": 120, "wary": 3}])");
    // Out of view under the floor at first: the work goes on.
    altered->SetActive(true);
    altered->transform().SetPosition(character->transform().position() + Vector3{1, -3, 0});
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_TRUE(scenario.Advance());
        Frames(1);
    }
    EXPECT_EQ(State(), State::Machine);
    const Vector3 beside = character->transform().position() + character->transform().forward() * -2.0f;
    altered->transform().SetPosition(beside);
    EXPECT_TRUE(Go(30 * 60)) << "the work step ended";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0]["ok"].get<bool>());
    EXPECT_NE(lines[0].dump().find("altered character came near"), std::string::npos) << lines[0].dump();
    EXPECT_EQ(State(), State::Play);
}

// Waiting in the dark for the lights with a wary distance of three metres, the player steps away from
// an altered character that stands a metre and a half off, and lets go of the stick as the wait ends.
TEST_F(WaryStepsTest, AWaryWaitStepsAwayFromAnAlteredCharacterAndStopsWithTheWait) {
    const std::vector<Vector3> way = WayToTheMachine();
    ASSERT_GE(way.size(), 2u);
    // Out of the car, on the way to the machine, with the altered character further along it.
    character->transform().SetPosition(Along(way, 1.5f));
    Frames(3);
    Game().IsLightOn = false;
    const Vector3 at = Along(way, 3.0f);
    altered->SetActive(true);
    altered->transform().SetPosition(at);
    Load(R"([{"expect": {"field": "IsLightOn", "equals": true}, "within": 3, "wary": 3}])");
    const float before = Flat(character->transform().position(), at);
    EXPECT_TRUE(Go(4 * 60)) << "the wait ended";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0]["ok"].get<bool>()) << "the lights stayed off";
    EXPECT_GE(Flat(character->transform().position(), at), before + 1.0f) << "stepped away while it waited";
    const Vector3 stopped = character->transform().position();
    Frames(30);
    EXPECT_LT(Flat(character->transform().position(), stopped), 0.05f) << "the stick let go";
}

// A wary wait keeps to its place: stepped away from an altered character that came a metre and a
// half off, the player stays away while it stands by the way back and, once it has gone, walks
// back to where it waited (at a switch, that is where the lights are turned off again).
TEST_F(WaryStepsTest, AWaryWaitGoesBackToItsPlaceOnceTheAlteredCharacterHasGone) {
    const std::vector<Vector3> way = WayToTheMachine();
    ASSERT_GE(way.size(), 2u);
    character->transform().SetPosition(Along(way, 1.5f));
    Frames(3);
    const Vector3 place = character->transform().position();
    Game().IsLightOn = false;
    const Vector3 at = Along(way, 3.0f);
    altered->SetActive(true);
    altered->transform().SetPosition(at);
    Load(R"([{"expect": {"field": "IsLightOn", "equals": true}, "within": 12, "wary": 3}])");
    EXPECT_FALSE(Go(4 * 60)) << "the wait went on";
    const float away = Flat(character->transform().position(), place);
    EXPECT_GE(away, 1.0f) << "stepped away while it stood there";
    // Out of view, under the floor.
    altered->transform().SetPosition(at + Vector3{0, -20, 0});
    EXPECT_FALSE(Go(5 * 60)) << "the wait went on";
    EXPECT_LT(Flat(character->transform().position(), place), 0.2f) << "back at its place, from " << away << " m off";
    const Vector3 stopped = character->transform().position();
    Frames(30);
    EXPECT_LT(Flat(character->transform().position(), stopped), 0.05f) << "holds still there";
}
