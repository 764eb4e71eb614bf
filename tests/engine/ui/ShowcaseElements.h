// The painter element the showcase document (content/ui/test/Showcase.xml) names: a ring filled
// even-odd, a track stroked over it up to its fill fraction and a Bezier wave, coloured from the
// custom properties --ring-color and --track-color. Register it before loading that document.
#pragma once

#include <algorithm>

#include "engine/ui/UI.h"

namespace Testing {

// Draws a ring-shaped gauge with a wave along its bottom edge, sized from the element's content
// rectangle. State arrives in two ways: the fill fraction through SetFill, from code or the markup
// attribute, and the two colours through a callback when custom properties resolve. Both store the
// value and mark the element for repaint, and GenerateVisualContent later reads the stored fields
// to build the shapes.
class ShowcaseRing : public Engine::UI::VisualElement {
public:
    ShowcaseRing() {
        RegisterCallback<Engine::UI::CustomStyleResolvedEvent>([this](Engine::UI::CustomStyleResolvedEvent& e) {
            ++customResolvedCount;
            // A property that is absent leaves the colour as it was, so the defaults hold until a
            // style supplies a value.
            if (auto c = e.style->CustomColor("--ring-color")) ringColor = *c;
            if (auto c = e.style->CustomColor("--track-color")) trackColor = *c;
            MarkDirtyRepaint();
        });
    }

    void SetFill(float f) {
        // Clamping keeps the arc below within one full turn: 1.5 is stored as 1.
        fill = std::clamp(f, 0.0f, 1.0f);
        MarkDirtyRepaint();
    }

    float fill = 0.5f;
    Engine::UI::Color ringColor = Engine::UI::Color::White();
    Engine::UI::Color trackColor = Engine::UI::Color::Black();
    int customResolvedCount = 0;

protected:
    std::string_view DefaultTypeName() const override { return "ShowcaseRing"; }

    void GenerateVisualContent(Engine::UI::MeshGenerationContext& context) override {
        using namespace Engine::UI;
        Painter2D& p = context.painter2D();
        Rect box = contentRect();
        Engine::Vector2 c = box.center();
        // The radius is half the shorter side less an 8 unit margin, so a 100 x 200 box gives 50 -
        // 8 = 42.
        float outer = std::min(box.width, box.height) * 0.5f - 8.0f;
        // A shorter side of 16 or less leaves no radius, and the wave is skipped along with the
        // ring.
        if (outer <= 0) return;
        float inner = outer * 0.6f;
        p.BeginPath();
        p.MoveTo({c.x + outer, c.y});
        p.Arc(c, outer, 0, 360);
        // Starts a second contour in the same path. Points inside the inner circle are then
        // enclosed twice, which the even-odd rule leaves unfilled, making the hole.
        p.MoveTo({c.x + inner, c.y});
        p.Arc(c, inner, 0, 360);
        p.fillColor = trackColor;
        p.Fill(FillRule::OddEven);
        p.BeginPath();
        // Starts at the top, as y grows downwards, and runs midway between the circles. A fill of
        // 0.5 sweeps from -90 to 90 degrees.
        p.Arc(c, (outer + inner) * 0.5f, -90.0f, -90.0f + 360.0f * fill);
        p.strokeColor = ringColor;
        // The stroke covers 60% of the band, so track colour shows on both sides of it.
        p.lineWidth = (outer - inner) * 0.6f;
        p.lineCap = LineCap::Round;
        p.Stroke();
        p.BeginPath();
        p.MoveTo({box.x, box.yMax() - 12});
        p.BezierCurveTo({box.x + box.width * 0.25f, box.yMax() - 40}, {box.x + box.width * 0.5f, box.yMax() + 16},
                        {box.xMax(), box.yMax() - 12});
        p.strokeColor = ringColor;
        p.lineWidth = 4;
        p.Stroke();
    }
};

// The attribute goes through SetFill, so values from markup are clamped too.
inline void RegisterShowcaseElements() {
    Engine::UI::ElementTypes::Register<ShowcaseRing>("ShowcaseRing")
        .AttributeFloat("fill", [](ShowcaseRing& r, float v) { r.SetFill(v); });
}

}  // namespace Testing
