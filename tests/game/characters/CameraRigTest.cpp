// The camera rig: its flattened axes, turning by drags, the states it works and shows in, following
// the character, and pulling in before walls.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/Traits/CameraBehavior.h"
#include "game/characters/Traits/CameraTargetBehavior.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/online/External/LogsController.h"
#include "tests/game/characters/CharacterFixture.h"
#include "tests/support/Analytics.h"

using Core::EventEmitter;
using Engine::Quaternion;
using Engine::Vector3;
using Testing::ExpectNear;
using Traits::CameraBehavior;

namespace {

// Each test spawns its own character through the base fixture, which has already set the game to
// Play and laid the floor. The rig is then driven by bus events or by setting its transform
// directly, and read back through its angles and position.
class CameraRigTest : public Testing::CharacterFixture {
protected:
    // Adds one mesh child while the character is still dormant and before its traits go on, so
    // that the rig finds exactly one renderer to hide when the camera comes too close.
    Content::CharacterTraits SpawnWithModel() {
        return Spawn(Types::CharacterName::Rollie, Vector3::Zero(), [](Engine::GameObject& root) {
            Engine::GameObject::Create("Body", &root.transform())->AddComponent<Engine::MeshRenderer>();
        });
    }
    // Folds only the pitch into -180..180, so a view tilted up by 30 reads -30 and not 330. Yaw
    // stays as the transform gives it, which is why the expectations hold values such as 260.
    static Vector3 Angles(const CameraBehavior& rig) {
        Vector3 e = rig.transform().localEulerAngles();
        if (e.x > 180) e.x -= 360;
        return e;
    }
    // The start event marks the angles the drag is measured from. Two calls therefore add up,
    // while two rotation events after a single start do not.
    static void Drag(Vector3 value) {
        EventEmitter::EmitRotationStart();
        EventEmitter::EmitRotation(value);
    }
};

TEST_F(CameraRigTest, StartsBehindTheCharacterLookingDownAndGivesFlatAxes) {
    Content::CharacterTraits traits = Spawn();
    CameraBehavior& rig = *traits.Camera;
    // The rig is a sibling of the character, not its child, so the character's own turning does
    // not swing the view.
    EXPECT_EQ(rig.transform().parent(), character->transform().parent());
    ExpectNear(Angles(rig), {25, 180, 0}, "starting pose");
    // Pitched down 25 degrees, the true forward has a y of about -0.42. The flat one drops it and
    // is brought back to length 1, so walking speed does not depend on the tilt.
    ExpectNear(rig.GetForward(), {0, 0, -1}, "forward without its tilt");
    ExpectNear(rig.GetRight(), {-1, 0, 0}, "right");
    ExpectNear(rig.transform().position(), Position() + Vector3{0, rig.Offset, 0}, "on the character");

    // Looking straight down there is no forward: the stick's forward then moves nothing.
    rig.transform().SetRotation(Quaternion::Euler(90, 0, 0));
    // At a pitch of 90 forward is (0, -1, 0), and nothing is left once y is dropped. The result
    // has to be a plain zero, not a division by zero length.
    ExpectNear(rig.GetForward(), Vector3::Zero(), "straight down");
    ExpectNear(rig.GetRight(), {1, 0, 0}, "right straight down");
}

TEST_F(CameraRigTest, DragsTurnFromWhereTheDragBeganWithinTheTiltLimits) {
    Content::CharacterTraits traits = Spawn();
    CameraBehavior& rig = *traits.Camera;
    rig.transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));  // level, so yaw and tilt read apart
    struct Case {
        const char* what;
        Vector3 drag;
        Vector3 expected;  // pitch, yaw, roll after the drag
    };
    // The cases run in order and each starts where the last one ended. Yaw turns 80 degrees per
    // unit: 180 + 80 = 260, then 260 - 40 = 220. Pitch turns 30 per unit with the sign reversed:
    // -30, 0, 30, and then 60 is held at 45.
    const Case cases[] = {
        {"a full drag sideways: 80 degrees of yaw", {0, 1, 0}, {0, 260, 0}},
        {"a new drag starts from there: half the other way", {0, -0.5f, 0}, {0, 220, 0}},
        {"dragging up tilts the view up by up to 30", {1, 0, 0}, {-30, 220, 0}},
        {"dragging down tilts it down", {-1, 0, 0}, {0, 220, 0}},
        {"", {-1, 0, 0}, {30, 220, 0}},
        {"never beyond 45", {-1, 0, 0}, {45, 220, 0}},
        {"never beyond 45, again", {-1, 0, 0}, {45, 220, 0}},
    };
    for (const Case& c : cases) {
        Drag(c.drag);
        ExpectNear(Angles(rig), c.expected, c.what);
    }

    // The same drag moved further replaces the first, it does not add to it.
    rig.transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    // One start and two values: only the last counts, 180 + 0.25 * 80 = 200. Adding them up would
    // give 180 + 40 + 20 = 240.
    EventEmitter::EmitRotationStart();
    EventEmitter::EmitRotation({0, 0.5f, 0});
    EventEmitter::EmitRotation({0, 0.25f, 0});
    ExpectNear(Angles(rig), {0, 200, 0}, "a drag is measured from its start");

    // Outside the states that take drags nothing turns.
    for (Types::State state : {Types::State::Machine, Types::State::Menu}) {
        // The state is written directly and no change is announced, so the rig has to look at the
        // current state when the drag arrives.
        game->state = state;
        Drag({0, 1, 0});
        ExpectNear(Angles(rig), {0, 200, 0}, "ignored outside the working states");
    }
}

TEST_F(CameraRigTest, RelativeStepsAddUpWhenTheRigTakesThem) {
    Content::CharacterTraits traits = Spawn();
    CameraBehavior& rig = *traits.Camera;
    // Changed while enabled: disabling takes away what enabling added, nothing is left listening.
    rig.StandartInput = false;
    rig.SetEnabled(false);
    // The rig subscribed with the flag on and is disabled with it off. Removal must not depend on
    // the flag's present value, or the drag listeners would stay behind.
    EXPECT_FALSE(EventEmitter::OnRotation.HasListeners());
    EXPECT_FALSE(EventEmitter::OnRotationStart.HasListeners());
    rig.SetEnabled(true);
    rig.transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    // Each step is 0.05 * 80 = 4 degrees and adds to the one before, with no start event: 180 - 3
    // * 4 = 168.
    for (int i = 0; i < 3; ++i) EventEmitter::EmitRotationContinuous({0, -0.05f, 0});
    ExpectNear(Angles(rig), {0, 168, 0}, "three steps of 4 degrees");
    Drag({0, 1, 0});
    ExpectNear(Angles(rig), {0, 168, 0}, "drags are not listened to");
}

TEST_F(CameraRigTest, TheFirstDragIsLoggedOnce) {
    auto* logs = Testing::AddAnalytics(*Engine::GameObject::Create("Logs"));
    Spawn();
    Drag({0, 0, 0});
    Drag({0, 0.5f, 0});
    Drag({0, 0.2f, 0});
    // The whole list is compared, so a second "rotate" from any of the three drags would fail
    // here.
    EXPECT_EQ(logs->Events(), (std::vector<External::LogsController::LoggedEvent>{{"rotate", "", ""}}));
}

TEST_F(CameraRigTest, TheCameraIsOnWhileTheCharacterIsAndOffAtTheVendingMachine) {
    // Made before the spawn, so that the registry is there when the rig's camera comes on.
    Engine::GameObject::Create("Cameras")->AddComponent<Registries::CameraRegistry>();
    Content::CharacterTraits traits = Spawn();
    Engine::GameObject& camera = traits.Camera->Camera->gameObject();
    EXPECT_EQ(Engine::Camera::allCameras(), (std::vector<Engine::Camera*>{traits.Camera->Camera.Get()}));
    EXPECT_EQ(Registries::CameraRegistry::First(), &camera);
    EventEmitter::EmitStateChange(Types::State::Vending);
    EXPECT_FALSE(camera.activeSelf());
    EXPECT_EQ(Registries::CameraRegistry::First(), nullptr);
    // Going on from Vending to Machine must not bring the camera back; of the states tried here
    // only Play does.
    EventEmitter::EmitStateChange(Types::State::Machine);
    EXPECT_FALSE(camera.activeSelf());
    EventEmitter::EmitStateChange(Types::State::Play);
    EXPECT_TRUE(camera.activeSelf());

    // The rig is not below the character in the hierarchy, so switching the character off does not
    // reach the camera by itself; the traits have to pass it on.
    character->SetActive(false);
    EXPECT_FALSE(camera.activeSelf());
    character->SetActive(true);
    EXPECT_TRUE(camera.activeSelf());
}

TEST_F(CameraRigTest, TheRigFollowsTheCharacterAndGoesWithIt) {
    Content::CharacterTraits traits = Spawn();
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle in the last
    // check.
    Engine::Ref<Engine::GameObject> rig(&traits.Camera->gameObject());
    EventEmitter::EmitMovement({0, 0, 1});
    FixedSteps(20);
    // Compared within 1e-4 while the character is still walking, so the rig may not lag even one
    // step behind.
    ExpectNear(rig->transform().position(), Position() + Vector3{0, traits.Camera->Offset, 0}, "follows");
    Engine::Destroy(character);
    // Two frames: the rig is not a child that goes down with the character, so its own destruction
    // can come a frame later.
    Step(2);
    EXPECT_FALSE(rig);
}

TEST_F(CameraRigTest, AWallOnTheCameraLayerPullsTheCameraInAndTooCloseHidesTheCharacter) {
    Content::CharacterTraits traits = SpawnWithModel();
    auto* occlusion = traits.Camera->GetComponent<Traits::CameraTargetBehavior>();
    ASSERT_EQ(occlusion->RendererList.size(), 1u);
    Engine::Renderer& body = *occlusion->RendererList[0];
    Engine::Transform& camera = traits.Camera->Camera->transform();
    // The camera sits at a negative local z, behind the pivot; the checks below negate z to get a
    // distance.
    const float away = occlusion->DefaultZ;
    EXPECT_NEAR(camera.localPosition().z, away, 1e-4f);

    // Walls across the view, behind the pivot (the rig looks along -z, so behind is +z).
    const Vector3 pivot = traits.Camera->transform().position();
    Engine::GameObject* ignored = Box("Glass", pivot + Vector3{0, 0, 1.0f}, {4, 4, 0.1f}, 0);
    FixedSteps(1);
    EXPECT_NEAR(camera.localPosition().z, away, 1e-4f) << "a wall on another layer is seen through";
    ignored->SetActive(false);

    struct Case {
        float wall;  // distance from the pivot along the ray, roughly
        bool visible;
    };
    for (const Case c : {Case{1.5f, true}, Case{0.4f, false}}) {
        Engine::GameObject* wall = Box("Wall", pivot, {4, 4, 0.1f}, Traits::CameraTargetBehavior::CAMERA_BLOCK_LAYER);
        // Along the ray from the pivot to the camera's spot, which also tilts down.
        const Vector3 along = (occlusion->From->transform().position() - pivot).Normalized();
        // 0.05 is half the wall's thickness, so its near face stands about c.wall from the pivot:
        // for 1.5 the centre is at 1.55.
        wall->transform().SetPosition(pivot + along * (c.wall + 0.05f));
        wall->transform().SetRotation(traits.Camera->transform().rotation());
        FixedSteps(1);
        // Short of the wall, so that the near plane does not reach through it.
        const float margin = Traits::CameraTargetBehavior::WALL_MARGIN;
        // The distance stops at 0, so a margin larger than the gap never puts the camera in front
        // of the pivot. The tolerance is wider than for the resting place because the wall's
        // distance is only approximate.
        EXPECT_NEAR(-camera.localPosition().z, std::max(c.wall - margin, 0.0f), 0.01f) << c.wall;
        EXPECT_EQ(body.enabled(), c.visible) << c.wall;
        Engine::Destroy(wall);
        // A frame without time lets the destruction take effect, so that the next fixed step finds
        // the view clear.
        Step(1, 0);
        FixedSteps(1);
        EXPECT_NEAR(camera.localPosition().z, away, 1e-4f) << "back once the wall is gone";
        EXPECT_TRUE(body.enabled());
    }
}

}  // namespace
