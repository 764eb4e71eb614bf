// The mechanics the battle pass unlocks on a generated floor, started as a ride starts it: a vending
// machine stands on a machine spot no machine took once vending is unlocked (a floor whose every spot
// holds a machine has none), and none before; using it asks for the vending screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Registries/MachinePointsRegistry.h"
#include "game/core/Registries/MachineRegistry.h"
#include "game/world/Interactable/Vending.h"
#include "game/world/Level/LevelController.h"
#include "tests/support/GameHarness.h"

using Types::State;

namespace {

class MechanicFloorTest : public Testing::GameHarness {
protected:
    // Boots a ride on a profile of `exp` experience and waits for its first floor to stand.
    void StartFloor(int exp) {
        Boot("Floor");
        // Before the floor's jobs spawn anything.
        Game().SetExp(exp);
        ASSERT_TRUE(FramesUntil([] {
            Level::LevelController* level = Level::LevelController::Current();
            return State() == State::Play && level && level->IsInit();
        }));
    }
};

}  // namespace

TEST_F(MechanicFloorTest, NoVendingMachineStandsBeforeVendingIsUnlocked) {
    StartFloor(99);  // level 1
    EXPECT_TRUE(Engine::World::Current().FindObjectsOfType<Interactable::Vending>().empty());
}

TEST_F(MechanicFloorTest, AVendingMachineStandsOnAFreeMachineSpotOnceVendingIsUnlocked) {
    StartFloor(100);  // level 2
    // The next floor of the ride with one machine, so that its other spots are free.
    Level::LevelController* level = Level::LevelController::Current();
    level->Cleanup();
    level->MachinesCount = 1;
    level->Init();
    ASSERT_TRUE(FramesUntil([level] { return level->IsInit(); }));
    ASSERT_GE(Registries::MachinePointsRegistry::Current()->MainList.size(), 2u) << "a floor of several rooms";
    const std::vector<Interactable::Vending*> vending =
        Engine::World::Current().FindObjectsOfType<Interactable::Vending>();
    ASSERT_EQ(vending.size(), 1u) << Registries::MachinePointsRegistry::Current()->MainList.size() << " spots, "
                                  << Registries::MachineRegistry::Current()->MainList.size() << " machines";
    const Engine::Vector3 at = vending[0]->transform().position();
    bool onASpot = false;
    for (const auto& spot : Registries::MachinePointsRegistry::Current()->MainList) {
        onASpot |= Engine::Vector3::Distance(spot->transform().position(), at) < 0.01f;
    }
    EXPECT_TRUE(onASpot) << "stands where a machine could";
    for (const auto& machine : Registries::MachineRegistry::Current()->MainList) {
        EXPECT_GT(Engine::Vector3::Distance(machine->transform().position(), at), 0.5f) << "not on a machine";
    }
    const Interactable::InteractParams use = vending[0]->StartInteract();
    EXPECT_TRUE(use.EmitNewState);
    EXPECT_EQ(use.NewState, State::Vending);
    EXPECT_FALSE(use.HasProcess);
}
