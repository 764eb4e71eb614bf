// Agents walking the navigation mesh: arrival, stopping, speed, warps and re-placement.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Time.h"
#include "tests/engine/navigation/NavTestScene.h"

using namespace Engine;
using namespace NavTest;

namespace {

// Runs agents over a baked floor with a wall, in fixed steps of a sixtieth of a second so that
// distances can be worked out from speed and frame count. The fixture builds the scene, bakes the
// mesh and creates agents; a test then gives a destination and steps frames, often through
// RunUntil. Later tests disturb the walk by warping, pushing or disabling the agent, or by
// rebuilding or removing the mesh. Heights get a looser tolerance than positions on the floor
// plane.
constexpr double FRAME = 1.0 / 60.0;

class NavMeshAgentTest : public Testing::EngineFixture {
protected:
    // The scene has to stand before the bake that reads it. If the bake fails, the fatal assertion
    // keeps the test body from running.
    void SetUp() override {
        EngineFixture::SetUp();
        MakeWallScene();
        surface = MakeSurface();
        ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    }

    // The object is put in place before the component is added, so the agent starts from that spot
    // and not from the origin. An acceleration of 50 reaches the default speed of 4 in 0.08
    // seconds, about five frames.
    NavMeshAgent* MakeAgent(Vector3 at, float speed = 4.0f) {
        GameObject* go = GameObject::Create("Agent");
        go->transform().SetPosition(at);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(speed);
        agent->SetAcceleration(50);
        return agent;
    }

    // Steps frames until `done` holds or `seconds` of frames ran; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        // The condition is tested before each step and once more after the last, so a condition
        // that also records data sees the starting state and every frame after it.
        for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
            if (done()) return true;
            Step(1, FRAME);
        }
        return done();
    }

    // Kept so that tests can bake again or remove the mesh through the same surface.
    NavMeshSurface* surface = nullptr;
};

// Distance on the floor plane. Height is left out because an agent on the mesh may stand slightly
// above or below the height asked for.
float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

TEST_F(NavMeshAgentTest, ReachesItsDestinationRoundTheWallAndStopsWithinStoppingDistance) {
    for (float stopping : {0.0f, 1.5f}) {
        NavMeshAgent* agent = MakeAgent({0, 0, -5});
        agent->SetStoppingDistance(stopping);
        const Vector3 target{0, 0, 5};
        ASSERT_TRUE(agent->SetDestination(target));
        EXPECT_FALSE(agent->pathPending());
        EXPECT_TRUE(agent->hasPath());
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
        // The straight line through the wall is exactly 10 long, so any way round must be longer.
        EXPECT_GT(agent->remainingDistance(), 10.0f);  // round the wall, not through it

        float last = agent->remainingDistance();
        // The flags gather what went wrong during the walk and are checked once afterwards, so a
        // fault is not reported again for each frame.
        bool decreasing = true, crossedBesideWall = true, tooFast = false;
        Vector3 previous = agent->transform().position();
        bool arrived = RunUntil([&] {
            Vector3 p = agent->transform().position();
            // A change of sign in z between two frames means the agent passed the wall's line,
            // which is allowed only at x = 5 or beyond.
            if ((previous.z < 0) != (p.z < 0) && p.x < 5.0f) crossedBesideWall = false;
            if (agent->remainingDistance() > last + 1e-4f) decreasing = false;
            if (agent->velocity().Magnitude() > agent->speed() + 1e-3f) tooFast = true;
            previous = p;
            last = agent->remainingDistance();
            // Both halves are needed: an agent may already be within its stopping distance while
            // it is still slowing down.
            return agent->remainingDistance() <= agent->stoppingDistance() && agent->velocity().Magnitude() == 0.0f;
        });
        ASSERT_TRUE(arrived) << "stopping " << stopping;
        EXPECT_TRUE(decreasing) << "stopping " << stopping;
        EXPECT_TRUE(crossedBesideWall) << "stopping " << stopping;
        EXPECT_FALSE(tooFast) << "stopping " << stopping;
        float gap = Flat(agent->transform().position(), target);
        EXPECT_LE(gap, stopping + 0.05f) << "stopping " << stopping;
        // With a stopping distance of 1.5 the gap must lie between 1.2 and 1.55, so walking on to
        // the target fails as well as stopping early.
        if (stopping > 0) {
            EXPECT_GT(gap, stopping - 0.3f);
        }
        // It stays where it stopped.
        Vector3 stopped = agent->transform().position();
        Step(30, FRAME);
        // Exact equality, so that even a slow drift is caught.
        EXPECT_EQ(agent->transform().position(), stopped);
        // The next round starts another agent at the same place, so this one is removed and a
        // frame is run first.
        Destroy(&agent->gameObject());
        Step();
    }
}

TEST_F(NavMeshAgentTest, WalksAtItsSpeedAndFacesWhereItGoes) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -5}, 2.0f);
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    Step(60, FRAME);  // one second, the last of it at full speed
    // Speeding up to 2 at 50 per second squared costs 2 * 2 / (2 * 50) = 0.04 of distance, which
    // the tolerance of 0.1 covers.
    EXPECT_NEAR(agent->transform().position().x, -8 + 2.0f, 0.1f);
    EXPECT_NEAR(agent->velocity().x, 2.0f, 0.01f);
    EXPECT_NEAR(agent->remainingDistance(), 16 - 2.0f, 0.1f);
    EXPECT_LT(Vector3::Angle(agent->transform().forward(), Vector3::Right()), 1.0f);
}

TEST_F(NavMeshAgentTest, SeveralAgentsMoveAtOnce) {
    struct Trip {
        Vector3 from, to;
    };
    // The routes cross near the middle and two of them are each other's reverse. All destinations
    // are given before the first step, so the agents are under way together.
    const Trip trips[] = {{{-8, 0, -8}, {8, 0, 8}}, {{8, 0, 8}, {-8, 0, -8}}, {{-8, 0, 8}, {8, 0, -8}}};
    std::vector<NavMeshAgent*> agents;
    for (const Trip& t : trips) {
        agents.push_back(MakeAgent(t.from));
        ASSERT_TRUE(agents.back()->SetDestination(t.to));
    }
    Step(1, FRAME);
    for (NavMeshAgent* a : agents) EXPECT_GT(a->velocity().Magnitude(), 0.0f);
    ASSERT_TRUE(RunUntil([&] {
        for (NavMeshAgent* a : agents)
            if (a->remainingDistance() > 0) return false;
        return true;
    }));
    // Agents were added in the order of the trips, so one index serves both.
    for (size_t i = 0; i < agents.size(); ++i) EXPECT_LT(Flat(agents[i]->transform().position(), trips[i].to), 0.05f);
}

TEST_F(NavMeshAgentTest, AStoppedAgentKeepsItsPathAndGoesOnWhenReleased) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -5});
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    Step(20, FRAME);
    agent->SetIsStopped(true);
    // Taken after the stop but before any further step: a stopped agent does not coast, so this
    // exact position must hold.
    Vector3 held = agent->transform().position();
    float remaining = agent->remainingDistance();
    Step(30, FRAME);
    EXPECT_EQ(agent->transform().position(), held);
    EXPECT_EQ(agent->velocity(), Vector3::Zero());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), remaining);
    // No new destination is given; the path kept through the stop is enough to go on.
    agent->SetIsStopped(false);
    EXPECT_TRUE(RunUntil([&] { return agent->remainingDistance() == 0.0f; }));
    EXPECT_LT(Flat(agent->transform().position(), {8, 0, -5}), 0.05f);
}

TEST_F(NavMeshAgentTest, NewDestinationsAndResetPath) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -5});
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    Step(30, FRAME);
    // A new order replaces the old path at once and keeps the pace.
    float pace = agent->velocity().Magnitude();
    ASSERT_TRUE(agent->SetDestination({-8, 0, -8}));
    EXPECT_EQ(agent->destination(), Vector3(-8, 0, -8));
    Step(1, FRAME);
    // One frame at an acceleration of 50 changes the speed by about 0.83, too little to reverse a
    // run at 4. The velocity must therefore turn to the new path at once instead of braking first.
    EXPECT_LT(agent->velocity().x, 0.0f);
    EXPECT_NEAR(agent->velocity().Magnitude(), pace, 0.5f);

    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    // Without a path the remaining distance is 0 as well, so that value alone does not prove
    // arrival.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    Vector3 held = agent->transform().position();
    Step(10, FRAME);
    EXPECT_EQ(agent->transform().position(), held);
}

TEST_F(NavMeshAgentTest, DestinationsOffTheMeshFailAndUnreachableOnesGivePartialPaths) {
    Floor({40, 0, 0}, 6, 6);
    // The added floor becomes part of the mesh only through a new bake.
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    NavMeshAgent* agent = MakeAgent({0, 0, -5});
    EXPECT_FALSE(agent->SetDestination({0, 0, 80}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);

    // The island is on another part of the mesh: the agent goes as near as it can.
    ASSERT_TRUE(agent->SetDestination({40, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    // On a partial path the remaining distance counts to the end of that path, so it reaches 0
    // although the destination is still far off.
    ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() == 0.0f; }));
    EXPECT_GT(agent->transform().position().x, 9.0f);
    EXPECT_LT(agent->transform().position().x, 10.0f);
}

TEST_F(NavMeshAgentTest, WarpMovesOntoTheMeshAndKeepsTheDestination) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -5});
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    Step(10, FRAME);

    ASSERT_TRUE(agent->Warp({6, 0.5f, -5}));
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {6, 0, -5}), 0.15f);
    EXPECT_TRUE(agent->hasPath());
    // The path is measured again from the new place: from x = 6 to x = 8 leaves 2.
    EXPECT_NEAR(agent->remainingDistance(), 2.0f, 0.15f);

    Vector3 before = agent->transform().position();
    EXPECT_FALSE(agent->Warp({60, 0, 60}));  // nowhere near a mesh: nothing changes
    EXPECT_EQ(agent->transform().position(), before);
    EXPECT_TRUE(agent->isOnNavMesh());

    // Moving the transform far from outside is a warp too.
    agent->transform().SetPosition({-8, 0.3f, -8});
    Step(1, FRAME);
    EXPECT_LT(Flat(agent->transform().position(), {-8, 0, -8}), 0.2f);
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.15f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_TRUE(RunUntil([&] { return agent->remainingDistance() == 0.0f; }));
    EXPECT_LT(Flat(agent->transform().position(), {8, 0, -5}), 0.05f);
}

TEST_F(NavMeshAgentTest, SmallPushesFromOutsideKeepThePathAndThePace) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -5});
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    Step(30, FRAME);
    const float pace = agent->velocity().Magnitude();
    // A body settling under gravity and a shove sideways, every frame.
    for (int i = 0; i < 30; ++i) {
        // Over 30 frames this adds up to 0.3 down and 0.6 sideways. The height check below allows
        // 0.15, so the drop must be taken back, while at least half of the shove must remain.
        agent->transform().SetPosition(agent->transform().position() + Vector3{0, -0.01f, 0.02f});
        Step(1, FRAME);
        // Only x is compared, because the shove and the way back to the path act along z.
        EXPECT_NEAR(agent->velocity().x, pace, 0.3f) << i;
    }
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.15f);  // held on the mesh
    EXPECT_GT(agent->transform().position().z, -5 + 0.3f);      // the shove moved it
    // Shoves into the wall stop at the walkable edge: the agent radius off the wall, rounded out
    // to whole cells.
    for (int i = 0; i < 6; ++i) {
        // Six shoves make 5.4, enough to carry the agent from about z = -4.5 through the wall if
        // nothing held it.
        agent->transform().SetPosition(agent->transform().position() + Vector3{0, 0, 0.9f});
        Step(1, FRAME);
    }
    // Confirms that the agent is still beside the wall, where the limits on z apply. They work out
    // as -0.55 for the wall's face plus the radius, and -1.1 with the allowance for cells.
    EXPECT_LT(agent->transform().position().x, 5.0f);
    EXPECT_LT(agent->transform().position().z, -0.25f - 0.3f);
    EXPECT_GT(agent->transform().position().z, -0.25f - 0.3f - 2 * 0.25f - 0.05f);
    EXPECT_TRUE(RunUntil([&] { return agent->remainingDistance() == 0.0f; }));
}

TEST_F(NavMeshAgentTest, DisablingLeavesTheMeshAndEnablingPlacesOnTheNearestPoint) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -5});
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    // Disabling drops the path and takes the agent off the mesh at once, and orders given in that
    // state are refused with false.
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->SetDestination({8, 0, -5}));
    EXPECT_FALSE(agent->Warp({0, 0, -5}));

    // Moved while disabled (a reset or a leap), to a point beside the walkable area and above it.
    agent->transform().SetPosition({3, 0.6f, 0.2f});  // against the wall's face
    Vector3 held = agent->transform().position();
    Step(5, FRAME);
    // A disabled agent leaves its transform alone, even at a spot off the mesh.
    EXPECT_EQ(agent->transform().position(), held);
    // Placement happens within this call: the checks that follow run without a step in between.
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    Vector3 placed = agent->transform().position();
    EXPECT_NEAR(placed.y, 0.0f, 0.15f);
    EXPECT_GT(placed.z, 0.25f + 0.2f);  // pushed off the wall by the agent radius
    EXPECT_LT(Flat(placed, {3, 0, 0.2f}), 1.0f);
    // The path was dropped on disabling, so the agent is given a new destination.
    EXPECT_TRUE(agent->SetDestination({3, 0, 5}));
}

TEST_F(NavMeshAgentTest, AgentsFollowTheMeshWhenItIsRebuiltOrRemoved) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -5});
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    Step(10, FRAME);

    // The floor rises by half a metre: the agent is put on the new mesh and goes on.
    for (GameObject* go : World::Current().Objects()) {
        // The agent itself is not moved here, so its new height has to come from the rebuild.
        if (go->name() == "Floor" || go->name() == "Wall") go->transform().Translate({0, 0.5f, 0}, true);
    }
    // The bake itself re-places agents and keeps their destinations, as no step runs before the
    // checks. The destination was given at height 0 and still counts on a floor at 0.5.
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().y, 0.5f, 0.15f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_TRUE(RunUntil([&] { return agent->remainingDistance() == 0.0f; }));
    EXPECT_LT(Flat(agent->transform().position(), {8, 0, -5}), 0.05f);

    surface->RemoveData();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, -5}));
}

TEST_F(NavMeshAgentTest, AnAgentSpawnedAwayAndMovedOntoTheMeshInTheSameFrameIsQuiet) {
    // Recording starts before the agent is created, so a message from its creation would be caught
    // too.
    Testing::LogRecorder log;
    NavMeshAgent* agent = MakeAgent({0, 0, 90});  // where a template stands, far from the floor
    // Switching off, moving and switching on again all happen before the first step, which is when
    // an agent without a mesh reports it.
    agent->gameObject().SetActive(false);
    agent->transform().SetPosition({2, 0, -3});
    agent->gameObject().SetActive(true);
    Step(3, FRAME);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
}

TEST_F(NavMeshAgentTest, AnAgentEnabledBeforeItsMeshIsPlacedWhenTheMeshIsBuilt) {
    surface->RemoveData();
    Testing::LogRecorder log;
    NavMeshAgent* agent = MakeAgent({2, 0, -3});
    EXPECT_FALSE(agent->isOnNavMesh());
    Step(3, FRAME);
    EXPECT_EQ(log.Lines().size(), 1u);  // once, at its first step, that there is no mesh where it stands
    EXPECT_FALSE(agent->SetDestination({2, 0, -6}));
    // The agent is not enabled again; building a mesh also picks up agents that were waiting
    // without one.
    ASSERT_TRUE(surface->BuildNavMesh().IsOk());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({2, 0, -6}));
}

// Records the agent's position from Update and LateUpdate.
class Watcher : public Component {
public:
    // Must be set before the first step, because both callbacks use it without a check.
    NavMeshAgent* agent = nullptr;
    float inUpdate = 0, inLateUpdate = 0;

protected:
    void Update() override { inUpdate = agent->transform().position().x; }
    void LateUpdate() override { inLateUpdate = agent->transform().position().x; }
};

TEST_F(NavMeshAgentTest, AgentsMoveAfterUpdateAndBeforeLateUpdate) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -5});
    auto* watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
    watcher->agent = agent;
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    Step(1, FRAME);
    // Update still sees the starting position and LateUpdate sees the moved one. Code that follows
    // an agent from LateUpdate therefore works with this frame's position.
    EXPECT_FLOAT_EQ(watcher->inUpdate, -8.0f);
    EXPECT_GT(watcher->inLateUpdate, -8.0f);

    // Frozen time freezes agents.
    Time::SetTimeScale(0);
    float x = agent->transform().position().x;
    Step(10, FRAME);
    // With a time scale of 0 the frames still run but no game time passes, so the position must
    // match exactly.
    EXPECT_EQ(agent->transform().position().x, x);
}

TEST_F(NavMeshAgentTest, SettingsRefuseValuesThatWouldBreakMovement) {
    NavMeshAgent* agent = MakeAgent({0, 0, -5}, 3.0f);
    Testing::LogRecorder log;
    // The three messages are announced in the order of the calls below. Refused values leave the
    // old setting in place, as the speed of 3 shows.
    ExpectLogError("NavMeshAgent.SetSpeed: NaN is not a finite number; the value is kept");
    ExpectLogError("NavMeshAgent.SetStoppingDistance: Infinity is not a finite number; the value is kept");
    ExpectLogError("NavMeshAgent.SetVelocity: the velocity is not finite; it is kept");
    agent->SetSpeed(std::nanf(""));
    agent->SetStoppingDistance(INFINITY);
    agent->SetVelocity({std::nanf(""), 0, 0});
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(agent->speed(), 3.0f);
    EXPECT_EQ(agent->stoppingDistance(), 0.0f);
    // Negative but finite, so it is brought up to 0 instead of being refused and leaving the old
    // speed.
    agent->SetSpeed(-2);  // a negative speed is a standstill
    EXPECT_EQ(agent->speed(), 0.0f);
}

}  // namespace
