// The render pass without GL: what each frame gathers, in which order, and what the renderer
// components do headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace Engine;

// Builds small scenes, advances them with Step and checks what the render pass gathered. Two views
// of a frame are used: the counters in Graphics::lastFrame(), which need no device, and a
// RecordingDevice that keeps the calls, views and materials handed to it. The counters describe
// the last frame run, so a change to the scene shows in them only after another Step. Several
// tests run a table of cases; in some each row builds on the state the row before left, in others
// the state is set anew first, which matters when adding or reordering rows.
class GraphicsTest : public Testing::RenderFixture {
protected:
    static MeshRenderer* Box(Vector3 position, std::shared_ptr<Material> material = nullptr) {
        GameObject* go = CreatePrimitive(PrimitiveType::Box, "Box", nullptr, std::move(material));
        go->transform().SetPosition(position);
        return go->GetComponent<MeshRenderer>();
    }
};

// Of the seven boxes three are drawn and one, behind the camera, counts as culled. The disabled,
// the inactive and the masked one appear in neither count: culled means considered for the view
// and found outside it.
TEST_F(GraphicsTest, TheNullDeviceRunsASceneAndCountsWhatWouldBeDrawn) {
    MakeCamera({0, 2, -10}, {0, 0, 0});
    GameObject::Create("Sun")->AddComponent<Light>();
    for (float x : {-2.0f, 0.0f, 2.0f}) Box({x, 0, 0});
    Box({0, 0, -30});                   // behind the camera
    Box({1, 1, 1})->SetEnabled(false);  // renderer switched off
    Box({-1, 1, 1})->gameObject().SetActive(false);
    Box({0, 3, 0})->gameObject().SetLayer(9);  // a layer the camera leaves out...
    // Clears bit 9 alone, so the camera goes on seeing all the other layers.
    Camera::allCameras()[0]->cullingMask &= ~(1u << 9);

    // Three frames are run, yet the counts below are those of one: they start afresh each frame
    // and do not add up.
    Step(3);
    EXPECT_EQ(Graphics::device().name(), "null");
    EXPECT_FALSE(Graphics::hasGpu());
    const FrameStats& stats = Graphics::lastFrame();
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.draws, 3);
    EXPECT_EQ(stats.culled, 1);
    EXPECT_EQ(stats.lights, 1);
    ExpectLogError("screen capture: nothing is drawn (no GL context: headless or no display)");
    EXPECT_EQ(Graphics::CaptureScreen(), nullptr);  // nothing is drawn, so nothing to read back

    // The boxes still stand in front of the camera, but draws are gathered per camera, so without
    // an enabled one the count falls to 0.
    Camera::allCameras()[0]->SetEnabled(false);
    Step();
    EXPECT_EQ(Graphics::lastFrame().cameras, 0);
    EXPECT_EQ(Graphics::lastFrame().draws, 0);
}

// Renderers switched on and off, their objects shown, hidden and destroyed in any order: each frame
// draws exactly those on at the time, once each, however the list of them was reshuffled.
TEST_F(GraphicsTest, WhateverOrderRenderersComeAndGoInEachFrameDrawsThoseOn) {
    MakeCamera({0, 2, -10}, {0, 0, 0});
    std::vector<MeshRenderer*> boxes;
    // i % 4 - 1.5 spreads the boxes over x -1.5, -0.5, 0.5 and 1.5, three at each place. All are
    // in view, which is what lets the loop expect no culling; sharing a place does not merge their
    // draws.
    for (int i = 0; i < 12; ++i) boxes.push_back(Box({static_cast<float>(i % 4) - 1.5f, 0, 0}));
    // The fixed seed gives the same sequence on every run, so the round number in a failure is
    // enough to find it again.
    std::mt19937 random(33);
    for (int round = 0; round < 60; ++round) {
        MeshRenderer* box = boxes[random() % boxes.size()];
        switch (random() % 4) {
            case 0:
                // The component's switch and the object's are flipped separately, so a box can be
                // off by both and needs both back before it is drawn.
                box->SetEnabled(!box->enabled());
                break;
            case 1:
                box->gameObject().SetActive(!box->gameObject().activeSelf());
                break;
            case 2:
                // Never goes below four boxes, which also keeps the modulo that picks a box from
                // dividing by zero.
                if (boxes.size() > 4) {
                    // Gone at the end of the frame it is destroyed in.
                    Destroy(&box->gameObject());
                    // The frame has to end before the box is gone. It leaves the vector straight
                    // after, because the count below dereferences each pointer still in it;
                    // std::erase itself only compares addresses.
                    Step();
                    std::erase(boxes, box);
                }
                break;
            default:
                boxes.push_back(Box({0, 1, 0}));
        }
        Step();
        // The expected number comes from the state of the components, not from the renderer's own
        // list, so a stale, missing or doubled entry in that list shows up as a difference.
        const auto on =
            std::count_if(boxes.begin(), boxes.end(), [](MeshRenderer* r) { return r->isActiveAndEnabled(); });
        ASSERT_EQ(Graphics::lastFrame().draws, on) << "round " << round;
        ASSERT_EQ(Graphics::lastFrame().culled, 0);
    }
}

TEST_F(GraphicsTest, CamerasDrawInDepthOrderEachBetweenItsOwnCallbacks) {
    Testing::RecordingDevice device;
    Graphics::SetDevice(&device);
    RenderSettings::SetFogDensity(0.3f);
    // Created first but given depth 1, so drawing it after the main view, at depth 0, must come
    // from the depth and not from the order of creation.
    Camera* clearView = MakeCamera({0, 0, -5}, {0, 0, 0}, 1);
    clearView->clearFlags = CameraClearFlags::Depth;  // drawn over the main view, which stays seen
    Camera* mainView = MakeCamera({0, 0, -5}, {0, 0, 0}, 0);
    // A camera that shows no fog: cleared before it draws and put back after.
    float saved = 0;
    // The callbacks hold saved and device by reference, so both must outlive the Step calls that
    // run them.
    clearView->AddPreRender([&] {
        device.calls.push_back("pre clearView");
        saved = RenderSettings::fogDensity();
        RenderSettings::SetFogDensity(0);
    });
    // Without this the fog would stay at 0 after the frame, and the last fogDensity check would
    // fail.
    clearView->AddPostRender([&] {
        RenderSettings::SetFogDensity(saved);
        device.calls.push_back("post clearView");
    });
    mainView->AddPreRender([&] { device.calls.push_back("pre main"); });
    int post = mainView->AddPostRender([&] { device.calls.push_back("post main"); });
    Box({0, 0, 0});

    Step();
    // Each camera's pre callback, view and post callback are finished before the next camera
    // starts, and the overlay comes once, after all the views.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"begin 800x600", "pre main", "view", "post main", "pre clearView",
                                                      "view", "post clearView", "overlay", "end"}));
    ASSERT_EQ(device.views.size(), 2u);
    EXPECT_EQ(device.views[0].camera, mainView);
    // The fog is recorded with each view: the main one sees 0.3, the second the 0 its own pre
    // callback set.
    EXPECT_FLOAT_EQ(device.views[0].fogDensity, 0.3f);
    EXPECT_EQ(device.views[1].camera, clearView);
    EXPECT_FLOAT_EQ(device.views[1].fogDensity, 0.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.3f);

    // AddPostRender's return value is the handle for removing that callback.
    mainView->RemoveRenderCallback(post);
    device.calls.clear();
    Step();
    EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "post main"), 0);
}

// Drawing starts at the last enabled camera that clears the colour (Skybox or SolidColor) and goes
// on to the end; if none clears it, all are drawn. With SolidColor, Skybox, Depth, Nothing, the
// last to clear is index 1, so 1, 2 and 3 are drawn and one camera is hidden.
TEST_F(GraphicsTest, OnlyCamerasNotCoveredByALaterOneThatClearsTheColourAreDrawn) {
    using F = CameraClearFlags;
    struct Case {
        const char* name;
        std::vector<F> flags;  // one camera per entry, drawn in this order
        int disabled;          // index of a camera switched off, or -1
        std::vector<int> drawn;
    };
    const Case cases[] = {
        {"a sky over the scene's camera hides it", {F::Skybox, F::SolidColor}, -1, {1}},
        {"the topmost clearing camera and what draws over it",
         {F::SolidColor, F::Skybox, F::Depth, F::Nothing},
         -1,
         {1, 2, 3}},
        {"cameras that keep the colour hide nothing", {F::Skybox, F::Depth, F::Nothing}, -1, {0, 1, 2}},
        {"a switched-off camera covers nothing", {F::Skybox, F::SolidColor}, 1, {0}},
        {"one camera alone", {F::Nothing}, -1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::RecordingDevice device;
        Graphics::SetDevice(&device);
        std::vector<Camera*> cameras;
        std::vector<int> preRenders(c.flags.size(), 0);
        for (size_t i = 0; i < c.flags.size(); ++i) {
            // The index serves as the depth, so the order of flags is the order of drawing.
            Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0}, static_cast<float>(i));
            camera->clearFlags = c.flags[i];
            // i is captured by value since the loop goes on changing it; preRenders is captured by
            // reference and was given its full size beforehand, so its elements do not move.
            camera->AddPreRender([&preRenders, i] { ++preRenders[i]; });
            cameras.push_back(camera);
        }
        if (c.disabled >= 0) cameras[static_cast<size_t>(c.disabled)]->SetEnabled(false);
        Box({0, 0, 0});

        Step();
        // Both lists are compared as instance IDs, the form in which the frame's statistics name
        // the cameras.
        std::vector<int> expectedIds, drawnByDevice;
        for (int index : c.drawn) expectedIds.push_back(cameras[static_cast<size_t>(index)]->GetInstanceID());
        for (const auto& view : device.views) drawnByDevice.push_back(view.camera->GetInstanceID());
        const FrameStats& stats = Graphics::lastFrame();
        EXPECT_EQ(stats.drawnCameras, expectedIds);
        EXPECT_EQ(drawnByDevice, expectedIds) << "the device is handed exactly the cameras counted";
        EXPECT_EQ(stats.cameras, static_cast<int>(c.drawn.size()));
        // The scene holds a single box, so each drawn camera adds exactly one draw.
        EXPECT_EQ(stats.draws, static_cast<int>(c.drawn.size())) << "a hidden camera gathers nothing";
        const int enabled = static_cast<int>(c.flags.size()) - (c.disabled >= 0 ? 1 : 0);
        // A switched-off camera does not count as hidden. In the second case 4 enabled less 3
        // drawn gives 1; in the fourth, 1 enabled less 1 drawn gives 0.
        EXPECT_EQ(stats.hidden, enabled - static_cast<int>(c.drawn.size()));
        for (size_t i = 0; i < cameras.size(); ++i) {
            const bool drawn = std::find(c.drawn.begin(), c.drawn.end(), static_cast<int>(i)) != c.drawn.end();
            EXPECT_EQ(preRenders[i], drawn ? 1 : 0) << "camera " << i << "'s callbacks run only when it is drawn";
        }
        // The device is a local of this iteration, so it is detached before it goes out of scope.
        // The reset then removes this case's cameras, which would otherwise be counted in the next
        // one.
        Graphics::SetDevice(nullptr);
        World::Current().Reset();
        Graphics::Install();
    }
}

TEST_F(GraphicsTest, AMeshIsDrawnWhereItsChainPutsItAfterAnyChangeAboveIt) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    GameObject* top = GameObject::Create("Top");
    GameObject* middle = GameObject::Create("Middle", &top->transform());
    MeshRenderer* box = Box({0, 0, 0});
    // false keeps the local position and not the world one. The later move under Other relies on
    // this: the box's local position of 0 puts it at Other's x of -40.
    box->transform().SetParent(&middle->transform(), false);
    GameObject* other = GameObject::Create("Other");
    other->transform().SetPosition({-40, 0, 0});
    struct Change {
        const char* what;
        std::function<void()> apply;
        float x;  // the box's centre after it
        int draws;
    };
    // The rows add up, each starting from the chain the last one left. Top at 40 and middle at -39
    // give x = 1; scaling the top by 2 doubles the middle's offset, so x = 40 + 2 * -39 = -38, out
    // of view again.
    const Change changes[] = {
        {"standing", [] {}, 0, 1},
        {"the top of its chain moved out of view",
         [&] {
             top->transform().SetPosition({40, 0, 0});
         },
         40, 0},
        {"the middle moved back",
         [&] {
             middle->transform().SetLocalPosition({-39, 0, 0});
         },
         1, 1},
        {"the top scaled",
         [&] {
             top->transform().SetLocalScale({2, 2, 2});
         },
         40 - 78, 0},
        {"moved under another object", [&] { box->transform().SetParent(&other->transform(), false); }, -40, 0},
        {"that object moved into view",
         [&] {
             other->transform().SetPosition({2, 0, 0});
         },
         2, 1},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        Step();
        EXPECT_NEAR(box->bounds().center.x, change.x, 1e-4f);
        EXPECT_EQ(Graphics::lastFrame().draws, change.draws);
    }
}

TEST_F(GraphicsTest, AStandingMeshIsCulledByItsMeshsBoundsAfterTheMeshChanges) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    MeshRenderer* box = Box({0, 0, 0});
    MeshFilter* filter = box->GetComponent<MeshFilter>();
    // A mesh of its own: moving its vertices leaves the one from Mesh::Primitive in place, as the
    // third row needs.
    std::shared_ptr<Mesh> own = Mesh::CreatePrimitive(PrimitiveType::Box);
    filter->SetSharedMesh(own);
    const std::vector<Vector3> inView = own->vertices();
    std::vector<Vector3> away = inView;
    // The box stands at the origin unscaled, so 60 in the mesh's own space is also 60 in the
    // world.
    for (Vector3& v : away) v.x += 60;
    struct Change {
        const char* what;
        std::function<void()> apply;
        int draws;
    };
    // The rows run in order on the same two meshes. The fourth brings back a mesh whose vertices
    // are still away, so bounds remembered from the mesh used in between would wrongly draw it.
    const Change changes[] = {
        {"standing in view", [] {}, 1},
        {"its vertices moved out of view", [&] { own->SetVertices(away); }, 0},
        {"another mesh in view", [&] { filter->SetSharedMesh(Mesh::Primitive(PrimitiveType::Box)); }, 1},
        {"the first mesh again, still away", [&] { filter->SetSharedMesh(own); }, 0},
        {"its vertices back in view", [&] { own->SetVertices(inView); }, 1},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        Step();
        EXPECT_EQ(Graphics::lastFrame().draws, change.draws);
        EXPECT_NEAR(box->bounds().center.x, change.draws ? 0.0f : 60.0f, 1e-4f);
    }
}

TEST_F(GraphicsTest, OpaqueAndBlendedDrawsAreFiledApartAndBlendedOnesGoBackToFront) {
    Testing::RecordingDevice device;
    Graphics::SetDevice(&device);
    MakeCamera({0, 0, -10}, {0, 0, 0});
    auto solid = Material::Create("Lit");
    auto glass = Material::Create("Unlit");
    glass->SetBlendMode(BlendMode::Transparent);
    auto sparkle = Material::Create("SpriteSheet");  // blended by default
    // Seen from z = -10 the blended boxes lie 15, 5 and 18 away in order of creation. Back to
    // front that is 18, 15, 5, hence glass, glass, sparkle.
    Box({0, 0, 0}, solid);
    Box({0, 0, 5}, glass);
    Box({0, 0, -5}, sparkle);
    Box({1, 0, 8}, glass);

    Step();
    ASSERT_EQ(device.views.size(), 1u);
    const auto& view = device.views[0];
    EXPECT_EQ(view.opaque, (std::vector<const Material*>{solid.get()}));
    EXPECT_EQ(view.transparent, (std::vector<const Material*>{glass.get(), glass.get(), sparkle.get()}));
    // Read from the end the depths must rise, so from the front they fall: the farthest comes
    // first. Equal depths would pass too.
    EXPECT_TRUE(std::is_sorted(view.transparentDepths.rbegin(), view.transparentDepths.rend()));
}

TEST_F(GraphicsTest, AViewTakesDirectionalLightsFirstThenTheBrightestUpToItsLimit) {
    Testing::RecordingDevice device;
    Graphics::SetDevice(&device);
    MakeCamera({0, 0, -10}, {0, 0, 0});
    // With the sun there are MAX_LIGHTS + 4 lights that shine, so the count has to stop at the
    // limit.
    for (int i = 0; i < Graphics::MAX_LIGHTS + 3; ++i) {
        auto* light = GameObject::Create("Lamp")->AddComponent<Light>(LightType::Point);
        light->intensity = 1.0f + static_cast<float>(i);
    }
    GameObject::Create("Sun")->AddComponent<Light>(LightType::Directional)->intensity = 0.1f;
    GameObject::Create("Off")->AddComponent<Light>()->intensity = 0;
    Step();
    EXPECT_EQ(Graphics::lastFrame().lights, Graphics::MAX_LIGHTS);

    // Loops over a copy of the list, so that switching lamps off cannot disturb the iteration if
    // it changes the list.
    for (Light* light : std::vector<Light*>(Light::allLights())) {
        if (light->type == LightType::Point) light->gameObject().SetActive(false);
    }
    Step();
    EXPECT_EQ(Graphics::lastFrame().lights, 1);  // the sun; the light of intensity 0 lights nothing
}

TEST_F(GraphicsTest, OverlayBatchesAreHandedOverOnceThenDropped) {
    Testing::RecordingDevice device;
    Graphics::SetDevice(&device);
    Overlay2DBatch batch;
    batch.vertices = {{0, 0}, {10, 0}, {0, 10}};
    batch.indices = {0, 1, 2};
    Overlay2D::Submit(batch);
    // The same batch again is a second entry, not a replacement: two batches of one triangle each
    // make the 2 triangles counted below.
    Overlay2D::Submit(batch);
    EXPECT_EQ(Overlay2D::Pending().size(), 2u);
    Step();
    EXPECT_EQ(device.overlayBatches, 2u);
    EXPECT_EQ(Graphics::lastFrame().overlayTriangles, 2);
    EXPECT_TRUE(Overlay2D::Pending().empty());
    // Nothing was submitted since the last frame, so the device must get no batches; whoever wants
    // an overlay to stay has to submit it each frame.
    Step();
    EXPECT_EQ(device.overlayBatches, 0u);
}

TEST_F(GraphicsTest, BillboardSpritesFaceTheCamera) {
    Testing::RecordingDevice device;
    Graphics::SetDevice(&device);
    Camera* camera = MakeCamera({3, 4, -6}, {0, 0, 0});
    GameObject* effect = GameObject::Create("Effect");
    effect->transform().SetPosition({0.5f, 0.2f, 0});
    effect->transform().SetLocalScale({2, 2, 0});  // flat, as pooled effects are
    effect->AddComponent<SpriteRenderer>();
    Step();
    ASSERT_EQ(device.views.at(0).transparentModels.size(), 1u);
    glm::mat4 model = device.views[0].transparentModels[0];
    // The quad shows its -z side; its +z (right cross up) must run along the camera's view.
    glm::vec3 forward = glm::normalize(glm::cross(glm::vec3(model[0]), glm::vec3(model[1])));
    Vector3 view = camera->transform().forward();
    // For two unit vectors a dot product of 1 means the same direction; a quad turned the wrong
    // way round would give -1.
    EXPECT_NEAR(glm::dot(forward, glm::vec3(view.x, view.y, view.z)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec3(model[0])), 2.0f, 1e-4f);  // the object's scale is kept
}

TEST_F(GraphicsTest, ParticlesBurstFlyAndExpireWithTheScaledClock) {
    auto* ps = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    // Stopped, so that the counts below come from Emit alone and not from continuous emission.
    ps->Stop();
    ps->startLifetime = 0.5f;
    ps->startSpeed = 1;
    ps->Emit(30);
    EXPECT_EQ(ps->particleCount(), 30);
    Vector3 origin = ps->transform().position();

    Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_EQ(ps->particles()[0].position, origin);  // frozen

    Time::SetTimeScale(1);
    // Six steps of 0.05 s at speed 1 carry each particle 0.3 units, still short of the 0.5 s
    // lifetime. The five steps after it bring the age to 0.55 s, past it.
    Step(6, 0.05);  // 0.3 s
    EXPECT_EQ(ps->particleCount(), 30);
    for (const auto& p : ps->particles()) EXPECT_NEAR(Vector3::Distance(p.position, origin), 0.3f, 1e-3f);
    Step(5, 0.05);  // past 0.5 s
    EXPECT_EQ(ps->particleCount(), 0);

    // Emit is cut off at the limit: of the 30 asked for 12 are made.
    ps->maxParticles = 12;
    ps->Emit(30);
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Clear();
    // A lifetime of 10 s lets none expire within the second measured, and the limit is raised
    // because 12 would cut off the 20 expected.
    ps->startLifetime = 10;
    ps->maxParticles = 1000;
    ps->emissionRate = 20;
    ps->Play();
    Step(60, 1.0 / 60.0);  // one second at 20 a second
    // One either way is allowed, since fractions of a particle add up over the 60 frames and the
    // last may fall just before or after the end.
    EXPECT_NEAR(ps->particleCount(), 20, 1);
}

TEST_F(GraphicsTest, LabelsBakeTheirTextHeadlessAndAgainOnlyWhenItChanges) {
    auto* label = GameObject::Create("Label")->AddComponent<TextLabel>("Hello 3");
    auto texture = label->texture();
    ASSERT_TRUE(texture) << "the default font is missing";
    // White, with the glyphs' coverage as the alpha, kept at one byte a texel: a board of large text
    // in colour would hold four times as much.
    int covered = 0, white = 0;
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x) {
            // A pixel carries its alpha in the lowest byte and the three colour bytes above it, so
            // the mask reads the coverage and the shift below reads the colour.
            covered += (texture->GetPixel(x, y) & 0xFFu) > 128;
            white += (texture->GetPixel(x, y) >> 8) == 0xFFFFFFu;
        }
    }
    EXPECT_GT(covered, 20);
    // Texels without any glyph are white as well; only their alpha tells them apart.
    EXPECT_EQ(white, texture->width() * texture->height());
    EXPECT_EQ(texture->pixels().size(), static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()));
    EXPECT_EQ(label->texture(), texture);  // nothing changed: no new bake

    float oneLine = label->size().y;
    EXPECT_NEAR(oneLine, label->characterSize, label->characterSize * 0.2f);
    label->SetText("Hello 3\nHello 4");
    // The variable still holds the first bake, so it can be compared here and its width read
    // further down.
    EXPECT_NE(label->texture(), texture);
    EXPECT_NEAR(label->size().y, 2 * oneLine, oneLine * 0.2f);
    label->SetText("Hello 3 and more");
    EXPECT_GT(texture->width(), 0);
    EXPECT_GT(label->texture()->width(), texture->width());

    label->SetText("");
    // Empty text has no texture at all, and the label then adds no draw, even with a camera
    // looking at it.
    EXPECT_EQ(label->texture(), nullptr);
    MakeCamera({0, 0, -5}, {0, 0, 0});
    Step();
    EXPECT_EQ(Graphics::lastFrame().draws, 0);
    label->SetText("Up");
    Step();
    EXPECT_EQ(Graphics::lastFrame().draws, 1);
    // The material must follow the new bake, or the label would be drawn with an earlier text.
    EXPECT_EQ(label->sharedMaterial()->mainTexture(), label->texture());
}

TEST_F(GraphicsTest, AProjectorCastsOntoTheOpaqueSurfacesInItsVolumeOnly) {
    MakeCamera({0, 6, -6}, {0, 0, 0});
    CreatePrimitive(PrimitiveType::Plane, "Ground");
    Box({0, 1, 0})->gameObject().SetLayer(9);  // the caster, from y 0.5 to 1.5
    auto glass = Material::Create("Unlit");
    glass->SetBlendMode(BlendMode::Transparent);
    Box({1.5f, 0.5f, 0}, glass);  // blended: receives nothing
    Box({6, 0.5f, 0});            // beside the projection

    GameObject* caster = GameObject::Create("Shadow");
    auto* projector = caster->AddComponent<Projector>(Material::Create("Projector"));
    struct Case {
        const char* what;
        std::function<void()> change;
        int projected;
    };
    // The projector looks down from y = 3, so the caster lies 1.5 to 2.5 away and the ground 3. A
    // far plane of 2.4 still reaches the caster but not the ground, leaving 1. The wider box takes
    // in the glass, which spans x 1 to 2, but not the box at 6, so the count stays 2.
    const Case cases[] = {
        {"the ground and the caster", [] {}, 2},
        {"the caster's layer left out", [&] { projector->ignoreLayers = 1u << 9; }, 1},
        {"the ground beyond the far plane", [&] { projector->farClipPlane = 2.4f; }, 1},
        {"a wider box reaches the blended one, which receives nothing", [&] { projector->orthographicSize = 3; }, 2},
        {"a cone from above",
         [&] {
             projector->orthographic = false;
             projector->fieldOfView = 20;
         },
         2},
        {"moved away",
         [&] {
             caster->transform().SetPosition({20, 3, 0});
         },
         0},
        {"switched off", [&] { projector->SetEnabled(false); }, 0},
        {"nothing to cast", [&] { projector->material = nullptr; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything a row may change is set back before its change is applied, so the rows are
        // independent of each other and of their order.
        projector->SetEnabled(true);
        projector->material = Material::Create("Projector");
        projector->orthographic = true;
        projector->orthographicSize = 0.5f;
        projector->farClipPlane = 10;
        projector->ignoreLayers = 0;
        caster->transform().SetPosition({0, 3, 0});
        // The view runs straight down, parallel to the usual up vector, so another up is given to
        // fix the turn about that axis.
        caster->transform().LookAt({0, 0, 0}, Vector3::Forward());
        c.change();
        Step();
        EXPECT_EQ(Graphics::lastFrame().projected, c.projected);
        EXPECT_EQ(Graphics::lastFrame().draws, 4) << "the surfaces themselves are drawn as before";
    }
}

TEST_F(GraphicsTest, TheCheaperQualityLeavesOutProjectionsAndParticlesAndShrinksTheViews) {
    MakeCamera({0, 6, -6}, {0, 0, 0});
    Box({0, 0.5f, 0});
    GameObject* caster = GameObject::Create("Shadow");
    caster->transform().SetPosition({0, 3, 0});
    caster->transform().LookAt({0, 0, 0}, Vector3::Forward());
    caster->AddComponent<Projector>(Material::Create("Projector"));
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    sparks->Stop();
    // Long enough for the same five particles to live through all the cases.
    sparks->startLifetime = 10;
    sparks->Emit(5);

    struct Case {
        const char* what;
        GraphicsQuality quality;
        int draws, projected, width, height;
    };
    // The 2 draws are the box and the particle system, whose five particles make one draw
    // together. The last row shows the least scale to be 0.25: 800 x 600 becomes 200 x 150, not 8
    // x 6.
    const Case cases[] = {
        {"everything", {}, 2, 1, 800, 600},
        {"half resolution", {.renderScale = 0.5f}, 2, 1, 400, 300},
        {"no projections", {.projectors = false}, 2, 0, 800, 600},
        {"no particles", {.particles = false}, 1, 1, 800, 600},
        {"a scale below the least is raised to it", {.renderScale = 0.01f}, 2, 1, 200, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sets a whole GraphicsQuality, with unnamed fields at their defaults, so nothing
        // carries over from the row before.
        Graphics::SetQuality(c.quality);
        Step();
        EXPECT_EQ(Graphics::lastFrame().draws, c.draws);
        EXPECT_EQ(Graphics::lastFrame().projected, c.projected);
        EXPECT_EQ(Graphics::lastFrame().viewWidth, c.width);
        EXPECT_EQ(Graphics::lastFrame().viewHeight, c.height);
    }
}
