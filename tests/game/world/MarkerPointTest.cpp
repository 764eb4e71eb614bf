// Marker points: in their registry exactly while enabled, whether the registry woke first or not.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/Registries/MachinePointsRegistry.h"
#include "game/core/Registries/WalkPointRegistry.h"
#include "game/world/Level/MachinePoint.h"
#include "game/world/Level/WalkPoint.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::GameObject;
using Registries::MachinePointsRegistry;

// Switches marker points on and off and compares a registry's list with the points that are
// enabled. One test wakes the registry first and then toggles a point; the other builds its points
// first, so the registry has to collect them as it wakes. The list is read through the static
// Current(), so a registry has to be created before the first check.
class MarkerPointTest : public Testing::EngineFixture {};

TEST_F(MarkerPointTest, APointIsListedWhileEnabledAndLeavesWithoutACountReport) {
    GameObject::Create("Registries")->AddComponent<MachinePointsRegistry>();
    int reports = 0;
    // Subscribed before the point exists, so the single report counted below comes from adding it.
    Engine::Subscription counted = MachinePointsRegistry::OnModify().Subscribe([&](int) { ++reports; });
    GameObject* point = GameObject::Create("Point");
    point->AddComponent<Level::MachinePoint>();
    ASSERT_EQ(MachinePointsRegistry::Current()->MainList.size(), 1u);
    EXPECT_EQ(MachinePointsRegistry::Current()->MainList[0].Get(), point);
    EXPECT_EQ(reports, 1);

    point->SetActive(false);
    EXPECT_TRUE(MachinePointsRegistry::Current()->MainList.empty());
    EXPECT_EQ(reports, 1) << "points leave together with their rooms, unannounced";
    point->SetActive(true);
    EXPECT_EQ(MachinePointsRegistry::Current()->MainList.size(), 1u);
}

TEST_F(MarkerPointTest, PointsOfARoomBuiltBeforeTheRegistryWakesAreHandedOver) {
    GameObject* room = GameObject::Create("Room");
    GameObject::Create("Walk", &room->transform())->AddComponent<Level::WalkPoint>();
    GameObject* gone = GameObject::Create("Gone", &room->transform());
    gone->AddComponent<Level::WalkPoint>();
    // Disabled before the registry wakes, so a list size of 1 shows that the hand-over takes the
    // enabled "Walk" and leaves out its disabled sibling.
    gone->SetActive(false);
    GameObject::Create("Registries")->AddComponent<Registries::WalkPointRegistry>();
    ASSERT_EQ(Registries::WalkPointRegistry::Current()->MainList.size(), 1u);
    EXPECT_EQ(Registries::WalkPointRegistry::Current()->MainList[0]->name(), "Walk");
}

}  // namespace
