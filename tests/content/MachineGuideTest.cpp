// The first run's ribbons on a real floor: from the player's start to a machine along the
// navigation mesh once the floor stands, hidden when a machine is finished and followed by one back
// to the return exit; none on a later run, and none back before the way there was drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/templates/FloorObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/MachineRegistry.h"
#include "game/progression/Guide/MachineGuide.h"
#include "game/world/Level/LevelController.h"
#include "tests/support/GameHarness.h"

using Engine::Vector3;
using Types::State;

namespace {

class MachineGuideTest : public Testing::GameHarness {
protected:
    // Starts a ride from the menu on a profile that has begun `rides` rides before.
    void Ride(int rides) {
        Boot();
        ASSERT_TRUE(FramesUntil([] { return State() == State::Menu; }));
        Game().SetSpSessionsCount(rides);
        Request(State::BpSpInit);
        ASSERT_TRUE(FramesUntil([] { return FloorStands() && State() == State::Play; }));
        guide = Engine::World::Current().FindObjectOfType<Guide::MachineGuide>();
        ASSERT_NE(guide, nullptr);
    }

    std::vector<Engine::GameObject*> Ribbons() const {
        std::vector<Engine::GameObject*> ribbons;
        for (Engine::Transform* child : guide->transform().children()) {
            if (child->gameObject().name() == "GuideMesh" && !child->gameObject().IsDestroying())
                ribbons.push_back(&child->gameObject());
        }
        return ribbons;
    }
    // The ends of a ribbon's flat band, on the ground.
    static std::pair<Vector3, Vector3> Ends(const Engine::GameObject& ribbon) {
        const auto& v = ribbon.transform()
                            .Find("GuideMeshHorizontal")
                            ->gameObject()
                            .GetComponent<Engine::MeshFilter>()
                            ->sharedMesh()
                            ->vertices();
        return {(v[0] + v[1]) * 0.5f, (v[v.size() - 2] + v[v.size() - 1]) * 0.5f};
    }
    static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    Guide::MachineGuide* guide = nullptr;
};

TEST_F(MachineGuideTest, TheFirstRunIsLedToAMachineAndBackToTheReturnExit) {
    Ride(0);
    ASSERT_TRUE(FramesUntil([this] { return !Ribbons().empty(); }, 120)) << "half a second after the machines came";
    ASSERT_NE(guide->Guide1(), nullptr);
    EXPECT_EQ(guide->Guide1()->transform().childCount(), 3);
    Engine::GameObject* machine = Registries::MachineRegistry::First();
    ASSERT_NE(machine, nullptr);
    const auto [from, to] = Ends(*guide->Guide1());
    EXPECT_LT(Flat(from, Content::ELEVATOR_START), 0.3f) << "from the player's start";
    const Vector3 front = machine->transform().position() + machine->transform().forward() * 0.5f;
    // The way ends where the mesh does: an agent's radius and up to a voxel's diagonal short of the
    // machine's body, which on some machines stands a little behind the point half a metre ahead.
    EXPECT_LT(Flat(to, front), 1.0f) << "to the front of the first machine";
    EXPECT_NEAR(from.y, Content::ELEVATOR_START.y + Guide::MachineGuide::OFFSET, 0.05f) << "raised onto the floor";

    Core::EventEmitter::EmitMachineFinish();
    EXPECT_FALSE(guide->Guide1()->activeSelf()) << "the way there goes";
    const auto ribbons = Ribbons();
    ASSERT_EQ(ribbons.size(), 2u);
    const auto [back, exit] = Ends(*ribbons.back());
    const Vector3 exitAt = guide->ReturnTrigger->transform().position();
    EXPECT_LT(Flat(exit, exitAt), 0.6f) << "back to the return exit";
    EXPECT_LT(Flat(back, front), 1.0f);
}

TEST_F(MachineGuideTest, ALaterRunIsNotLed) {
    Ride(1);
    Frames(120);
    EXPECT_TRUE(Ribbons().empty());
    Core::EventEmitter::EmitMachineFinish();
    EXPECT_TRUE(Ribbons().empty());
}

}  // namespace
