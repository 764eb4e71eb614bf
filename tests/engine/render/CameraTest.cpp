// Camera maths: world points to screen pixels and back, the aspect ratio, the projection's depth
// range, view culling, and world matrices kept up a chain.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/internal/RenderMath.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace Engine;

// Checks the camera's screen mapping and the matrices under it against values worked out by hand
// or by a second route. The projection tests send points from world to pixels and back, or along a
// ray, and compare within small tolerances, while the culling test builds its frustum straight
// from a projection matrix. The later tests cover which cameras count as present and whether world
// matrices stay right while the hierarchy above them changes. Most tests build their cameras
// through the fixture and rely on its screen being 800 x 600 at the start.
class CameraTest : public Testing::RenderFixture {};

TEST_F(CameraTest, WorldPointsLandOnTheExpectedPixels) {
    // 800 x 600 screen, 90 degree vertical view: at 10 m the view is 20 m tall, 26.67 m wide.
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    camera->fieldOfView = 90;
    struct Case {
        Vector3 world;
        Vector3 screen;  // pixels from the bottom-left; z metres in front
    };
    // Half the view's height at 10 m is 10 * tan(45) = 10, so y = -5 lands half of 300 pixels
    // below the centre, at 150. Half its width is 10 * 800 / 600 = 13.33, so x = -6.67 lands at
    // 400 - 200 = 200. A point behind the camera keeps its negative z, which is how a caller can
    // tell it from one in front.
    const Case cases[] = {
        {{0, 0, 10}, {400, 300, 10}},
        {{0, 10, 10}, {400, 600, 10}},
        {{0, -5, 10}, {400, 150, 10}},
        {{40.0f / 3.0f, 0, 10}, {800, 300, 10}},
        {{-20.0f / 3.0f, 0, 10}, {200, 300, 10}},
        {{0, 0, -3}, {400, 300, -3}},
    };
    for (const Case& c : cases) {
        Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
        // Only points in front of the camera are taken back to the world; for the one behind, the
        // pixels and the sign of z are all that is checked.
        if (c.screen.z > 0) {
            Vector3 back = camera->ScreenToWorldPoint(s);
            EXPECT_NEAR(Vector3::Distance(back, c.world), 0.0f, 1e-3f);
        }
    }
}

TEST_F(CameraTest, RaysThroughPixelsPassThroughWhatIsShownThere) {
    Camera* camera = MakeCamera({1, 2, -5}, {0, 0, 3});
    camera->fieldOfView = 50;
    camera->nearClipPlane = 0.5f;
    for (Vector3 world : {Vector3{0, 0, 3}, Vector3{2, 1, 0}, Vector3{-3, -1, 8}}) {
        Vector3 screen = camera->WorldToScreenPoint(world);
        Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        // Unit length comes first because the projection below subtracts direction * dot, which
        // gives the distance off the line only for a unit direction.
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        Vector3 toPoint = world - ray.origin;
        // The point lies on the ray: no distance off its line, and ahead of its origin.
        Vector3 off = toPoint - ray.direction * Vector3::Dot(toPoint, ray.direction);
        EXPECT_NEAR(off.Magnitude(), 0.0f, 1e-3f);
        EXPECT_GT(Vector3::Dot(toPoint, ray.direction), 0.0f);
        // The origin is on the near plane.
        Vector3 fromCamera = ray.origin - camera->transform().position();
        EXPECT_NEAR(Vector3::Dot(fromCamera, camera->transform().forward()), 0.5f, 1e-4f);
    }
}

TEST_F(CameraTest, TheAspectFollowsTheScreenUnlessSet) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 1});
    EXPECT_FLOAT_EQ(camera->aspect(), 800.0f / 600.0f);
    Input::SetScreenSize(720, 1280);
    EXPECT_FLOAT_EQ(camera->aspect(), 720.0f / 1280.0f);
    // A set aspect wins over the screen's, which is still 720 x 1280 here.
    camera->SetAspect(2);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    camera->SetAspect(-1);  // not an aspect: back to the screen's
    EXPECT_FLOAT_EQ(camera->aspect(), 720.0f / 1280.0f);
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheDepthRangeAndCullsOutside) {
    glm::mat4 p = RenderMath::Perspective(60, 1.5f, 0.3f, 100);
    // Depth after the perspective divide, for a point straight ahead; z is positive in front of
    // this camera. It must run from -1 at the near plane to 1 at the far one and grow in between,
    // or nearer surfaces would not sort before farther ones.
    auto depth = [&](float z) {
        glm::vec4 clip = p * glm::vec4(0, 0, z, 1);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(depth(0.3f), -1.0f, 1e-4f);
    EXPECT_NEAR(depth(100), 1.0f, 1e-4f);
    EXPECT_LT(depth(10), depth(20));

    RenderMath::Frustum frustum(p);  // a camera at the origin looking along +z
    struct Case {
        Vector3 center;
        bool seen;
    };
    // At z = 10 the right edge is at 10 * tan(30) * 1.5 = 8.66, so the box centred on 9.1 has its
    // centre outside but still reaches in and must be kept. The one at 99.8 likewise crosses the
    // far plane at 100. The rejected boxes lie wholly behind, beyond, beside or above the view.
    const Case cases[] = {
        {{0, 0, 10}, true},   {{0, 0, -10}, false}, {{0, 0, 200}, false},  {{0, 0, 99.8f}, true},
        {{40, 0, 10}, false}, {{0, 40, 10}, false}, {{9.1f, 0, 10}, true},  // straddles the right edge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.Intersects(Bounds(c.center, Vector3::One())), c.seen)
            << c.center.x << "," << c.center.y << "," << c.center.z;
    }
}

TEST_F(CameraTest, CamerasComeInDepthOrderAndMainIsTheTaggedOne) {
    Camera* late = MakeCamera({0, 0, 0}, {0, 0, 1}, 5);
    Camera* early = MakeCamera({0, 0, 0}, {0, 0, 1}, -1);
    Camera* tie = MakeCamera({0, 0, 0}, {0, 0, 1}, 5);
    // Lower depth comes first, and the two cameras at depth 5 keep the order they were made in.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{early, late, tie}));
    EXPECT_EQ(Camera::main(), nullptr);
    tie->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tie);
    // The tag alone is not enough: a disabled camera is no longer the main one. With the early
    // camera's object then inactive too, only the late camera is left in the list.
    tie->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    early->gameObject().SetActive(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{late}));
}

TEST_F(CameraTest, AWorldMatrixSharedUpAChainFollowsEveryChangeAndMatchesTheProduct) {
    GameObject* top = GameObject::Create("Top");
    GameObject* middle = GameObject::Create("Middle", &top->transform());
    GameObject* left = GameObject::Create("Left", &middle->transform());
    GameObject* right = GameObject::Create("Right", &middle->transform());
    GameObject* other = GameObject::Create("Other");
    middle->transform().SetLocalPosition({1, 2, 3});
    left->transform().SetLocalRotation(Quaternion::Euler(10, 20, 30));
    right->transform().SetLocalScale({2, 1, 0.5f});
    other->transform().SetLocalPosition({-5, 0, 0});
    // The matrix multiplied out link by link, with nothing kept.
    auto product = [](const Transform& t) {
        // Each parent is multiplied in on the left while walking up, so the result is root * ... *
        // leaf. Parents and local values are read afresh on every call, which makes this a fair
        // reference after a move or a change of parent.
        glm::mat4 m(1.0f);
        for (const Transform* at = &t; at; at = at->parent()) {
            m = RenderMath::TRS(at->localPosition(), at->localRotation(), at->localScale()) * m;
        }
        return m;
    };
    // Run after every single change, so that a kept matrix which missed that change shows up under
    // its own label. Left and right both hang from the middle, so a stale matrix there would spoil
    // both.
    auto expectProduct = [&](const char* when) {
        SCOPED_TRACE(when);
        // The middle is asked first, so that its children find it kept.
        for (GameObject* go : {middle, left, right}) {
            const glm::mat4 kept = RenderMath::LocalToWorld(go->transform());
            const glm::mat4 made = product(go->transform());
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) EXPECT_NEAR(kept[c][r], made[c][r], 1e-5f) << go->name();
        }
    };
    expectProduct("at first");
    expectProduct("asked again unchanged");
    top->transform().SetLocalPosition({0, 10, 0});
    expectProduct("the top moved");
    top->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    expectProduct("the top turned");
    middle->transform().SetLocalScale({3, 3, 3});
    expectProduct("the middle scaled");
    // From here the top is out of the chain, and changes must reach the three objects through the
    // new parent instead.
    middle->transform().SetParent(&other->transform(), false);
    expectProduct("the middle moved under another object");
    other->transform().SetPosition({0, 0, 7});
    expectProduct("that object moved");
    // The product above shares TRS with the code under test, so the matrix is also compared with
    // the position the transform itself reports: the local origin must land there.
    const glm::vec4 origin = RenderMath::LocalToWorld(left->transform()) * glm::vec4(0, 0, 0, 1);
    const Vector3 expected = left->transform().position();
    EXPECT_NEAR(origin.x, expected.x, 1e-4f);
    EXPECT_NEAR(origin.y, expected.y, 1e-4f);
    EXPECT_NEAR(origin.z, expected.z, 1e-4f);
}
