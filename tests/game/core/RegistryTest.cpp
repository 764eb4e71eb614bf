// Scene registries: held registrations, the count event, direct removal.
#include <gtest/gtest.h>

#include <functional>

#include "game/core/Registries/CameraRegisterBehavior.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Registries/MachinePointsRegistry.h"
#include "tests/support/EngineFixture.h"

using namespace Registries;
using Engine::GameObject;

namespace {

// Drives the registries through their static calls, both with and without a registry object in the
// scene. Objects added while no registry exists wait in TempList, and the next registry component
// to be created takes them over into its MainList. The fixture keeps the number sent with each
// OnModify event in counts, so a test can compare the whole sequence. A test that adds OnCount as
// a listener removes it again before it ends, because the listener points at the fixture.
class RegistryTest : public Testing::EngineFixture {
public:
    void OnCount(int count) { counts.push_back(count); }
    std::vector<int> counts;
};

}  // namespace

TEST_F(RegistryTest, RegistrationsBeforeTheRegistryWakesAreHandedOverInOrder) {
    MachinePointsRegistry::OnModify().Add(this, &RegistryTest::OnCount);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    MachinePointsRegistry::Add(a);
    MachinePointsRegistry::Add(b);
    EXPECT_FALSE(MachinePointsRegistry::HasElements()) << "held, not yet in a registry";
    auto* registry = GameObject::Create("Registry")->AddComponent<MachinePointsRegistry>();
    // Stops the test on a wrong size, since the next lines index the list.
    ASSERT_EQ(registry->MainList.size(), 2u);
    EXPECT_EQ(registry->MainList[0].Get(), a);
    EXPECT_EQ(registry->MainList[1].Get(), b);
    EXPECT_TRUE(MachinePointsRegistry::TempList().empty());
    // The two Add calls reported 1 and 2 while the objects were still held, so a registry that
    // reported them again on waking would make this list longer.
    EXPECT_EQ(counts, (std::vector<int>{1, 2})) << "no count event for the handed-over ones";
    MachinePointsRegistry::OnModify().Remove(this, &RegistryTest::OnCount);
}

TEST_F(RegistryTest, DuplicatesAndRemovalOfUnknownObjects) {
    auto* registry = GameObject::Create("Registry")->AddComponent<MachinePointsRegistry>();
    MachinePointsRegistry::OnModify().Add(this, &RegistryTest::OnCount);
    GameObject* a = GameObject::Create("A");
    GameObject* stranger = GameObject::Create("Stranger");
    MachinePointsRegistry::Add(a);
    MachinePointsRegistry::Add(a);
    MachinePointsRegistry::Remove(stranger);
    MachinePointsRegistry::Remove(a);
    // Adding A gives 1, and adding it again gives 2 because duplicates are kept. Removing the
    // stranger takes nothing out but still reports 2, and removing A takes out one of its two
    // entries and reports 1.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 2, 1}));
    EXPECT_EQ(registry->MainList.size(), 1u);
    MachinePointsRegistry::RemoveDirect(a);
    EXPECT_EQ(counts.size(), 4u) << "direct removal reports nothing";
    EXPECT_FALSE(MachinePointsRegistry::HasElements());
    MachinePointsRegistry::OnModify().Remove(this, &RegistryTest::OnCount);
}

TEST_F(RegistryTest, DestroyedRegistryReadsAsAbsentAndNewRegistrationsWaitForTheNextOne) {
    GameObject* holder = GameObject::Create("Registry");
    holder->AddComponent<MachinePointsRegistry>();
    Engine::Destroy(holder);
    // Lets a frame pass first, so that A is registered when the old registry is gone.
    Step();
    GameObject* a = GameObject::Create("A");
    MachinePointsRegistry::Add(a);
    EXPECT_EQ(MachinePointsRegistry::TempList().size(), 1u);
    auto* next = GameObject::Create("Next")->AddComponent<MachinePointsRegistry>();
    EXPECT_EQ(next->MainList.size(), 1u);
}

TEST_F(RegistryTest, RegisterBehaviourFollowsEnableAndDisable) {
    auto* registry = GameObject::Create("Cameras")->AddComponent<CameraRegistry>();
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<CameraRegisterBehavior>();
    EXPECT_EQ(registry->MainList.size(), 1u);
    // Nothing calls Remove here: switching the object off is enough to take the camera out.
    camera->SetActive(false);
    EXPECT_TRUE(registry->MainList.empty());
}

// However a held registrant leaves before the registry wakes, it is not handed over.
TEST_F(RegistryTest, HeldRegistrantThatLeftBeforeTheRegistryWakesIsNotHandedOver) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> leave;
    };
    const Case cases[] = {
        {"destroyed", [](GameObject* object) { Engine::Destroy(object); }},
        {"removed directly", [](GameObject* object) { MachinePointsRegistry::RemoveDirect(object); }},
        {"removed", [](GameObject* object) { MachinePointsRegistry::Remove(object); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The held list is static and outlives a case, so each case starts by emptying it.
        MachinePointsRegistry::ResetForTests();
        GameObject* gone = GameObject::Create("Gone");
        GameObject* kept = GameObject::Create("Kept");
        MachinePointsRegistry::Add(gone);
        MachinePointsRegistry::Add(kept);
        c.leave(gone);
        Step();
        auto* registry = GameObject::Create("Registry")->AddComponent<MachinePointsRegistry>();
        ASSERT_EQ(registry->MainList.size(), 1u);
        EXPECT_EQ(registry->MainList[0].Get(), kept);
        // A registry left alive would take the next case's objects directly, and they would never
        // be held.
        Engine::Destroy(&registry->gameObject());
        Step();
    }
}
