/*
 * Draws an element's box into its mesh in local units: background colour, then background image,
 * then borders, each added after the one before. DrawBox resolves the corner radii once and uses
 * plain quads for square corners or Painter2D paths for rounded ones. DrawPicture does the fitting
 * of images, as a textured quad or by running a vector picture's paint function.
 */
#include "engine/ui/internal/ElementDrawing.h"

#include <algorithm>

#include "engine/ui/Picture.h"

namespace Engine::UI::Drawing {
namespace {

struct Radii {
    float tl = 0, tr = 0, br = 0, bl = 0;
    bool Any() const { return tl > 0 || tr > 0 || br > 0 || bl > 0; }
};

// Percentages refer to the shorter side, so 50% makes a circle of a square and a pill of a bar;
// radii that do not fit are scaled down together, as CSS does.
Radii ResolveRadii(const ComputedStyle& s, float w, float h) {
    float ref = std::min(w, h);
    // Negative radii count as 0.
    auto r = [ref](const Length& l) { return std::max(0.0f, l.Resolve(ref, 0.0f)); };
    Radii radii{r(s.borderTopLeftRadius), r(s.borderTopRightRadius), r(s.borderBottomRightRadius),
                r(s.borderBottomLeftRadius)};
    // The smallest ratio of a side to the two radii on it, at most 1. In a 100 by 40 box with
    // radii of 30, the short sides give 40 / 60, so each radius becomes 20. One factor for all
    // four corners keeps their proportions.
    float f = 1.0f;
    auto fit = [&f](float side, float a, float b) {
        if (a + b > side && a + b > 0) f = std::min(f, side / (a + b));
    };
    fit(w, radii.tl, radii.tr);
    fit(w, radii.bl, radii.br);
    fit(h, radii.tl, radii.bl);
    fit(h, radii.tr, radii.br);
    radii.tl *= f;
    radii.tr *= f;
    radii.br *= f;
    radii.bl *= f;
    return radii;
}

// Drawing nothing for an empty or negative size lets DrawBox pass borders of zero width without
// testing them.
void SolidRect(DrawMesh& mesh, const Rect& r, Color color) {
    if (r.width <= 0 || r.height <= 0) return;
    mesh.AddQuad(nullptr, {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}},
                 {SOLID_UV, SOLID_UV, SOLID_UV, SOLID_UV}, color);
}

void SolidPolygon(DrawMesh& mesh, std::vector<Vector2> points, Color color) {
    Painter2D::FillPolygons(mesh, {std::move(points)}, FillRule::NonZero, color);
}

}  // namespace

// Runs clockwise from the end of the top-left corner. With y pointing down, -90 degrees is the top
// of a circle and 0 its right side. A zero radius skips the arc and the two lines meet in a square
// corner. The radii must already fit the sides, as ResolveRadii makes them.
void RoundedRectPath(Painter2D& p, const Rect& r, float tl, float tr, float br, float bl) {
    p.MoveTo({r.x + tl, r.y});
    p.LineTo({r.xMax() - tr, r.y});
    if (tr > 0) p.Arc({r.xMax() - tr, r.y + tr}, tr, -90.0f, 0.0f);
    p.LineTo({r.xMax(), r.yMax() - br});
    if (br > 0) p.Arc({r.xMax() - br, r.yMax() - br}, br, 0.0f, 90.0f);
    p.LineTo({r.x + bl, r.yMax()});
    if (bl > 0) p.Arc({r.x + bl, r.yMax() - bl}, bl, 90.0f, 180.0f);
    p.LineTo({r.x, r.y + tl});
    if (tl > 0) p.Arc({r.x + tl, r.y + tl}, tl, 180.0f, 270.0f);
    p.ClosePath();
}

void DrawPicture(DrawMesh& mesh, const PictureRef& picture, const Rect& box, BackgroundSize mode, Color tint,
                 float pixelScale) {
    if (!picture || box.width <= 0 || box.height <= 0) return;
    Vector2 natural = picture->size();
    Rect dest = box;
    Vector2 uv0{0, 0}, uv1{1, 1};
    // Without a natural size there is no ratio to keep, so the whole picture is stretched over the
    // box, as in the remaining modes.
    bool hasSize = natural.x > 0 && natural.y > 0;
    // Cover crops by narrowing the uvs, which a painted vector picture does not use, so it is
    // fitted whole instead. A 200 by 100 picture in a 100 by 100 box gets s = 0.5 and is drawn 100
    // by 50, starting 25 down.
    if (hasSize && (mode == BackgroundSize::Contain ||
                    (mode == BackgroundSize::Cover && picture->kind() == Picture::Kind::Vector))) {
        float s = std::min(box.width / natural.x, box.height / natural.y);
        dest = {box.x + (box.width - natural.x * s) * 0.5f, box.y + (box.height - natural.y * s) * 0.5f, natural.x * s,
                natural.y * s};
    } else if (hasSize && mode == BackgroundSize::Cover) {
        // The quad keeps the box's size and shows the middle of the picture. For 200 by 100 in a
        // 100 by 100 box, s = 1, u = 0.5 and v = 1, so x runs from 0.25 to 0.75 of the picture.
        float s = std::max(box.width / natural.x, box.height / natural.y);
        float u = box.width / (natural.x * s), v = box.height / (natural.y * s);
        uv0 = {(1 - u) * 0.5f, (1 - v) * 0.5f};
        uv1 = {uv0.x + u, uv0.y + v};
    }
    if (picture->kind() == Picture::Kind::Vector) {
        if (!picture->paint()) return;
        // Remembered so that the tint reaches only the vertices the paint function adds, not what
        // the mesh already held.
        uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        Painter2D painter(mesh, 0.25f / std::max(pixelScale, 1e-3f));
        picture->paint()(painter, dest);
        mesh.Tint(first, tint);
        return;
    }
    mesh.AddQuad(picture, {{dest.x, dest.y}, {dest.xMax(), dest.y}, {dest.xMax(), dest.yMax()}, {dest.x, dest.yMax()}},
                 {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}}, tint);
}

void DrawBox(DrawMesh& mesh, const ComputedStyle& s, float w, float h, float pixelScale) {
    if (w <= 0 || h <= 0) return;
    float tolerance = 0.25f / std::max(pixelScale, 1e-3f);
    Radii radii = ResolveRadii(s, w, h);
    Rect box{0, 0, w, h};
    if (s.backgroundColor.a > 0) {
        if (!radii.Any()) {
            SolidRect(mesh, box, s.backgroundColor);
        } else {
            Painter2D p(mesh, tolerance);
            p.fillColor = s.backgroundColor;
            RoundedRectPath(p, box, radii.tl, radii.tr, radii.br, radii.bl);
            p.Fill();
        }
    }
    float bl = std::max(0.0f, s.borderLeftWidth), bt = std::max(0.0f, s.borderTopWidth);
    float br = std::max(0.0f, s.borderRightWidth), bb = std::max(0.0f, s.borderBottomWidth);
    // The area left inside the borders, held at zero size when they are wider than the box.
    Rect inner{bl, bt, std::max(0.0f, w - bl - br), std::max(0.0f, h - bt - bb)};
    if (s.backgroundImage) {
        DrawPicture(mesh, s.backgroundImage, inner, s.backgroundSize, s.backgroundImageTint, pixelScale);
    }
    if (bl <= 0 && bt <= 0 && br <= 0 && bb <= 0) return;
    bool oneColor = s.borderLeftColor == s.borderTopColor && s.borderTopColor == s.borderRightColor &&
                    s.borderRightColor == s.borderBottomColor;
    if (radii.Any()) {
        // A ring between the outer shape and the inner one (radii shrunk by the border widths).
        // Sides of different colours on a rounded box take the top colour.
        Painter2D p(mesh, tolerance);
        p.fillColor = s.borderTopColor;
        RoundedRectPath(p, box, radii.tl, radii.tr, radii.br, radii.bl);
        // Each inner radius is the outer one less the wider of the two borders that meet there: 10
        // with borders of 4 and 2 gives 6.
        RoundedRectPath(p, inner, std::max(0.0f, radii.tl - std::max(bl, bt)),
                        std::max(0.0f, radii.tr - std::max(br, bt)), std::max(0.0f, radii.br - std::max(br, bb)),
                        std::max(0.0f, radii.bl - std::max(bl, bb)));
        // Both outlines are in one path, so under the odd-even rule the area inside both counts as
        // outside and stays empty.
        p.Fill(FillRule::OddEven);
        return;
    }
    if (oneColor) {
        // Top and bottom take the full width and the sides only the height between them. In a box
        // that holds its borders no corner is painted twice, which would show in a translucent
        // colour.
        SolidRect(mesh, {0, 0, w, bt}, s.borderTopColor);
        SolidRect(mesh, {0, h - bb, w, bb}, s.borderTopColor);
        SolidRect(mesh, {0, bt, bl, h - bt - bb}, s.borderTopColor);
        SolidRect(mesh, {w - br, bt, br, h - bt - bb}, s.borderTopColor);
        return;
    }
    // Square corners with sides of their own colours meet on the diagonals.
    Vector2 o0{0, 0}, o1{w, 0}, o2{w, h}, o3{0, h};
    // Outer and inner corners both run clockwise from the top left, so each side is the shape
    // between matching edges. With a left border of 2 and a top of 4, the seam goes from (0, 0) to
    // (2, 4).
    Vector2 i0{inner.x, inner.y}, i1{inner.xMax(), inner.y}, i2{inner.xMax(), inner.yMax()}, i3{inner.x, inner.yMax()};
    if (bt > 0) SolidPolygon(mesh, {o0, o1, i1, i0}, s.borderTopColor);
    if (br > 0) SolidPolygon(mesh, {o1, o2, i2, i1}, s.borderRightColor);
    if (bb > 0) SolidPolygon(mesh, {o2, o3, i3, i2}, s.borderBottomColor);
    if (bl > 0) SolidPolygon(mesh, {o3, o0, i0, i3}, s.borderLeftColor);
}

}  // namespace Engine::UI::Drawing
