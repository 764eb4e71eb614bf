// Cost of pictures: reading a generated 200-path picture whole, its path data alone, and drawing it
// with the UI's painter as the vector image element does; a 30 KB path drawn (a dense comb) and
// refused (a scribble over the budget); a picture of 31 style sheets at the reader's limits; and a
// repaint of elements whose drawings are kept.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/DrawMesh.h"
#include "engine/ui/Painter2D.h"
#include "engine/ui/UI.h"
#include "game/vector/SVGRenderer/PathPainter.h"
#include "game/vector/SVGRenderer/SVGAsset.h"
#include "game/vector/SVGRenderer/SVGElement.h"
#include "game/vector/SVGRenderer/SVGPath.h"

namespace {

using namespace PlimbeStudios::SVGRenderer;

std::string Coordinate(std::mt19937& random) {
    return std::to_string(static_cast<int>(random() % 2000) - 1000) + "." + std::to_string(random() % 100);
}

std::string Coordinates(std::mt19937& random, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += " " + Coordinate(random);
    return text;
}

// One path as exported artwork writes it: a move, curves with implicit repeats, lines, a close.
std::string PathData(std::mt19937& random) {
    return "M" + Coordinates(random, 2) + " c" + Coordinates(random, 6 * 6) + " s" + Coordinates(random, 4 * 3) + " l" +
           Coordinates(random, 2) + " h" + Coordinates(random, 1) + " v" + Coordinates(random, 1) + "z";
}

// 200 paths in 20 groups, with classes, inline styles and a style sheet: about 90 KB of text.
std::string Picture() {
    std::mt19937 random(42);
    std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">)";
    text += "<defs><style>";
    for (int i = 0; i < 10; ++i) {
        text += ".c" + std::to_string(i) + "{fill:#" + std::to_string(100000 + i * 7919) +
                ";stroke:rgb(10,20,30);stroke-width:1.5px}";
    }
    text += "</style></defs>";
    for (int group = 0; group < 20; ++group) {
        text += "<g id=\"g" + std::to_string(group) + "\" fill=\"#336699\" fill-rule=\"evenodd\">";
        for (int path = 0; path < 10; ++path) {
            text += "<path class=\"c" + std::to_string(path) + "\" style=\"fill:steelblue;opacity:0.8\" d=\"" +
                    PathData(random) + "\"/>";
        }
        text += "</g>";
    }
    return text + "</svg>";
}

void BM_ParseSVG200Paths(benchmark::State& state) {
    SVGAsset asset(Picture());
    if (!asset.ParseSVG()) {
        state.SkipWithError("the generated picture does not read");
        return;
    }
    for (auto _ : state) {
        bool parsed = asset.ParseSVG();
        benchmark::DoNotOptimize(parsed);
        benchmark::DoNotOptimize(asset.nodes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(asset.svgContent.size()));
}
BENCHMARK(BM_ParseSVG200Paths)->Unit(benchmark::kMicrosecond);

void BM_ParsePathData(benchmark::State& state) {
    std::mt19937 random(7);
    std::string d;
    for (int i = 0; i < 200; ++i) d += PathData(random);
    for (auto _ : state) {
        SVGPath path;
        path.ParsePathData(d);
        benchmark::DoNotOptimize(path.commandList.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(d.size()));
}
BENCHMARK(BM_ParsePathData)->Unit(benchmark::kMicrosecond);

// Fills every path into a 256 x 256 box at a quarter-pixel tolerance and strokes it 1.5 units wide
// (the style sheet's stroke), as a repaint does. The paths are random and cross themselves all over
// the box, so this is far above what an icon costs.
void BM_DrawSVG200Paths(benchmark::State& state) {
    SVGAsset asset(Picture());
    if (!asset.ParseSVG()) {
        state.SkipWithError("the generated picture does not read");
        return;
    }
    SVGElement::DrawSettings settings;
    settings.useDefaultColor = true;
    Engine::UI::DrawMesh mesh;
    for (auto _ : state) {
        mesh.Clear();
        Engine::UI::Painter2D painter(mesh);
        UIPathPainter target(painter);
        SVGElement::DrawAsset(asset, target, {256, 256}, settings);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(mesh.indices.size() / 3);
}
BENCHMARK(BM_DrawSVG200Paths)->Unit(benchmark::kMillisecond);

std::string OnePathPicture(const std::string& viewBox, const std::string& d) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox=")" + viewBox + R"("><path d=")" + d + R"("/></svg>)";
}

// A comb of curved teeth, each nearly as tall as the picture: at any height hundreds of edges are
// under way, the case that made fills cost edges times vertices.
std::string CombPicture(std::size_t bytes, int& teeth) {
    std::mt19937 random(11);
    std::string d = "M0 1000";
    for (teeth = 0; d.size() < bytes; ++teeth) {
        std::string height = std::to_string(900 + static_cast<int>(random() % 100));
        d += "c-2 -300 8 -600 6 -" + height + "c-2 300 8 600 6 " + height + "h3";
    }
    d += "V1000 H0 Z";
    return OnePathPicture("0 0 " + std::to_string(teeth * 15) + " 1000", d);
}

// Random curves crossing each other all over the picture: far over the segment budget.
std::string ScribblePicture(std::size_t bytes) {
    std::mt19937 random(13);
    std::string d;
    while (d.size() < bytes) d += PathData(random);
    return OnePathPicture("-1000 -1000 2000 2000", d);
}

// Draws a 30 KB path into a 512 x 512 box at a quarter-pixel tolerance, as an element's first
// paint (or one after a resize) does.
void DrawOnePathPicture(benchmark::State& state, const std::string& text) {
    Engine::Log::SetEcho(false);
    SVGAsset asset(text);
    if (!asset.ParseSVG()) {
        state.SkipWithError("the generated picture does not read");
        return;
    }
    SVGElement::DrawSettings settings;
    Engine::UI::DrawMesh mesh;
    bool fits = false;
    for (auto _ : state) {
        fits = SVGElement::Triangulate(asset, mesh, {512, 512}, settings, 0.25f);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    Engine::Log::SetEcho(true);
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["drawn"] = fits ? 1 : 0;
    state.counters["triangles"] = static_cast<double>(mesh.indices.size() / 3);
}

void BM_Draw30KBComb(benchmark::State& state) {
    int teeth = 0;
    DrawOnePathPicture(state, CombPicture(30 * 1024, teeth));
    state.counters["teeth"] = teeth;
}
BENCHMARK(BM_Draw30KBComb)->Unit(benchmark::kMillisecond);

void BM_Refuse30KBScribble(benchmark::State& state) { DrawOnePathPicture(state, ScribblePicture(30 * 1024)); }
BENCHMARK(BM_Refuse30KBScribble)->Unit(benchmark::kMillisecond);

// 31 style sheets as long as allowed, of rules as long as allowed whose selector lists end in a
// descendant selector the reader does not take: every list is scanned to its end and rejected.
void BM_Parse31LongStyleSheets(benchmark::State& state) {
    std::string rule;
    for (int i = 0; rule.size() < SVGAsset::MAX_STYLE_RULE_LENGTH - 40; ++i) rule += ".c" + std::to_string(i) + ",";
    rule += ".last x{fill:#336699;stroke:red}";
    std::string sheet;
    while (sheet.size() + rule.size() <= SVGAsset::MAX_STYLE_SHEET_LENGTH) sheet += rule;
    std::string text = "<svg viewBox=\"0 0 10 10\">";
    for (int i = 0; i < 31; ++i) text += "<style>" + sheet + "</style>";
    text += "<path class=\"x\" d=\"M0 0 L10 0 L10 10 Z\"/></svg>";
    SVGAsset asset(text);
    for (auto _ : state) {
        bool parsed = asset.ParseSVG();
        benchmark::DoNotOptimize(parsed);
    }
    if (asset.styleSelectors.size() != 1) state.SkipWithError("the sheets gave other selectors than x");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Parse31LongStyleSheets)->Unit(benchmark::kMillisecond);

// A frame in which every icon of a 40-icon screen is repainted (a glyph atlas change repaints
// everything) without any of them changing picture, size or colour.
void BM_RepaintKeptIcons(benchmark::State& state) {
    SVGElement::RegisterElementType();
    Engine::UI::PanelSettings panelSettings;
    panelSettings.screenSize = Engine::Vector2{720, 1280};
    auto panel = Engine::UI::Panel::Create(panelSettings);
    auto root = std::make_shared<Engine::UI::VisualElement>();
    // A coin icon: a ring filled even-odd, a disc and a rounded bar, each in a sheet colour.
    auto picture = std::make_shared<SVGAsset>(
        R"(<svg width="64" height="64" viewBox="0 0 64 64"><style>.rim{fill:#c98a12} .face{fill:#f6c343}</style>)"
        R"(<path class="rim" fill-rule="evenodd" d="M60 32 C60 47 47 60 32 60 S4 47 4 32 S17 4 32 4 S60 17 60 32 Z )"
        R"(M55 32 C55 45 45 55 32 55 S9 45 9 32 S19 9 32 9 S55 19 55 32 Z"/><circle class="face" cx="32" cy="32" r="20"/>)"
        R"(<rect class="rim" x="28" y="20" width="8" height="24" rx="4"/></svg>)");
    if (!picture->ParseSVG()) {
        state.SkipWithError("the icon does not read");
        return;
    }
    std::vector<SVGElement*> icons;
    for (int i = 0; i < 40; ++i) {
        auto icon = std::make_shared<SVGElement>();
        icon->style().width = 64.0f;
        icon->style().height = 64.0f;
        icon->SetVectorImage(picture);
        icons.push_back(icon.get());
        root->Add(icon);
    }
    panel->AddDocumentRoot(root, 0);
    panel->Update(0);
    for (auto _ : state) {
        for (SVGElement* icon : icons) icon->MarkDirtyRepaint();
        panel->Update(0);
        benchmark::DoNotOptimize(panel->drawList().vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(panel->drawList().vertices.size());
}
BENCHMARK(BM_RepaintKeptIcons)->Unit(benchmark::kMicrosecond);

}  // namespace
