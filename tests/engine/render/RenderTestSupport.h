// A clean engine world per test with the render hook installed, the scene settings at their
// defaults and a fixed screen size; and a device that records what each frame hands it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/internal/RenderDevice.h"
#include "tests/support/EngineFixture.h"

namespace Testing {

// Keeps a copy of every view and overlay of the frames it is given.
class RecordingDevice final : public Engine::RenderDevice {
public:
    struct View {
        const Engine::Camera* camera;
        float fogDensity;
        int lights;
        std::vector<const Engine::Material*> opaque;
        std::vector<const Engine::Material*> transparent;
        std::vector<float> transparentDepths;
        std::vector<glm::mat4> transparentModels;
    };
    std::vector<View> views;
    std::vector<std::string> calls;
    size_t overlayBatches = 0;

    std::string_view name() const override { return "recording"; }
    void BeginFrame(int width, int height) override {
        views.clear();
        calls.push_back("begin " + std::to_string(width) + "x" + std::to_string(height));
    }
    void DrawView(const Engine::ViewData& view) override {
        View v{view.camera, view.fog ? view.fogDensity : 0.0f, static_cast<int>(view.lights.size()), {}, {}, {}, {}};
        for (auto& item : view.opaque) v.opaque.push_back(item.material);
        for (auto& item : view.transparent) {
            v.transparent.push_back(item.material);
            v.transparentDepths.push_back(item.viewDepth);
            v.transparentModels.push_back(item.model);
        }
        views.push_back(v);
        calls.push_back("view");
    }
    void DrawOverlay(const Engine::Overlay2DBatches& batches, int, int) override {
        overlayBatches = batches.size();
        calls.push_back("overlay");
    }
    void EndFrame() override { calls.push_back("end"); }
    std::shared_ptr<Engine::Texture> ReadPixels() override { return nullptr; }
};

class RenderFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Input::SetScreenSize(800, 600);
        Engine::Graphics::Install();
    }

    // A camera at `position` looking at `target`.
    static Engine::Camera* MakeCamera(Engine::Vector3 position, Engine::Vector3 target, float depth = 0) {
        auto* go = Engine::GameObject::Create("Camera");
        go->transform().SetPosition(position);
        go->transform().LookAt(target);
        auto* camera = go->AddComponent<Engine::Camera>();
        camera->depth = depth;
        return camera;
    }
};

}  // namespace Testing
