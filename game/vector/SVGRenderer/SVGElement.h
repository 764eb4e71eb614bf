// A UI element that draws an SVG picture with the 2D painter, scaled to its box and coloured from
// the picture or from the style sheet.
//
// Documents place it as <SVGElement vector-image="x.svg" maintain-aspect="true" resize="false"
// use-default-color="true"/>; style sheets colour it through "--main-color", "--outline-color" and
// "--outline-width", and every element of the type carries the class "svg-shape".
//
// Scaling: picture coordinates are multiplied by the scaler, (inner box size, or the picture's own
// dimensions when resize is off) divided by the view box size, both axes by the smaller one when
// the aspect is kept. The view box origin is not subtracted, and points are not moved to the
// inner box's corner: a picture whose view box starts away from (0, 0), or an element with a
// border, draws offset by that much.
//
// Colouring, per path: its fill is "--main-color" (white by default) unless use-default-color is
// set, in which case it is the picture's own colour resolved from the path's nearest group, then
// the path; for each node its fill attribute, its "#id" selector, then its ".class" selector, the
// later overriding the earlier. The stroke is the selectors' stroke and stroke-width over
// "--outline-color" (black) and "--outline-width" (0: nothing is stroked), in panel units.
//
// A picture that cannot be read, a view box of zero width or height, a path without commands, a
// polygon without points, and a circle or ellipse of negative radius draw nothing; a negative
// corner radius of a rectangle draws a sharp corner.
//
// Cost: a repaint copies the triangles of the element's last drawing unless the picture, the box
// size, the painter's tolerance or the settings changed since. A drawing is flattened and filled
// within SEGMENT_BUDGET; a picture that needs more is not drawn at all, and the element logs that
// once (pictures used as backgrounds likewise, once per picture).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/DrawMesh.h"
#include "engine/ui/Events.h"
#include "engine/ui/VisualElement.h"
#include "game/vector/SVGRenderer/PathPainter.h"
#include "game/vector/SVGRenderer/SVGAsset.h"

namespace PlimbeStudios::SVGRenderer {

class SVGPath;

class SVGElement : public Engine::UI::VisualElement {
public:
    static constexpr std::string_view TYPE_NAME = "SVGElement";
    static constexpr std::string_view USS_CLASS_NAME = "svg-shape";
    static constexpr std::string_view s_mainColor = "--main-color";
    static constexpr std::string_view s_outlineColor = "--outline-color";
    static constexpr std::string_view s_outlineWidth = "--outline-width";

    // What one drawing of a picture depends on besides the picture and the box.
    struct DrawSettings {
        bool resize = true;
        bool maintainAspect = false;
        bool useDefaultColor = false;
        Engine::UI::Color mainColor = Engine::UI::Color::White();
        Engine::UI::Color outlineColor = Engine::UI::Color::Black();
        float outlineWidth = 0.0f;

        bool operator==(const DrawSettings&) const = default;
    };

    // The most segments one drawing of a picture may take: path segments after flattening, stroke
    // fan pieces and the crossings its fills split at. Shipped icons take a few hundred even at
    // 1024 units square; a drawing that uses it all takes some 10 ms.
    static constexpr std::size_t SEGMENT_BUDGET = 1 << 15;

    // The triangles of one drawing of a picture and what they were drawn for.
    struct CachedDrawing {
        const SVGAsset* asset = nullptr;
        Engine::Vector2 size;
        float tolerance = 0.0f;
        DrawSettings settings;
        bool fits = false;  // false: the picture needs more than the budget, and nothing is drawn
        Engine::UI::DrawMesh triangles;

        bool Matches(const SVGAsset& asset, Engine::Vector2 size, float tolerance, const DrawSettings& settings) const;
        // Draws anew unless it matches. True when this call found the picture over the budget.
        bool Update(const SVGAsset& asset, Engine::Vector2 size, float tolerance, const DrawSettings& settings);
    };

    SVGElement();

    // Declares the element type and its four attributes for documents, and makes ".svg" files
    // usable as pictures (background images, Image elements), drawn in their own colours. Call
    // before loading documents that use either; safe to call again.
    static void RegisterElementType();

    // Reads and parses the picture at `path` once (later calls share it); null, with the reason
    // logged once, when the file is missing or the picture does not read.
    static std::shared_ptr<const SVGAsset> LoadAsset(const std::string& path);
    static void ClearAssetCache();

    // Draws `asset` into a box of `innerSize` panel units whose corner is the painter's origin.
    static void DrawAsset(const SVGAsset& asset, PathPainter& painter, Engine::Vector2 innerSize,
                          const DrawSettings& settings);
    // Replaces what `mesh` holds with DrawAsset's drawing through a UI painter of `tolerance`
    // (panel units), made within SEGMENT_BUDGET; false, with `mesh` left empty, when the picture
    // needs more.
    static bool Triangulate(const SVGAsset& asset, Engine::UI::DrawMesh& mesh, Engine::Vector2 innerSize,
                            const DrawSettings& settings, float tolerance);
    // The factor picture coordinates are multiplied by; (0, 0) for a view box of no width or height.
    static Engine::Vector2 Scaler(const SVGAsset& asset, Engine::Vector2 innerSize, const DrawSettings& settings);

    // Setting any of these asks for a repaint. The asset is shared and never changed here.
    const std::shared_ptr<const SVGAsset>& vectorImage() const { return _vectorImage; }
    void SetVectorImage(std::shared_ptr<const SVGAsset> asset);
    bool maintainAspect() const { return _settings.maintainAspect; }
    void SetMaintainAspect(bool maintainAspect);
    bool resize() const { return _settings.resize; }
    void SetResize(bool resize);
    bool useDefaultColor() const { return _settings.useDefaultColor; }
    void SetUseDefaultColor(bool useDefaultColor);

    // The values last read from the style sheet's custom properties.
    Engine::UI::Color mainColor() const { return _settings.mainColor; }
    Engine::UI::Color outlineColor() const { return _settings.outlineColor; }
    float outlineWidth() const { return _settings.outlineWidth; }

    // Reads the three custom properties the resolved style holds; a repaint when any was there.
    void UpdateCustomStyles();

protected:
    std::string_view DefaultTypeName() const override { return TYPE_NAME; }
    void GenerateVisualContent(Engine::UI::MeshGenerationContext& context) override;

private:
    void OnCustomStyleResolved(Engine::UI::CustomStyleResolvedEvent& evt);
    void UpdateCustomStyles(const Engine::UI::ComputedStyle& style);

    std::shared_ptr<const SVGAsset> _vectorImage;
    DrawSettings _settings;
    CachedDrawing _drawn;
    bool _refusalLogged = false;  // for the current picture
};

}  // namespace PlimbeStudios::SVGRenderer
