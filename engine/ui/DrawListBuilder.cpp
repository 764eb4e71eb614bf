/*
 * Turns an element tree into one draw list in screen pixels. Build clears the list and starts
 * Visit at the root; Visit has Repaint renew an element's cached mesh when it is stale, lets Emit
 * copy the mesh into the list, then goes on to the children. Opacity and clip are passed down by
 * value, so siblings do not affect each other. Styles, layout and world transforms are read as
 * they stand and must be up to date before Build.
 */
#include "engine/ui/internal/DrawListBuilder.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Painter2D.h"
#include "engine/ui/internal/ElementDrawing.h"

namespace Engine::UI {

struct DrawListBuilder::Walk {
    float scale;
    bool repaintAll;
    uint32_t generation;
    DrawList& out;

    bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) const {
        if (a.has_value() != b.has_value()) return false;
        return !a || *a == *b;
    }

    void Emit(const VisualElement& e, const DrawMesh& mesh, float opacity, const std::optional<Rect>& clip) {
        const Affine2D& world = e.worldTransform();
        // Screen pixels straight from local units: the pixel scale folds into the transform.
        const Affine2D toScreen = Affine2D::Scaling(scale, scale) * world;
        const float inverseAtlas = 1.0f / static_cast<float>(GlyphAtlas::SIZE);
        // Opacity in 256ths, so 256 leaves colours untouched. Alpha is the lowest byte: 200 at
        // opacity 0.5 becomes (200 * 128 + 128) >> 8 = 100.
        const uint32_t alphaScale = static_cast<uint32_t>(std::lround(Mathf::Clamp01(opacity) * 256.0f));
        for (size_t p = 0; p < mesh.parts.size(); ++p) {
            const DrawMeshPart& part = mesh.parts[p];
            // An empty part would open a batch with nothing in it and could break up a run.
            if (part.indexCount == 0) continue;
            // The last batch goes on while picture and clip match, even from one element to the
            // next.
            if (out.batches.empty() || out.batches.back().picture != part.picture ||
                !SameClip(out.batches.back().clip, clip)) {
                out.batches.push_back({part.picture, clip, static_cast<uint32_t>(out.indices.size()), 0});
            }
            uint32_t first = part.firstVertex, end = mesh.VertexEnd(p);
            uint32_t base = static_cast<uint32_t>(out.vertices.size());
            float uvScale = part.picture ? 1.0f : inverseAtlas;
            for (uint32_t v = first; v < end; ++v) {
                const DrawMeshVertex& mv = mesh.vertices[v];
                Vector2 q = toScreen.Apply(mv.position);
                uint32_t rgba = mv.rgba;
                if (alphaScale < 256) rgba = (rgba & 0xFFFFFF00u) | (((rgba & 0xFFu) * alphaScale + 128) >> 8);
                out.vertices.push_back({q.x, q.y, mv.uv.x * uvScale, mv.uv.y * uvScale, rgba});
            }
            for (uint32_t k = 0; k < part.indexCount; ++k) {
                // Mesh indices count from the start of the mesh, list indices from the start of
                // the list: with base 100 and first 8, index 10 becomes 102. A part's triangles
                // must therefore use only its own vertices.
                out.indices.push_back(base + mesh.indices[part.firstIndex + k] - first);
            }
            out.batches.back().indexCount += part.indexCount;
        }
    }

    void Visit(VisualElement& e, float parentOpacity, std::optional<Rect> clip) {
        const ComputedStyle& s = e.resolvedStyle();
        // Drops the whole subtree, whereas hidden visibility below skips just this element's mesh
        // and still visits its children.
        if (s.display == Display::None) return;
        float opacity = parentOpacity * Mathf::Clamp01(s.opacity);
        // Nothing below a transparent element can show, whatever its own opacity.
        if (opacity <= 0.0f) return;
        // A mesh is kept between frames until it is flagged, or the pixel scale or atlas
        // generation it was made for no longer matches.
        if (e._repaint || repaintAll || e._meshScale != scale || e._meshAtlasGeneration != generation) {
            DrawListBuilder::Repaint(e, scale);
        }
        if (clip && (clip->width <= 0 || clip->height <= 0)) return;
        if (s.visibility == Visibility::Visible && !e._mesh.empty()) Emit(e, e._mesh, opacity, clip);
        // Set after the element's own mesh is emitted, so its borders are not cut and the clip
        // binds only its children. Intersecting means a nested clip can narrow the area but not
        // widen it.
        if (s.overflow == Overflow::Hidden) {
            Rect box = e._world.TransformRect(e.paddingRect());
            Rect pixels{box.x * scale, box.y * scale, box.width * scale, box.height * scale};
            clip = clip ? Rect::Intersect(*clip, pixels) : pixels;
        }
        for (const auto& child : e._children) Visit(*child, opacity, clip);
    }
};

void DrawListBuilder::Repaint(VisualElement& e, float pixelScale) {
    DrawMesh& mesh = e._mesh;
    mesh.Clear();
    const ComputedStyle& s = e.resolvedStyle();
    Drawing::DrawBox(mesh, s, e._layout.width, e._layout.height, pixelScale);
    e.GenerateContent(mesh, pixelScale);
    // A quarter of a screen pixel in local units: 0.125 at scale 2. The lower bound keeps a zero
    // scale from dividing by zero.
    float tolerance = 0.25f / std::max(pixelScale, 1e-3f);
    {
        Painter2D painter(mesh, tolerance);
        MeshGenerationContext context(e, painter);
        e.GenerateVisualContent(context);
    }
    if (!e._painters.empty()) {
        // A copy: a drawing callback may add or remove callbacks.
        auto painters = e._painters;
        for (auto& [id, draw] : painters) {
            // Each callback starts from a fresh painter, so one's colours and widths never leak into the next.
            Painter2D painter(mesh, tolerance);
            MeshGenerationContext context(e, painter);
            // One failing callback is logged and the rest still run; triangles it had already
            // added stay in the mesh.
            try {
                draw(context);
            } catch (const std::exception& ex) {
                Log::Error(std::string("UI: a drawing callback of '") + e.name() + "' failed: " + ex.what());
            }
        }
    }
    // Visit compares these marks on the next walk. They are set last, so an exception that leaves
    // Repaint does not mark the mesh as current.
    e._meshScale = pixelScale;
    e._meshAtlasGeneration = GlyphAtlas::Get().generation();
    e._repaint = false;
}

void DrawListBuilder::Build(VisualElement& root, float pixelScale, bool repaintAll, DrawList& out) {
    out.Clear();
    Walk walk{pixelScale, repaintAll, GlyphAtlas::Get().generation(), out};
    walk.Visit(root, 1.0f, std::nullopt);
}

}  // namespace Engine::UI
