// The mechanics the battle pass unlocks on a generated floor, started as a ride starts it: neither the
// light switch nor a vending machine before level 2; once vending is unlocked a vending machine stands
// on every floor, on a dead end's spot for it (or, on a floor without one, on a machine spot no machine
// took); using it asks for the vending screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "content/templates/FloorObjects.h"
#include "content/templates/OnlineForms.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/core/Registries/MachinePointsRegistry.h"
#include "game/core/Registries/MachineRegistry.h"
#include "game/core/Registries/VendingPointsRegistry.h"
#include "game/world/Interactable/Switch.h"
#include "game/world/Interactable/Vending.h"
#include "game/world/Level/Generator.h"
#include "game/world/Level/LevelController.h"
#include "tests/support/GameHarness.h"

using Types::State;

namespace {

class MechanicFloorTest : public Testing::GameHarness {
protected:
    // Boots a ride on a profile of `exp` experience and waits for its first floor to stand.
    void StartFloor(int exp, bool again = false) {
        if (again) {
            Reopen("Floor");
        } else {
            Boot("Floor");
        }
        // Before the floor's jobs spawn anything.
        Game().SetExp(exp);
        ASSERT_TRUE(FramesUntil([] { return State() == State::Play && FloorStands(); }));
    }
};

}  // namespace

TEST_F(MechanicFloorTest, NeitherAVendingMachineNorALightSwitchStandsBeforeTheyAreUnlocked) {
    StartFloor(99);  // level 1
    EXPECT_TRUE(Engine::World::Current().FindObjectsOfType<Interactable::Vending>().empty());
    EXPECT_TRUE(Engine::World::Current().FindObjectsOfType<Interactable::Switch>().empty());
}

// The two mechanics' templates as any scene may place them: below the level that unlocks them they
// take themselves away; their online forms stay on every peer, whose floor's holder spawned them by its
// own pass.
TEST_F(MechanicFloorTest, TheSwitchAndTheVendingMachineStayOnlyFromTheirLevelButTheirOnlineFormsAlways) {
    Boot("Floor");
    struct Case {
        std::string name;
        int exp;
        bool stays;
    };
    const std::string lights = Content::SWITCH_TEMPLATE;
    const std::string vending = Content::VENDING_TEMPLATE;
    const Case cases[] = {
        {lights, 99, false},
        {lights, 100, true},
        {vending, 99, false},
        {vending, 100, true},
        {Content::OnlineTemplateName(lights), 0, true},
        {Content::OnlineTemplateName(vending), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " at " + std::to_string(c.exp));
        Game().SetExp(c.exp);
        Engine::GameObject* made = Engine::Templates::Instantiate(c.name);
        ASSERT_NE(made, nullptr);
        const Engine::Ref<Engine::GameObject> placed(made);
        Frames(2);
        EXPECT_EQ(placed.IsAlive(), c.stays);
        if (placed.IsAlive()) Engine::Destroy(placed.Get());
    }
}

// A start under a fixed seed makes its floors' sources from it as a fresh process does: the same seed,
// on a start of the same profile, gives the generators and the controller the same seeds, so that the
// seed a floor's trace names rebuilds it.
TEST_F(MechanicFloorTest, AFixedSeedGivesEachStartTheSameFloorSeeds) {
    const auto start = [this](bool again) {
        Engine::Random::SetBaseSeed(23);
        StartFloor(100, again);
        std::vector<std::uint64_t> seeds;
        Level::LevelController* level = Level::LevelController::Current();
        if (!level) return seeds;
        seeds.push_back(level->RandomSource().Seed());
        for (const auto& generator : level->Generators) {
            if (generator) seeds.push_back(generator->RandomSource().Seed());
        }
        return seeds;
    };
    const std::vector<std::uint64_t> first = start(false);
    ASSERT_GT(first.size(), 1u);
    EXPECT_EQ(start(true), first);
    Engine::Random::SetBaseSeed(std::nullopt);
}

// One vending machine on every floor, whatever its map and however many machines it holds: on the
// floor's vending spot nearest its start, else on a machine spot no machine took; never on a machine.
TEST_F(MechanicFloorTest, EveryFloorHasOneUsableVendingMachineOnceVendingIsUnlocked) {
    std::vector<std::uint64_t> seeds(24);
    std::iota(seeds.begin(), seeds.end(), 1);
    // And one whose five machines fill every machine spot of a floor without a room facing a machine
    // with a closed wall.
    seeds.push_back(273);
    for (std::uint64_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Each start a ride more on the same profile: the first plays the first run's small floor.
        Engine::Random::SetBaseSeed(seed);
        StartFloor(100, seed != seeds.front());  // level 2
        Level::LevelController* level = Level::LevelController::Current();
        ASSERT_NE(level, nullptr);
        // Then a floor with a machine on every spot a department's floors can fill.
        for (int machines : {level->MachinesCount, 5}) {
            SCOPED_TRACE(std::to_string(machines) + " machines asked for");
            if (machines != level->MachinesCount) {
                level->Cleanup();
                level->MachinesCount = machines;
                level->Init();
                ASSERT_TRUE(FramesUntil([level] { return level->IsInit(); }));
            }
            const std::vector<Interactable::Vending*> vending =
                Engine::World::Current().FindObjectsOfType<Interactable::Vending>();
            ASSERT_EQ(vending.size(), 1u)
                << Registries::MachinePointsRegistry::Current()->MainList.size() << " machine spots, "
                << Registries::VendingPointsRegistry::Current()->MainList.size() << " vending spots, "
                << Registries::MachineRegistry::Current()->MainList.size() << " machines";
            const Engine::Vector3 at = vending[0]->transform().position();
            const auto nearest = [](const Registries::VendingPointsRegistry::List& spots) {
                float best = 1e9f;
                for (const auto& spot : spots) best = std::min(best, spot->transform().position().SqrMagnitude());
                return best;
            };
            const auto& vendingSpots = Registries::VendingPointsRegistry::Current()->MainList;
            const auto& spots =
                vendingSpots.empty() ? Registries::MachinePointsRegistry::Current()->MainList : vendingSpots;
            bool onASpot = false;
            for (const auto& spot : spots)
                onASpot |= Engine::Vector3::Distance(spot->transform().position(), at) < 0.01f;
            EXPECT_TRUE(onASpot) << (vendingSpots.empty() ? "a machine spot" : "a vending spot");
            if (!vendingSpots.empty()) {
                EXPECT_NEAR(at.SqrMagnitude(), nearest(vendingSpots), 1e-3f) << "the nearest";
            }
            for (const auto& machine : Registries::MachineRegistry::Current()->MainList) {
                EXPECT_GT(Engine::Vector3::Distance(machine->transform().position(), at), 0.5f) << "not on a machine";
            }
            const Interactable::InteractParams use = vending[0]->StartInteract();
            EXPECT_TRUE(use.EmitNewState);
            EXPECT_EQ(use.NewState, State::Vending);
            EXPECT_FALSE(use.HasProcess);
        }
    }
    Engine::Random::SetBaseSeed(std::nullopt);
}
