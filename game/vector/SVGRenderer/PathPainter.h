// The painter calls a picture is drawn with, so that the drawing can go to the UI's painter or to
// a recorder (tests) alike.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Painter2D.h"

namespace PlimbeStudios::SVGRenderer {

// Coordinates are the element's local panel units (y down); angles are degrees, clockwise on
// screen. Colours are straight RGBA 0 to 1; widths are panel units.
class PathPainter {
public:
    virtual ~PathPainter() = default;

    virtual void SetFillColor(Engine::UI::Color color) = 0;
    virtual void SetStrokeColor(Engine::UI::Color color) = 0;
    virtual void SetLineWidth(float width) = 0;

    virtual void BeginPath() = 0;
    virtual void MoveTo(Engine::Vector2 point) = 0;
    virtual void LineTo(Engine::Vector2 point) = 0;
    virtual void BezierCurveTo(Engine::Vector2 control1, Engine::Vector2 control2, Engine::Vector2 end) = 0;
    virtual void Arc(Engine::Vector2 center, float radius, float startDegrees, float endDegrees,
                     Engine::UI::ArcDirection direction) = 0;
    virtual void ArcTo(Engine::Vector2 corner, Engine::Vector2 next, float radius) = 0;
    virtual void ClosePath() = 0;
    virtual void Fill(Engine::UI::FillRule rule) = 0;
    virtual void Stroke() = 0;
};

// Forwards to a UI painter, every point moved by `origin` (where the picture's box starts).
class UIPathPainter final : public PathPainter {
public:
    explicit UIPathPainter(Engine::UI::Painter2D& painter, Engine::Vector2 origin = {})
        : _painter(painter), _origin(origin) {}

    void SetFillColor(Engine::UI::Color color) override { _painter.fillColor = color; }
    void SetStrokeColor(Engine::UI::Color color) override { _painter.strokeColor = color; }
    void SetLineWidth(float width) override { _painter.lineWidth = width; }

    void BeginPath() override { _painter.BeginPath(); }
    void MoveTo(Engine::Vector2 point) override { _painter.MoveTo(point + _origin); }
    void LineTo(Engine::Vector2 point) override { _painter.LineTo(point + _origin); }
    void BezierCurveTo(Engine::Vector2 control1, Engine::Vector2 control2, Engine::Vector2 end) override {
        _painter.BezierCurveTo(control1 + _origin, control2 + _origin, end + _origin);
    }
    void Arc(Engine::Vector2 center, float radius, float startDegrees, float endDegrees,
             Engine::UI::ArcDirection direction) override {
        _painter.Arc(center + _origin, radius, startDegrees, endDegrees, direction);
    }
    void ArcTo(Engine::Vector2 corner, Engine::Vector2 next, float radius) override {
        _painter.ArcTo(corner + _origin, next + _origin, radius);
    }
    void ClosePath() override { _painter.ClosePath(); }
    void Fill(Engine::UI::FillRule rule) override { _painter.Fill(rule); }
    void Stroke() override { _painter.Stroke(); }

private:
    Engine::UI::Painter2D& _painter;
    Engine::Vector2 _origin;
};

}  // namespace PlimbeStudios::SVGRenderer
