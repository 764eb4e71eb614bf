// Cost of showing a screen (building and laying out a 300-element document from its parsed asset),
// of showing it for the first time (its glyphs new to the atlas, which goes to the texture), and of
// one frame of a shown screen (styles, layout, draw list).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Graphics.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Overlay2D.h"
#include "engine/ui/OverlayPresenter.h"
#include "engine/ui/UI.h"

namespace {

using namespace Engine::UI;

constexpr const char* CSS = R"(
.screen { padding: 24px; background-color: #1c2333; color: #f2f2f2; font-size: 24px }
.row { flex-direction: row; align-items: center; height: 40px; margin-bottom: 2px; border-radius: 8px;
       background-color: #33406a; padding: 0 8px }
.row.odd { background-color: #2b3659 }
.title { flex-grow: 1; font-weight: bold }
.value { width: 80px; text-align: middle-right }
.icon { width: 24px; height: 24px; border-radius: 50%; background-color: #ffcc33; margin: 0 6px }
.pill { width: 60px; height: 30px; border-radius: 50%; background-color: #3fae5a; text-align: middle-center;
        transition: scale 0.2s ease-out }
.pill:active { scale: 0.9 }
.badge { width: 20px; height: 20px; border-width: 2px; border-color: #ffffff; margin-left: 4px }
.badge.on { background-color: #e05a5a }
.from { opacity: 0; translate: 0 40px }
.screen .row .title.textStyled { color: #ffcc33 }
)";

// 30 rows of 10 elements: a row, two labels, an icon, a button and five badges.
std::string Body() {
    std::string body = "<VisualElement name='Screen' class='screen'>";
    for (int r = 0; r < 30; ++r) {
        std::string n = std::to_string(r);
        body += "<VisualElement name='Row" + n + "' class='row" + (r % 2 ? " odd" : "") + "'>";
        body += "<Label class='title textStyled' text='Row number " + n + "'/>";
        body += "<VisualElement class='icon'/>";
        body += "<Label name='Value" + n + "' class='value' text='" + std::to_string(r * 37) + "'/>";
        body += "<Button name='Go" + n + "' class='pill' text='Go'/>";
        for (int b = 0; b < 5; ++b) {
            body += std::string("<VisualElement class='badge") + (b == r % 5 ? " on" : "") + "'/>";
        }
        body += "</VisualElement>";
    }
    return body + "</VisualElement>";
}

std::shared_ptr<const DocumentAsset> Asset() {
    static std::shared_ptr<const DocumentAsset> asset = [] {
        Diagnostics diagnostics;
        std::string xml = std::string("<Document><style>") + CSS + "</style>" + Body() + "</Document>";
        return DocumentAsset::Parse(xml, "bench.xml", "", diagnostics);
    }();
    return asset;
}

std::shared_ptr<Panel> MakePanel() {
    PanelSettings settings;
    settings.scaleMode = PanelScaleMode::ScaleWithScreenSize;
    settings.referenceResolution = {1080, 1920};
    settings.screenSize = Engine::Vector2{720, 1280};
    return Panel::Create(settings);
}

// A screen shown from scratch: a fresh tree from the asset, styled and laid out, then taken off
// the panel again (its destruction is part of the cost of switching screens).
void BM_BuildAndLayout300(benchmark::State& state) {
    auto asset = Asset();
    auto panel = MakePanel();
    for (auto _ : state) {
        auto root = asset->Instantiate();
        VisualElement* raw = root.get();
        panel->AddDocumentRoot(std::move(root), 0);
        panel->Layout();
        benchmark::DoNotOptimize(raw->Q("Row29")->worldBound());
        panel->RemoveDocumentRoot(raw);
        panel->Update(0);  // frees the dropped tree
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(asset->elementCount()));
}
BENCHMARK(BM_BuildAndLayout300)->Unit(benchmark::kMicrosecond);

// Empties the glyph atlas and lets the presenter (and the GPU, when there is one) take the empty
// atlas in, so the next screen's glyphs are all new and only their own upload is left to time.
void StartWithEmptyAtlas(Panel& panel, bool gpu) {
    Engine::GlyphAtlas::Get().Reset();
    auto blank = std::make_shared<VisualElement>();
    blank->style().height = 10.0f;
    blank->style().backgroundColor = Engine::Color::White();
    VisualElement* raw = blank.get();
    panel.AddDocumentRoot(std::move(blank), 0);
    panel.Update(0);
    if (gpu) {
        Engine::Graphics::RenderFrame();
        glFinish();
    }
    panel.RemoveDocumentRoot(raw);
    panel.Update(0);
    Engine::Overlay2D::Clear();
}

// The screen's first show: a fresh tree styled, laid out, its glyphs rasterised and its draw list
// handed to the overlay presenter, which brings the atlas texture up to date.
void FirstShow(benchmark::State& state, bool gpu) {
    auto asset = Asset();
    auto panel = MakePanel();
    OverlayPresenter::Install();
    for (auto _ : state) {
        state.PauseTiming();
        StartWithEmptyAtlas(*panel, gpu);
        state.ResumeTiming();
        auto root = asset->Instantiate();
        VisualElement* raw = root.get();
        panel->AddDocumentRoot(std::move(root), 0);
        panel->Update(0);
        if (gpu) {
            Engine::Graphics::RenderFrame();
            glFinish();
        }
        state.PauseTiming();
        panel->RemoveDocumentRoot(raw);
        panel->Update(0);
        Engine::Overlay2D::Clear();
        state.ResumeTiming();
    }
    OverlayPresenter::Uninstall();
}

void BM_FirstShow300(benchmark::State& state) { FirstShow(state, false); }
BENCHMARK(BM_FirstShow300)->Unit(benchmark::kMicrosecond);

// A GL context whose frames are tiny: the panel still lays out for 720 x 1280, but the software
// rasteriser here fills almost no pixels, so the figures show uploads and draw calls, not fill.
// Null, with the benchmark skipped, when there is no GL.
std::unique_ptr<Engine::OffscreenSurface> SmallSurface(benchmark::State& state) {
    Engine::Input::SetScreenSize(16, 16);
    auto surface = Engine::OffscreenSurface::Create();
    if (!surface.IsOk()) {
        state.SkipWithError(("no offscreen GL context: " + surface.Error()).c_str());
        return nullptr;
    }
    return std::move(surface).Value();
}

// The same drawn by GL offscreen; BM_ShownFrame300GL is a later frame of the shown screen, for what
// drawing alone costs.
void BM_FirstShow300GL(benchmark::State& state) {
    auto surface = SmallSurface(state);
    if (!surface) return;
    FirstShow(state, true);
    state.SetLabel(surface->contextDescription());
}
BENCHMARK(BM_FirstShow300GL)->Unit(benchmark::kMicrosecond);

void BM_ShownFrame300GL(benchmark::State& state) {
    auto surface = SmallSurface(state);
    if (!surface) return;
    auto panel = MakePanel();
    OverlayPresenter::Install();
    panel->AddDocumentRoot(Asset()->Instantiate(), 0);
    panel->Update(0);
    Engine::Graphics::RenderFrame();
    for (auto _ : state) {
        panel->Update(0);
        Engine::Graphics::RenderFrame();
        glFinish();
    }
    OverlayPresenter::Uninstall();
}
BENCHMARK(BM_ShownFrame300GL)->Unit(benchmark::kMicrosecond);

// One frame of a shown screen in which a label's text and a badge's class change (a counter
// ticking, a state mark toggling): styles, layout, meshes of what changed, and the draw list.
void BM_FrameUpdate300(benchmark::State& state) {
    auto panel = MakePanel();
    auto root = Asset()->Instantiate();
    VisualElement* raw = root.get();
    panel->AddDocumentRoot(std::move(root), 0);
    panel->Update(0);
    auto* value = raw->Q<Label>("Value7");
    VisualElement* badge = raw->Q("Row3")->ElementAt(5);
    int tick = 0;
    for (auto _ : state) {
        value->SetText(std::to_string(++tick));
        badge->ToggleInClassList("on");
        panel->Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(panel->drawList().vertices.data());
    }
    state.counters["batches"] = static_cast<double>(panel->drawList().batches.size());
    state.counters["vertices"] = static_cast<double>(panel->drawList().vertices.size());
}
BENCHMARK(BM_FrameUpdate300)->Unit(benchmark::kMicrosecond);

// The draw list alone, every mesh already made: transforms, opacity and batching.
void BM_DrawList300(benchmark::State& state) {
    auto panel = MakePanel();
    panel->AddDocumentRoot(Asset()->Instantiate(), 0);
    panel->Update(0);
    for (auto _ : state) benchmark::DoNotOptimize(panel->BuildDrawList().vertices.data());
}
BENCHMARK(BM_DrawList300)->Unit(benchmark::kMicrosecond);

}  // namespace
