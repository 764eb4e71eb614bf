// A frame of 2,000 lit boxes and 4 lights: drawn by GL offscreen (the software rasteriser here),
// and gathered only, as headless runs do.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"

namespace {

using namespace Engine;

// Times one rendered frame of a fixed scene in two ways: with an offscreen GL surface created
// first, and with none. Both cases build the same camera, lights and boxes and call the same frame
// function, so their figures can be set side by side. The GL case must create its surface before
// the first frame, and skips itself if that fails.
void BuildScene() {
    World::Current().Reset();
    RenderSettings::Reset();
    Input::SetScreenSize(720, 1280);
    GameObject* camera = GameObject::Create("Camera");
    camera->transform().SetPosition({0, 55, -44});
    camera->transform().LookAt({0, 0, 12});
    camera->AddComponent<Camera>();

    GameObject::Create("Sun")->AddComponent<Light>(LightType::Directional);
    const Color colors[] = {Color(1, 0.4f, 0.3f), Color(0.3f, 0.6f, 1), Color(0.4f, 1, 0.5f)};
    for (int i = 0; i < 3; ++i) {
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->transform().SetPosition({-15.0f + 15.0f * static_cast<float>(i), 3, 0});
        Light* light = lamp->AddComponent<Light>(LightType::Point);
        light->color = colors[i];
        light->intensity = 2;
        light->range = 20;
    }
    // 40 x 50 boxes in eight materials, all in view of the portrait screen.
    std::shared_ptr<Material> materials[8];
    for (int i = 0; i < 8; ++i) {
        materials[i] = Material::Create("Lit");
        materials[i]->SetColor(Color(0.3f + 0.09f * static_cast<float>(i), 0.5f, 0.8f - 0.08f * static_cast<float>(i)));
    }
    for (int z = 0; z < 50; ++z) {
        for (int x = 0; x < 40; ++x) {
            // The index runs along diagonals, so boxes next to each other in a row or column never
            // share a material.
            GameObject* box = CreatePrimitive(PrimitiveType::Box, "Box", nullptr, materials[(x + z) % 8]);
            box->transform().SetPosition({-19.5f + static_cast<float>(x), 0.5f, -10.0f + static_cast<float>(z)});
            // Height scales run from 0.8 to 1.25 in ten steps: x = 3, z = 4 gives 25 % 10 = 5,
            // hence 1.05.
            box->transform().SetLocalScale({0.8f, 0.8f + 0.05f * static_cast<float>((x * 7 + z) % 10), 0.8f});
        }
    }
}

void BM_RenderFrame2000BoxesGL(benchmark::State& state) {
    auto created = OffscreenSurface::Create();
    if (!created.IsOk()) {
        state.SkipWithError(("no offscreen GL context: " + created.Error()).c_str());
        return;
    }
    auto surface = std::move(created).Value();
    BuildScene();
    Graphics::RenderFrame();  // uploads and shader compiles stay out of the figure
    // Waits for the warm-up frame to finish, or its leftover work would fall into the first timed
    // one.
    glFinish();
    for (auto _ : state) {
        Graphics::RenderFrame();
        // GL may return before the drawing is done; without this wait the loop could time little
        // more than issuing the commands.
        glFinish();
    }
    state.counters["draws"] = Graphics::lastFrame().draws;
    state.SetLabel(surface->contextDescription());
    World::Current().Reset();
}
BENCHMARK(BM_RenderFrame2000BoxesGL)->Unit(benchmark::kMillisecond);

void BM_GatherFrame2000BoxesHeadless(benchmark::State& state) {
    BuildScene();
    // No warm-up here, so the first frame's one-off costs are timed too.
    for (auto _ : state) Graphics::RenderFrame();
    state.counters["draws"] = Graphics::lastFrame().draws;
    World::Current().Reset();
}
BENCHMARK(BM_GatherFrame2000BoxesHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
