/*
 * Builds two scenes that each hold a camera and one UI document, and supplies the custom element
 * that a document can create by name. Registration stores the element type and the two builders; a
 * builder then runs when its scene is loaded, and the document's fill attribute reaches the
 * element through SetFill. Style colours arrive separately through a callback, and both routes end
 * in a repaint.
 */
#include "content/showcase/UIShowcase.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Content {
namespace {

using namespace Engine;

// The painter element the showcase document names: a ring filled even-odd, a track stroked over
// it up to its fill fraction and a Bezier wave, coloured from --ring-color and --track-color.
class ShowcaseRing : public UI::VisualElement {
public:
    ShowcaseRing() {
        RegisterCallback<UI::CustomStyleResolvedEvent>([this](UI::CustomStyleResolvedEvent& e) {
            // A property the style doesn't define leaves the colour as it was, so white and black
            // stay until a style sets them.
            if (auto c = e.style->CustomColor("--ring-color")) _ringColor = *c;
            if (auto c = e.style->CustomColor("--track-color")) _trackColor = *c;
            MarkDirtyRepaint();
        });
    }

    void SetFill(float fill) {
        // Keeps the arc between nothing and one full turn: 1.3 becomes 1, which is 360 degrees.
        _fill = std::clamp(fill, 0.0f, 1.0f);
        MarkDirtyRepaint();
    }

protected:
    std::string_view DefaultTypeName() const override { return "ShowcaseRing"; }

    void GenerateVisualContent(UI::MeshGenerationContext& context) override {
        UI::Painter2D& p = context.painter2D();
        UI::Rect box = contentRect();
        Vector2 c = box.center();
        // The 8 units leave a margin inside the box. A box whose shorter side is 16 or less gives
        // no radius, and then nothing is drawn, the wave included.
        float outer = std::min(box.width, box.height) * 0.5f - 8.0f;
        if (outer <= 0) return;
        float inner = outer * 0.6f;
        p.BeginPath();
        p.MoveTo({c.x + outer, c.y});
        p.Arc(c, outer, 0, 360);
        // Starts a second subpath, so no line joins the two circles; under the even-odd rule the
        // inner one becomes the hole.
        p.MoveTo({c.x + inner, c.y});
        p.Arc(c, inner, 0, 360);
        p.fillColor = _trackColor;
        p.Fill(UI::FillRule::OddEven);
        p.BeginPath();
        // Runs along the middle of the ring. For a 200 x 200 box, outer is 92 and inner 55.2, so
        // the arc has radius 73.6 and is 22.08 wide; a fill of 0.5 sweeps from -90 to 90 degrees.
        p.Arc(c, (outer + inner) * 0.5f, -90.0f, -90.0f + 360.0f * _fill);
        p.strokeColor = _ringColor;
        p.lineWidth = (outer - inner) * 0.6f;
        p.lineCap = UI::LineCap::Round;
        p.Stroke();
        p.BeginPath();
        p.MoveTo({box.x, box.yMax() - 12});
        p.BezierCurveTo({box.x + box.width * 0.25f, box.yMax() - 40}, {box.x + box.width * 0.5f, box.yMax() + 16},
                        {box.xMax(), box.yMax() - 12});
        // Only the width changes here: the wave keeps the colour and round caps set for the arc.
        p.lineWidth = 4;
        p.Stroke();
    }

private:
    float _fill = 0.5f;
    UI::Color _ringColor = UI::Color::White();
    UI::Color _trackColor = UI::Color::Black();
};

// A camera clearing to `background` and `document` on a panel that fits 720 x 1280 units to the screen.
void BuildDocumentScene(const char* document, Color background) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;

    UI::PanelSettings settings;
    settings.scaleMode = UI::PanelScaleMode::ScaleWithScreenSize;
    settings.referenceResolution = {720.0f, 1280.0f};
    settings.screenMatch = UI::ScreenMatch::Expand;
    auto* ui = GameObject::Create("Document")->AddComponent<UI::UIDocument>();
    ui->SetPanel(UI::Panel::Create(settings));
    ui->SetSource(Path(document));
}

void BuildUIShowcase() { BuildDocumentScene("ui/test/Showcase.xml", Color(0.08f, 0.09f, 0.12f)); }

void BuildIconsShowcase() { BuildDocumentScene("ui/test/Icons.xml", Color(0.1f, 0.12f, 0.16f)); }

}  // namespace

void RegisterUIShowcaseScenes() {
    // The showcase's own element type, which no game document names.
    UI::ElementTypes::Register<ShowcaseRing>("ShowcaseRing").AttributeFloat("fill", [](ShowcaseRing& r, float v) {
        r.SetFill(v);
    });
    SceneManager::Register("UIShowcase", BuildUIShowcase);
    SceneManager::Register("IconsShowcase", BuildIconsShowcase);
}

}  // namespace Content
