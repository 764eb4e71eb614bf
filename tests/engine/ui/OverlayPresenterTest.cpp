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
