#include "engine/ui/OverlayPresenter.h"

#include <algorithm>
#include <memory>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Picture.h"

namespace Engine::UI {
namespace {

struct AtlasTexture {
    std::shared_ptr<Texture> texture;
    uint64_t version = 0;
};

AtlasTexture& Atlas() {
    static AtlasTexture atlas;
    return atlas;
}

std::shared_ptr<Texture> AtlasTextureNow() {
    AtlasTexture& a = Atlas();
    const GlyphAtlas& glyphs = GlyphAtlas::Get();
    if (a.texture && a.version == glyphs.version()) return a.texture;
    // White everywhere; the coverage is the alpha, which is all an alpha texture reads.
    const auto& coverage = glyphs.coverage();
    std::vector<uint8_t> rgba(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
    if (a.texture) {
        a.texture->SetPixels(glyphs.width(), glyphs.height(), std::move(rgba));
    } else {
        a.texture = Texture::FromPixels(glyphs.width(), glyphs.height(), std::move(rgba));
        if (a.texture) a.texture->SetName("ui-glyph-atlas");
    }
    a.version = glyphs.version();
    return a.texture;
}

std::shared_ptr<Texture> PictureTexture(Picture& picture) {
    if (picture.texture || picture.textureFailed || picture.kind() != Picture::Kind::File) return picture.texture;
    picture.texture = Texture::FromPngFile(picture.path());
    picture.textureFailed = !picture.texture;
    return picture.texture;
}

void Present(const Panel& panel, const DrawList& list) {
    (void)panel;
    for (const DrawBatch& batch : list.batches) {
        if (batch.indexCount == 0) continue;
        Overlay2DBatch out;
        if (batch.picture) {
            out.texture = PictureTexture(*batch.picture);
            if (!out.texture) continue;
        } else {
            out.texture = AtlasTextureNow();
            out.alphaTexture = true;
        }
        uint32_t lo = UINT32_MAX, hi = 0;
        for (uint32_t k = 0; k < batch.indexCount; ++k) {
            uint32_t idx = list.indices[batch.firstIndex + k];
            lo = std::min(lo, idx);
            hi = std::max(hi, idx);
        }
        out.vertices.reserve(hi - lo + 1);
        for (uint32_t v = lo; v <= hi; ++v) {
            const DrawVertex& d = list.vertices[v];
            out.vertices.push_back({d.x, d.y, d.u, d.v, d.rgba});
        }
        out.indices.reserve(batch.indexCount);
        for (uint32_t k = 0; k < batch.indexCount; ++k) out.indices.push_back(list.indices[batch.firstIndex + k] - lo);
        if (batch.clip) out.clip = ClipRect{batch.clip->x, batch.clip->y, batch.clip->width, batch.clip->height};
        Overlay2D::Submit(std::move(out));
    }
}

}  // namespace

void OverlayPresenter::Install() { Panel::SetPresenter(Present); }

void OverlayPresenter::Uninstall() {
    Panel::SetPresenter(nullptr);
    Atlas() = AtlasTexture{};
}

}  // namespace Engine::UI
