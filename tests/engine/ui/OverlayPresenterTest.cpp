// The bridge to the renderer's overlay: each frame's batches arrive with the glyph atlas as an
// alpha texture and pictures loaded from their files.
#include <gtest/gtest.h>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/OverlayPresenter.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace Engine::UI;

namespace {

class OverlayPresenterTest : public Testing::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        OverlayPresenter::Install();
        Engine::Overlay2D::Clear();
    }
    void TearDown() override {
        OverlayPresenter::Uninstall();
        Engine::Overlay2D::Clear();
        UIFixture::TearDown();
    }
};

}  // namespace

TEST_F(OverlayPresenterTest, AFrameReachesTheOverlayWithItsTextures) {
    auto panel = MakePanel();
    Show(*panel,
         "<Label text='Hi' style='color: white'/>"
         "<VisualElement style='height: 64px; background-image: url(\"content/ui/test/Checker.png\")'/>");
    panel->Update(0);
    const auto& pending = Engine::Overlay2D::Pending();
    ASSERT_EQ(pending.size(), 2u);
    const Engine::Overlay2DBatch& text = pending[0];
    ASSERT_NE(text.texture, nullptr);
    EXPECT_TRUE(text.alphaTexture);
    EXPECT_EQ(text.texture->width(), Engine::GlyphAtlas::SIZE);
    const Engine::Overlay2DBatch& picture = pending[1];
    ASSERT_NE(picture.texture, nullptr);
    EXPECT_FALSE(picture.alphaTexture);
    EXPECT_EQ(picture.texture->width(), 64);
    for (const auto& batch : pending) {
        EXPECT_EQ(batch.indices.size() % 3, 0u);
        for (uint32_t i : batch.indices) EXPECT_LT(i, batch.vertices.size());
    }
    // The next frame reuses the textures rather than making them again.
    auto atlas = text.texture;
    auto checker = picture.texture;
    Engine::Overlay2D::Clear();
    panel->Update(0);
    ASSERT_EQ(Engine::Overlay2D::Pending().size(), 2u);
    EXPECT_EQ(Engine::Overlay2D::Pending()[0].texture, atlas);
    EXPECT_EQ(Engine::Overlay2D::Pending()[1].texture, checker);
}

TEST_F(OverlayPresenterTest, NewGlyphsRefreshOnlyTheirPartOfTheAtlasTexture) {
    auto panel = MakePanel();
    VisualElement* root = Show(*panel, "<Label name='L' text='ab' style='color: white; font-size: 23px'/>");
    panel->Update(0);
    ASSERT_FALSE(Engine::Overlay2D::Pending().empty());
    std::shared_ptr<Engine::Texture> texture = Engine::Overlay2D::Pending()[0].texture;
    ASSERT_NE(texture, nullptr);
    texture->ClearChangedRegion();  // as an upload to the GPU does

    // Glyphs no frame has shown yet.
    root->Q<Label>("L")->SetText("abXYZ");
    Engine::Overlay2D::Clear();
    panel->Update(0);
    ASSERT_FALSE(Engine::Overlay2D::Pending().empty());
    EXPECT_EQ(Engine::Overlay2D::Pending()[0].texture, texture);
    const Engine::PixelRect changed = texture->changedRegion();
    ASSERT_FALSE(changed.empty());
    const int atlasTexels = Engine::GlyphAtlas::SIZE * Engine::GlyphAtlas::SIZE;
    EXPECT_LT(changed.width * changed.height, atlasTexels / 16);

    // Everywhere, the texture's alpha is the atlas's coverage and its colour white.
    const Engine::GlyphAtlas& atlas = Engine::GlyphAtlas::Get();
    int mismatches = 0;
    for (int y = 0; y < atlas.height(); ++y) {
        for (int x = 0; x < atlas.width(); ++x) {
            mismatches += texture->GetPixel(x, y) != (0xFFFFFF00u | *atlas.Texel(x, y));
        }
    }
    EXPECT_EQ(mismatches, 0);
}
