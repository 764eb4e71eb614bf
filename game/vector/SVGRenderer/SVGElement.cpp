/*
 * Draws a parsed picture as triangles, for an SVGElement and for an ".svg" picture used as a
 * background. LoadAsset shares the read-only result of one read through a cache. Both users end in
 * CachedDrawing::Update, which compares picture, size, tolerance and settings and only on a
 * difference calls Triangulate; that runs DrawAsset on a painter with a segment budget, and
 * PictureDrawing walks the tree, scales each shape and resolves its paint. A picture over the
 * budget leaves no triangles, and its user logs the refusal.
 */
#include "game/vector/SVGRenderer/SVGElement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/ui/ElementTypes.h"
#include "engine/ui/Picture.h"
#include "game/vector/SVGRenderer/SVGGroup.h"
#include "game/vector/SVGRenderer/SVGNode.h"
#include "game/vector/SVGRenderer/SVGPath.h"

namespace PlimbeStudios::SVGRenderer {
namespace {

using Engine::Vector2;
using UIColor = Engine::UI::Color;

// Where the four cubics of an ellipse put their control points, as a fraction of the radius.
constexpr float ELLIPSE_KAPPA = 0.5522848f;

UIColor ToUIColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }

Engine::UI::FillRule ToUIRule(FillRule rule) {
    return rule == FillRule::EvenOdd ? Engine::UI::FillRule::OddEven : Engine::UI::FillRule::NonZero;
}

// A function-local static, built at first use. Keys are the paths exactly as given, so two
// spellings of one file are read and held separately, and a null value marks a path that failed.
std::unordered_map<std::string, std::shared_ptr<const SVGAsset>>& AssetCache() {
    static std::unordered_map<std::string, std::shared_ptr<const SVGAsset>> cache;
    return cache;
}

std::string RefusalText(Vector2 size) {
    return "needs more than " + std::to_string(SVGElement::SEGMENT_BUDGET) + " segments to draw at " +
           std::to_string(std::lround(size.x)) + " x " + std::to_string(std::lround(size.y)) + "; it is not drawn";
}

// Null stands for any failure, and the reason is logged here; after a failed parse ParseSVG has
// already logged its own message too.
std::shared_ptr<const SVGAsset> ReadAsset(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        Engine::Log::Error("SVGElement: cannot read the picture " + path + ": " + ec.message());
        return nullptr;
    }
    // Refused before reading, so a huge file is never held in memory.
    if (size > SVGAsset::MAX_CONTENT_LENGTH) {
        Engine::Log::Error("SVGElement: the picture " + path + " has " + std::to_string(size) + " bytes, at most " +
                           std::to_string(SVGAsset::MAX_CONTENT_LENGTH) + " allowed; it is not drawn");
        return nullptr;
    }
    auto asset = std::make_shared<SVGAsset>();
    std::ifstream file(path, std::ios::binary);
    asset->svgContent.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        Engine::Log::Error("SVGElement: cannot read the picture " + path);
        return nullptr;
    }
    if (!asset->ParseSVG()) {
        Engine::Log::Error("SVGElement: the picture " + path + " does not read; it is not drawn");
        return nullptr;
    }
    // The cached asset is shared read-only and never parsed again: its text has done its work.
    std::string().swap(asset->svgContent);
    return asset;
}

// One drawing of a picture: the painter, the scale and the paint resolved for the current path.
class PictureDrawing {
public:
    // Keeps references to all but the scale, so asset, painter and settings must outlive the
    // drawing; DrawAsset uses it as a local.
    PictureDrawing(const SVGAsset& asset, PathPainter& painter, Vector2 scaler,
                   const SVGElement::DrawSettings& settings)
        : _asset(asset), _painter(painter), _scaler(scaler), _settings(settings) {}

    // parent is the group that directly holds node and is passed on for its paint only. Nodes are
    // drawn in tree order, and the depth limit of the parse bounds the recursion.
    void DrawNode(const SVGNode* parent, const SVGNode* node) {
        if (node == nullptr) return;
        if (const SVGGroup* group = node->AsGroup()) {
            for (const auto& child : group->SubNodes) DrawNode(group, child.get());
        } else if (const SVGPath* path = node->AsPath()) {
            DrawPath(parent, *path);
        }
    }

private:
    Vector2 Scaled(Vector2 p) const { return {p.x * _scaler.x, p.y * _scaler.y}; }

    void DrawPath(const SVGNode* parentNode, const SVGPath& path) {
        // Filling without a path of its own would paint the previous path again in this one's colours.
        if (path.commandList.empty()) return;
        bool isPainting = false;
        for (const SVGPath::PathCommand& command : path.commandList) {
            if (!isPainting) {
                _painter.BeginPath();
                isPainting = true;
            }
            DrawCommand(command);
        }
        // Must run before the fill and stroke calls: it sets the colour, rule and stroke members,
        // which still hold the previous path's values.
        ResolvePaint(parentNode, path);
        // With useDefaultColor the picture's own colours fill the path; otherwise mainColor fills
        // every path. The stroke is not affected by this setting.
        _painter.SetFillColor(_settings.useDefaultColor ? ToUIColor(_color) : _settings.mainColor);
        _painter.Fill(ToUIRule(_fillRule));
        if (_strokeWidth > 0.0f) {
            _painter.SetLineWidth(_strokeWidth);
            _painter.SetStrokeColor(_strokeColor);
            _painter.Stroke();
        }
    }

    // Points are used as absolute picture coordinates and only scaled here. A command with too few
    // points or numbers is skipped, since the indexed reads below do no check of their own.
    void DrawCommand(const SVGPath::PathCommand& command) {
        const auto& p = command.Points;
        const auto& n = command.NonPoints;
        switch (command.Command) {
            case SVGPath::CommandType::MoveTo:
                if (!p.empty()) _painter.MoveTo(Scaled(p[0]));
                break;
            case SVGPath::CommandType::LineTo:
            case SVGPath::CommandType::VerticalLine:
            case SVGPath::CommandType::HorizontalLine:
                if (!p.empty()) _painter.LineTo(Scaled(p[0]));
                break;
            case SVGPath::CommandType::CurveTo:
            case SVGPath::CommandType::SmoothCurveTo:
                // A smooth curve must arrive with its first control point already worked out, as
                // it needs the same three points as a plain one.
                if (p.size() >= 3) _painter.BezierCurveTo(Scaled(p[0]), Scaled(p[1]), Scaled(p[2]));
                break;
            case SVGPath::CommandType::Close:
                _painter.ClosePath();
                break;
            case SVGPath::CommandType::Dot:
                break;
            case SVGPath::CommandType::Circle:
                if (n.size() >= 3) DrawCircle(n[0], n[1], n[2]);
                break;
            case SVGPath::CommandType::Polygon:
                if (!p.empty()) DrawPolygon(p);
                break;
            case SVGPath::CommandType::Rect:
                if (n.size() >= 6) DrawRect(n[0], n[1], n[2], n[3], n[4], n[5]);
                break;
            case SVGPath::CommandType::Ellipse:
                if (n.size() >= 4) DrawEllipse(n[0], n[1], n[2], n[3]);
                break;
        }
    }

    void DrawCircle(float cx, float cy, float r) {
        // The painter would take the radius's magnitude; a negative radius is no circle.
        if (r < 0.0f) return;
        Vector2 c{cx * _scaler.x, cy * _scaler.y};
        _painter.MoveTo(c);
        // One radius cannot follow two scales, so their mean is used: r 10 at scales 2 and 4 gives
        // 30. The circle stays round where an ellipse would stretch.
        _painter.Arc(c, r * (_scaler.x + _scaler.y) / 2.0f, 0.0f, 360.0f, Engine::UI::ArcDirection::Clockwise);
    }

    void DrawPolygon(const std::vector<Vector2>& points) {
        _painter.MoveTo(Scaled(points.front()));
        for (Vector2 point : points) _painter.LineTo(Scaled(point));
        _painter.ClosePath();
    }

    void DrawRect(float x, float y, float w, float h, float rx, float ry) {
        float left = x * _scaler.x, top = y * _scaler.y;
        float right = left + w * _scaler.x, bottom = top + h * _scaler.y;
        // A negative corner radius rounds nothing.
        float r = std::max(rx, 0.0f) * _scaler.x, q = std::max(ry, 0.0f) * _scaler.y;
        _painter.BeginPath();
        if (r <= 0.0f && q <= 0.0f) {
            _painter.MoveTo({left, top});
            _painter.LineTo({right, top});
            _painter.LineTo({right, bottom});
            _painter.LineTo({left, bottom});
        } else {
            // The corners are rounded with r alone; q only places the straight sides.
            _painter.MoveTo({left + r, top});
            _painter.LineTo({right - r, top});
            _painter.ArcTo({right, top}, {right, top + q}, r);
            _painter.LineTo({right, bottom - q});
            _painter.ArcTo({right, bottom}, {right - r, bottom}, r);
            _painter.LineTo({left + r, bottom});
            _painter.ArcTo({left, bottom}, {left, bottom - q}, r);
            _painter.LineTo({left, top + q});
            _painter.ArcTo({left, top}, {left + r, top}, r);
        }
        _painter.ClosePath();
    }

    // Four quarter curves run from the right to the bottom, left, top and back, clockwise on
    // screen as y points down. With both scaled radii at 100, each control point lies about 55.2
    // from its end point along the tangent. A negative radius draws nothing.
    void DrawEllipse(float cx, float cy, float rx, float ry) {
        if (rx < 0.0f || ry < 0.0f) return;
        float x = cx * _scaler.x, y = cy * _scaler.y, a = rx * _scaler.x, b = ry * _scaler.y;
        const float k = ELLIPSE_KAPPA;
        _painter.BeginPath();
        _painter.MoveTo({x + a, y});
        _painter.BezierCurveTo({x + a, y + b * k}, {x + a * k, y + b}, {x, y + b});
        _painter.BezierCurveTo({x - a * k, y + b}, {x - a, y + b * k}, {x - a, y});
        _painter.BezierCurveTo({x - a, y - b * k}, {x - a * k, y - b}, {x, y - b});
        _painter.BezierCurveTo({x + a * k, y - b}, {x + a, y - b * k}, {x + a, y});
        _painter.ClosePath();
    }

    // Overwrites only the values the selector gives, so the others keep what an earlier step set.
    // A selector no sheet defines changes nothing.
    void ApplySelector(const std::string& selectorText) {
        const auto& selectors = _asset.SelectorDictionary();
        auto found = selectors.find(selectorText);
        if (found == selectors.end()) return;
        Color c;
        if (found->second.GetProperty(StylePropertyType::FillColor, c)) _color = c;
        if (found->second.GetProperty(StylePropertyType::StrokeColor, c)) _strokeColor = ToUIColor(c);
        float width = 0.0f;
        if (found->second.GetProperty(StylePropertyType::StrokeWidth, width)) _strokeWidth = width;
    }

    // The class is applied after the id, so where both give a value the class's one stays.
    void ApplyNode(const SVGMetadata& metadata) {
        if (metadata.hasFillRule) _fillRule = metadata.fillRule;
        if (metadata.hasId) ApplySelector("#" + metadata.idName);
        if (metadata.hasClass) ApplySelector("." + metadata.className);
    }

    // Each step overrides the one before: the defaults, the nearest group, the path itself.
    void ResolvePaint(const SVGNode* parentNode, const SVGPath& path) {
        _color = Color::White();
        _fillRule = FillRule::NonZero;
        _strokeColor = _settings.outlineColor;
        _strokeWidth = _settings.outlineWidth;
        if (parentNode != nullptr) {
            const SVGMetadata& parent = parentNode->metaData;
            _color = parent.hasColor ? parent.color : Color::White();
            ApplyNode(parent);
        }
        // The order decides: with a red parent, a path whose own fill is blue and whose class
        // gives green takes _color through red and blue to green.
        if (path.metaData.hasColor) _color = path.metaData.color;
        ApplyNode(path.metaData);
    }

    const SVGAsset& _asset;
    PathPainter& _painter;
    Vector2 _scaler;
    const SVGElement::DrawSettings& _settings;

    Color _color = Color::White();
    UIColor _strokeColor = UIColor::White();
    float _strokeWidth = 0.0f;
    FillRule _fillRule = FillRule::NonZero;
};

// The drawings of a picture used as a background, kept for the few sizes one picture is shown at.
// A background shows the picture's own colours and fills whatever box the style gives it.
class BackgroundDrawings {
public:
    static constexpr std::size_t KEPT = 4;

    // Shared ownership keeps the asset alive after ClearAssetCache, and with it the address that
    // Matches compares.
    BackgroundDrawings(std::shared_ptr<const SVGAsset> asset, std::string path)
        : _asset(std::move(asset)), _path(std::move(path)) {
        _settings.useDefaultColor = true;
    }

    void Paint(Engine::UI::Painter2D& painter, const Engine::UI::Rect& box) {
        Vector2 size = box.size();
        auto kept = std::find_if(_kept.begin(), _kept.end(), [&](const SVGElement::CachedDrawing& d) {
            return d.Matches(*_asset, size, painter.tolerance(), _settings);
        });
        if (kept == _kept.end()) {
            if (_kept.size() < KEPT) {
                // The returned iterator must be taken, as growing the vector invalidates the one
                // from find_if.
                kept = _kept.emplace(_kept.end());
            } else {
                kept = _kept.begin() + static_cast<std::ptrdiff_t>(_next);
                // Slots are reused in turn: the fifth drawing goes to slot 0, the sixth to slot 1,
                // the ninth to slot 0 again.
                _next = (_next + 1) % KEPT;
            }
            if (kept->Update(*_asset, size, painter.tolerance(), _settings) && !_refusalLogged) {
                _refusalLogged = true;
                Engine::Log::Error("SVGElement: the picture " + _path + " " + RefusalText(size));
            }
        }
        // The triangles are built from the origin and moved here, so a box that only changes its
        // place reuses its drawing.
        painter.AddTriangles(kept->triangles, box.position());
    }

private:
    std::shared_ptr<const SVGAsset> _asset;
    std::string _path;
    SVGElement::DrawSettings _settings;
    std::vector<SVGElement::CachedDrawing> _kept;
    std::size_t _next = 0;  // the one to draw over when all are taken
    bool _refusalLogged = false;
};

}  // namespace

SVGElement::SVGElement() {
    AddToClassList(USS_CLASS_NAME);
    RegisterCallback<Engine::UI::CustomStyleResolvedEvent>(
        [this](Engine::UI::CustomStyleResolvedEvent& evt) { OnCustomStyleResolved(evt); });
}

void SVGElement::RegisterElementType() {
    Engine::UI::ElementTypes::Register<SVGElement>(std::string(TYPE_NAME))
        .AttributePath("vector-image",
                       [](SVGElement& e, const std::string& path) { e.SetVectorImage(LoadAsset(path)); })
        .AttributeBool("maintain-aspect", [](SVGElement& e, bool value) { e.SetMaintainAspect(value); })
        .AttributeBool("resize", [](SVGElement& e, bool value) { e.SetResize(value); })
        .AttributeBool("use-default-color", [](SVGElement& e, bool value) { e.SetUseDefaultColor(value); });

    Engine::UI::Picture::RegisterLoader(
        ".svg", [](const std::string& path) -> Engine::Result<std::shared_ptr<Engine::UI::Picture>> {
            using Loaded = Engine::Result<std::shared_ptr<Engine::UI::Picture>>;
            auto asset = LoadAsset(path);
            if (!asset) return Loaded::Failure("the picture " + path + " does not read");
            // Each load makes its own BackgroundDrawings, while the asset behind it is shared. The
            // paint function holds it by shared_ptr, so its kept sizes last from one paint to the
            // next.
            auto drawings = std::make_shared<BackgroundDrawings>(asset, path);
            return Loaded::Success(Engine::UI::Picture::FromVector(
                asset->dimensions, [drawings](Engine::UI::Painter2D& painter, const Engine::UI::Rect& box) {
                    drawings->Paint(painter, box);
                }));
        });
}

// A file changed on disk is not noticed until ClearAssetCache empties the map; holders of the old
// asset keep it even then.
std::shared_ptr<const SVGAsset> SVGElement::LoadAsset(const std::string& path) {
    auto& cache = AssetCache();
    auto found = cache.find(path);
    if (found != cache.end()) return found->second;
    // A failure is kept too, so a screen built again at every showing logs its bad picture once.
    auto asset = ReadAsset(path);
    cache.emplace(path, asset);
    return asset;
}

void SVGElement::ClearAssetCache() { AssetCache().clear(); }

// Gives panel units per picture unit on each axis. For a 100 x 50 view box in a 200 x 200 area
// with resize on, the factors are 2 and 4; maintainAspect takes the smaller, 2, for both, which
// gives 200 x 100.
Vector2 SVGElement::Scaler(const SVGAsset& asset, Vector2 innerSize, const DrawSettings& settings) {
    const Rect& box = asset.viewBox;
    // The negated form turns away a NaN side too, and returning a zero scale avoids a division by
    // zero.
    if (!(box.width > 0.0f && box.height > 0.0f)) return {};
    Vector2 size = settings.resize ? innerSize : asset.dimensions;
    Vector2 scaler{size.x / box.width, size.y / box.height};
    if (settings.maintainAspect) scaler.x = scaler.y = std::min(scaler.x, scaler.y);
    return scaler;
}

void SVGElement::DrawAsset(const SVGAsset& asset, PathPainter& painter, Vector2 innerSize,
                           const DrawSettings& settings) {
    if (asset.nodes.empty()) return;
    // A view box without area has no scale to draw at.
    if (!(asset.viewBox.width > 0.0f && asset.viewBox.height > 0.0f)) return;
    painter.SetLineWidth(settings.outlineWidth);
    painter.SetStrokeColor(settings.outlineColor);
    PictureDrawing drawing(asset, painter, Scaler(asset, innerSize, settings), settings);
    for (const auto& node : asset.nodes) drawing.DrawNode(nullptr, node.get());
}

// The mesh is cleared again when the budget is exceeded, so the caller gets the whole picture or
// nothing. The target gets no origin, so the triangles are relative to 0, 0 and can be placed
// later.
bool SVGElement::Triangulate(const SVGAsset& asset, Engine::UI::DrawMesh& mesh, Vector2 innerSize,
                             const DrawSettings& settings, float tolerance) {
    mesh.Clear();
    Engine::UI::Painter2D painter(mesh, tolerance);
    painter.SetSegmentBudget(SEGMENT_BUDGET);
    UIPathPainter target(painter);
    DrawAsset(asset, target, innerSize, settings);
    if (!painter.overBudget()) return true;
    mesh.Clear();
    return false;
}

// The asset is compared by address, so whoever keeps a drawing must make sure another picture
// cannot take over that address unnoticed. Sizes are compared exactly: the slightest change draws
// again.
bool SVGElement::CachedDrawing::Matches(const SVGAsset& picture, Vector2 boxSize, float painterTolerance,
                                        const DrawSettings& drawSettings) const {
    return asset == &picture && size.x == boxSize.x && size.y == boxSize.y && tolerance == painterTolerance &&
           settings == drawSettings;
}

// Does the drawing as well as the reporting, so callers must put it before any test that could
// skip it. True means only that this call drew and was refused; a match and a drawing that fits
// both return false, so an unchanged refused picture is not reported at every repaint.
bool SVGElement::CachedDrawing::Update(const SVGAsset& picture, Vector2 boxSize, float painterTolerance,
                                       const DrawSettings& drawSettings) {
    if (Matches(picture, boxSize, painterTolerance, drawSettings)) return false;
    // The inputs are stored whether or not the picture fits, which lets a refused drawing match
    // next time instead of being triangulated again.
    asset = &picture;
    size = boxSize;
    tolerance = painterTolerance;
    settings = drawSettings;
    fits = Triangulate(picture, triangles, boxSize, drawSettings, painterTolerance);
    return !fits;
}

void SVGElement::SetVectorImage(std::shared_ptr<const SVGAsset> asset) {
    // Has to come before the move below empties asset. The same picture set again keeps its flag
    // and is not reported a second time.
    if (asset != _vectorImage) _refusalLogged = false;
    _vectorImage = std::move(asset);
    // A new picture may sit where the old one was freed: the address alone cannot tell them apart.
    _drawn = {};
    MarkDirtyRepaint();
}

// No drawing is dropped here: the settings are part of the match, so the next repaint finds the
// difference and draws again.
void SVGElement::SetMaintainAspect(bool maintainAspect) {
    _settings.maintainAspect = maintainAspect;
    MarkDirtyRepaint();
}

void SVGElement::SetResize(bool resize) {
    _settings.resize = resize;
    MarkDirtyRepaint();
}

void SVGElement::SetUseDefaultColor(bool useDefaultColor) {
    _settings.useDefaultColor = useDefaultColor;
    MarkDirtyRepaint();
}

void SVGElement::UpdateCustomStyles() { UpdateCustomStyles(resolvedStyle()); }

// A property the style does not give keeps its last value, and a repaint is asked for only when at
// least one is given.
void SVGElement::UpdateCustomStyles(const Engine::UI::ComputedStyle& style) {
    bool found = false;
    if (auto c = style.CustomColor(s_mainColor)) {
        _settings.mainColor = *c;
        found = true;
    }
    if (auto c = style.CustomColor(s_outlineColor)) {
        _settings.outlineColor = *c;
        found = true;
    }
    if (auto w = style.CustomFloat(s_outlineWidth)) {
        _settings.outlineWidth = *w;
        found = true;
    }
    if (found) MarkDirtyRepaint();
}

void SVGElement::OnCustomStyleResolved(Engine::UI::CustomStyleResolvedEvent& evt) {
    if (evt.style != nullptr) {
        UpdateCustomStyles(*evt.style);
    } else {
        UpdateCustomStyles();
    }
}

// With nothing changed, only the kept triangles are handed over. After a refusal that list is
// empty, so nothing of the picture shows.
void SVGElement::GenerateVisualContent(Engine::UI::MeshGenerationContext& context) {
    if (!_vectorImage) return;
    Engine::UI::Painter2D& painter = context.painter2D();
    Vector2 size = paddingRect().size();
    if (_drawn.Update(*_vectorImage, size, painter.tolerance(), _settings) && !_refusalLogged) {
        _refusalLogged = true;
        Engine::Log::Error("SVGElement: the picture of '" + name() + "' " + RefusalText(size));
    }
    painter.AddTriangles(_drawn.triangles);
}

}  // namespace PlimbeStudios::SVGRenderer
