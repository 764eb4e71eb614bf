// Cost of pictures: reading a generated 200-path picture whole, its path data alone, and drawing it
// with the UI's painter as the vector image element does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/DrawMesh.h"
#include "engine/ui/Painter2D.h"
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
    return "M" + Coordinates(random, 2) + " c" + Coordinates(random, 6 * 6) + " s" + Coordinates(random, 4 * 3) +
           " l" + Coordinates(random, 2) + " h" + Coordinates(random, 1) + " v" + Coordinates(random, 1) + "z";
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

}  // namespace
