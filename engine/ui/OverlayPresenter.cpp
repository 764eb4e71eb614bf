#include "engine/ui/OverlayPresenter.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Picture.h"

namespace Engine::UI {
namespace {

// The atlas's glyphs are drawn from its own texture, which marks what new glyphs wrote.
std::shared_ptr<Texture> AtlasTextureNow() { return GlyphAtlas::Get().texture(); }

std::shared_ptr<Texture> PictureTexture(Picture& picture) {
    if (picture.texture || picture.textureFailed || picture.kind() != Picture::Kind::File) return picture.texture;
    picture.texture = Texture::FromPngFile(picture.path());
    picture.textureFailed = !picture.texture;
    return picture.texture;
}

// What one panel's draw list became, kept while the panel hands over the same version of it.
struct KeptList {
    uint64_t version = 0;
    std::vector<std::shared_ptr<const Overlay2DBatch>> batches;
    // Each draw batch's picture (null: the atlas) and the texture it had, none when it was left out.
    std::vector<std::pair<PictureRef, std::shared_ptr<Texture>>> textures;
};

std::map<const Panel*, KeptList>& Kept() {
    static std::map<const Panel*, KeptList> kept;
    return kept;
}

// Whether every batch still samples the texture it was made with: a picture's texture can be set
// by code.
bool StillCurrent(const KeptList& kept) {
    for (const auto& [picture, texture] : kept.textures) {
        if ((picture ? PictureTexture(*picture) : AtlasTextureNow()) != texture) return false;
    }
    return true;
}

Overlay2DBatch Convert(const DrawList& list, const DrawBatch& batch, std::shared_ptr<Texture> texture) {
    Overlay2DBatch out;
    out.texture = std::move(texture);
    out.alphaTexture = !batch.picture;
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
    return out;
}

void Present(const Panel& panel, const DrawList& list) {
    auto& all = Kept();
    auto found = all.find(&panel);
    if (found == all.end() || found->second.version != panel.drawListVersion() || !StillCurrent(found->second)) {
        // Panels gone since are forgotten here, where the work is done anyway.
        const std::vector<Panel*> live = Panel::All();
        std::erase_if(
            all, [&](const auto& entry) { return std::find(live.begin(), live.end(), entry.first) == live.end(); });
        KeptList made;
        made.version = panel.drawListVersion();
        for (const DrawBatch& batch : list.batches) {
            if (batch.indexCount == 0) continue;
            std::shared_ptr<Texture> texture = batch.picture ? PictureTexture(*batch.picture) : AtlasTextureNow();
            made.textures.emplace_back(batch.picture, texture);
            if (!texture) continue;
            made.batches.push_back(std::make_shared<const Overlay2DBatch>(Convert(list, batch, std::move(texture))));
        }
        found = all.insert_or_assign(&panel, std::move(made)).first;
    }
    for (const auto& batch : found->second.batches) Overlay2D::Submit(batch);
}

}  // namespace

void OverlayPresenter::Install() { Panel::SetPresenter(Present); }

void OverlayPresenter::Uninstall() {
    Panel::SetPresenter(nullptr);
    Kept().clear();
}

}  // namespace Engine::UI
