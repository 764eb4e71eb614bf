// Frames drawn by GL offscreen, probed where it matters: ambient light by surface direction, the
// sky switched between frames, a second material slot, a projector's blob shadow. Without an
// offscreen GL context (no EGL driver) the tests are skipped.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Projector.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace Engine;

namespace {

constexpr int SIZE = 64;

std::shared_ptr<Material> Flat(const char* shader, Color color) {
    auto material = Material::Create(shader);
    material->SetColor(color);
    return material;
}

std::shared_ptr<Material> SkyOf(Color color) {
    auto sky = Material::Create("Sky");
    for (const char* name : {"_TopColor", "_HorizonColor", "_BottomColor"}) sky->SetColor(name, color);
    return sky;
}

std::string Text(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Within two steps of 8-bit rounding on each channel.
::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 2.5f / 255.0f) {
    if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
        std::fabs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "drawn " << Text(actual) << ", expected " << Text(expected);
}

// The GL driver keeps allocations for the life of the process, found through its own globals; once
// it is unloaded (when the context goes) a leak check at exit would take them for ours. Kept
// loaded, it keeps them reachable, and the leak check still sees everything of ours.
void KeepLoadedLibrariesToTheEnd() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

class EnvironmentFrameTest : public Testing::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Input::SetScreenSize(SIZE, SIZE);
        auto surface = OffscreenSurface::Create();
        KeepLoadedLibrariesToTheEnd();
        if (!surface.IsOk()) GTEST_SKIP() << "no offscreen GL context: " << surface.Error();
        _surface = std::move(surface).Value();
    }
    void TearDown() override {
        _surface.reset();
        RenderFixture::TearDown();
    }

    // Draws a frame and reads it back.
    void Draw() {
        Step();
        _frame = Graphics::CaptureScreen();
        ASSERT_TRUE(_frame);
    }
    Color PixelAt(int x, int yFromTop) const { return Color::FromRgba32(_frame->GetPixel(x, yFromTop)); }
    Color Centre() const { return PixelAt(SIZE / 2, SIZE / 2); }
    // The pixel showing `world` through `camera`.
    Color Seen(const Camera& camera, Vector3 world) const {
        Vector3 screen = camera.WorldToScreenPoint(world);
        return PixelAt(static_cast<int>(screen.x), SIZE - 1 - static_cast<int>(screen.y));
    }

private:
    std::unique_ptr<OffscreenSurface> _surface;
    std::shared_ptr<Texture> _frame;
};

TEST_F(EnvironmentFrameTest, AmbientLightFollowsTheSurfacesUpComponent) {
    const Color sky(0.9f, 0.2f, 0.1f), equator(0.1f, 0.8f, 0.2f), ground(0.2f, 0.1f, 0.9f);
    RenderSettings::SetAmbientSkyColor(sky);
    RenderSettings::SetAmbientEquatorColor(equator);
    RenderSettings::SetAmbientGroundColor(ground);
    RenderSettings::SetFog(false);
    // No light: a white Lit surface shows the ambient colour for its normal alone.
    GameObject* box = CreatePrimitive(PrimitiveType::Box, "Box", nullptr, Flat("Lit", Color::White()));
    Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    camera->clearFlags = CameraClearFlags::SolidColor;

    struct Case {
        const char* face;
        float tilt;  // degrees about x: the box's top face turns with it
        Color expected;
    };
    const Case cases[] = {
        {"up", 0, sky},
        {"sideways", 90, equator},
        {"down", 180, ground},
        {"half up", 60, Color::Lerp(equator, sky, 0.5f)},
        {"half down", 120, Color::Lerp(equator, ground, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        Quaternion tilt = Quaternion::Euler(c.tilt, 0, 0);
        box->transform().SetRotation(tilt);
        // Looking straight at the top face, wherever it points.
        camera->transform().SetPosition(tilt * Vector3::Up() * 5.0f);
        camera->transform().LookAt(Vector3::Zero(), tilt * Vector3::Forward());
        Draw();
        EXPECT_TRUE(Near(Centre(), c.expected));
    }
}

TEST_F(EnvironmentFrameTest, TheSkyMaterialCanBeSwitchedBetweenFrames) {
    MakeCamera({0, 0, -5}, {0, 0, 10});
    Camera::allCameras()[0]->backgroundColor = Color(0.5f, 0.5f, 0.5f, 1);
    const Color night(0.05f, 0.05f, 0.2f), day(0.4f, 0.7f, 1.0f);
    auto nightSky = SkyOf(night), daySky = SkyOf(day);

    RenderSettings::SetSkybox(daySky);
    Draw();
    EXPECT_TRUE(Near(Centre(), day));
    RenderSettings::SetSkybox(nightSky);
    Draw();
    EXPECT_TRUE(Near(Centre(), night));
    RenderSettings::SetSkybox(nullptr);  // no sky: the camera's background
    Draw();
    EXPECT_TRUE(Near(Centre(), Color(0.5f, 0.5f, 0.5f)));
}

TEST_F(EnvironmentFrameTest, TheSecondMaterialSlotDrawsTheSecondSubMesh) {
    // A square in two halves: the frame (left) is sub-mesh 0, the screen (right) sub-mesh 1.
    auto mesh = Mesh::Create("Screen");
    ASSERT_TRUE(mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {0, 1, 0}, {0, -1, 0}, {1, 1, 0}, {1, -1, 0}}));
    mesh->SetSubMeshCount(2);
    ASSERT_TRUE(mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3}, 0));
    ASSERT_TRUE(mesh->SetTriangles(std::vector<int>{3, 2, 4, 3, 4, 5}, 1));
    GameObject* tv = GameObject::Create("TV");
    tv->AddComponent<MeshFilter>(mesh);
    auto* renderer = tv->AddComponent<MeshRenderer>(Flat("Unlit", Color::Red()));
    Camera* camera = MakeCamera({0, 0, -3}, {0, 0, 0});
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Black();
    const Vector3 left{-0.5f, 0, 0}, right{0.5f, 0, 0};

    Draw();
    EXPECT_TRUE(Near(Seen(*camera, left), Color::Red()));
    EXPECT_TRUE(Near(Seen(*camera, right), Color::Black())) << "an empty slot draws nothing";

    renderer->SetSharedMaterialAt(1, Flat("Unlit", Color::Green()));
    Draw();
    EXPECT_TRUE(Near(Seen(*camera, left), Color::Red()));
    EXPECT_TRUE(Near(Seen(*camera, right), Color::Green()));

    renderer->SetSharedMaterialAt(1, Flat("Unlit", Color::Blue()));  // the next picture
    Draw();
    EXPECT_TRUE(Near(Seen(*camera, right), Color::Blue()));
}

TEST_F(EnvironmentFrameTest, ABlobShadowDarkensTheGroundUnderItsCasterOnly) {
    RenderSettings::SetFog(false);
    CreatePrimitive(PrimitiveType::Plane, "Ground", nullptr, Flat("Unlit", Color::White()));
    GameObject* ball = CreatePrimitive(PrimitiveType::Sphere, "Ball", nullptr, Flat("Unlit", Color::White()));
    ball->transform().SetPosition({0, 1, 0});
    ball->transform().SetLocalScale(Vector3::One() * 0.4f);
    ball->SetLayer(9);
    // One metre across, straight down from above the ball, leaving the ball itself alone.
    GameObject* caster = GameObject::Create("Shadow");
    caster->transform().SetPosition({0, 3, 0});
    caster->transform().LookAt({0, 0, 0}, Vector3::Forward());
    auto* projector = caster->AddComponent<Projector>(Material::Create("Projector"));
    projector->orthographicSize = 1;
    projector->farClipPlane = 5;
    projector->ignoreLayers = 1u << 9;
    // From above and to the side, so the ground under the ball shows beside it.
    Camera* camera = MakeCamera({0, 6, -3}, {0, 0, 0.3f});
    camera->clearFlags = CameraClearFlags::SolidColor;

    Draw();
    const Color nearBall = Seen(*camera, {0.5f, 0, 0.5f});
    const Color edge = Seen(*camera, {0.85f, 0, 0});
    const Color outside = Seen(*camera, {2.5f, 0, 0});
    EXPECT_TRUE(Near(outside, Color::White()));
    EXPECT_TRUE(Near(Seen(*camera, {-2, 0, 2}), Color::White()));
    // The default blob: 60 % dark at its centre, fading to nothing at its rim (r = 0.71 here).
    EXPECT_TRUE(Near(nearBall, Color::Lerp(Color::White(), Color::Black(), 0.6f * (1 - 0.71f)), 0.04f));
    EXPECT_LT(nearBall.r, edge.r);
    EXPECT_LT(edge.r, outside.r);
    EXPECT_TRUE(Near(Seen(*camera, {0, 1.2f, 0}), Color::White())) << "the ball is on an ignored layer";

    projector->ignoreLayers = 0;
    Draw();
    EXPECT_LT(Seen(*camera, {0, 1.2f, 0}).r, 0.8f) << "the ball's top now receives the shadow too";

    projector->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(Seen(*camera, {0.5f, 0, 0.5f}), Color::White()));
}

TEST_F(EnvironmentFrameTest, AtHalfResolutionTheViewIsDrawnInBlocksOfTwoByTwoPixels) {
    RenderSettings::SetFog(false);
    CreatePrimitive(PrimitiveType::Sphere, "Ball", nullptr, Flat("Unlit", Color::White()));
    Camera* camera = MakeCamera({0, 0, -2}, {0, 0, 0});
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Black();
    // Blocks whose four pixels are not all alike: the ball's round edge makes them at full resolution.
    const auto mixedBlocks = [this] {
        int mixed = 0;
        for (int y = 0; y < SIZE; y += 2) {
            for (int x = 0; x < SIZE; x += 2) {
                const Color first = PixelAt(x, y);
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                    if (!Near(PixelAt(x + dx, y + dy), first)) {
                        ++mixed;
                        break;
                    }
                }
            }
        }
        return mixed;
    };
    Draw();
    EXPECT_GT(mixedBlocks(), 0);
    Graphics::SetQuality({.renderScale = 0.5f});
    Draw();
    EXPECT_TRUE(Near(Centre(), Color::White())) << "the ball is still there";
    EXPECT_TRUE(Near(PixelAt(1, 1), Color::Black()));
    EXPECT_EQ(mixedBlocks(), 0);
}
