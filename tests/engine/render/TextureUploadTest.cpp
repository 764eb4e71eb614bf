// Textures on a real GL context (offscreen): a texture changed in part shows the change in place,
// and the rest of it as before, once drawn again.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <memory>
#include <string>
#include <vector>

#include "engine/render/OffscreenSurface.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace Engine;

namespace {

constexpr int SIDE = 4;   // texels
constexpr int CELL = 16;  // screen pixels per texel
constexpr uint32_t RED = 0xFF0000FFu, GREEN = 0x00FF00FFu, BLUE = 0x0000FFFFu;

// The GL driver is unloaded at exit, taking with it the only pointers to what it allocated; a
// sanitizer build would report that as leaks of ours. What is allocated while a context lives here
// is left out of the leak check, which the other tests keep.
void PauseLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
}

void ResumeLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}

class TextureUploadTest : public Testing::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        PauseLeakCheck();
        Input::SetScreenSize(SIDE * CELL, SIDE * CELL);
        auto surface = OffscreenSurface::Create();
        if (!surface.IsOk()) GTEST_SKIP() << "no offscreen GL context: " << surface.Error();
        _surface = std::move(surface).Value();
    }
    void TearDown() override {
        _surface.reset();
        ResumeLeakCheck();
        RenderFixture::TearDown();
    }

    // Draws `texture` over the whole frame, one texel to a CELL x CELL block, and reads the frame
    // back as texel colours, rows from the top.
    static std::vector<uint32_t> DrawAndRead(const std::shared_ptr<Texture>& texture) {
        const float s = SIDE * CELL;
        Overlay2DBatch batch;
        batch.texture = texture;
        batch.vertices = {{0, 0, 0, 0}, {s, 0, 1, 0}, {s, s, 1, 1}, {0, s, 0, 1}};
        batch.indices = {0, 1, 2, 0, 2, 3};
        Overlay2D::Submit(std::move(batch));
        Graphics::RenderFrame();
        auto shot = Graphics::CaptureScreen();
        std::vector<uint32_t> texels;
        if (!shot) return texels;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) texels.push_back(shot->GetPixel(x * CELL + CELL / 2, y * CELL + CELL / 2));
        }
        return texels;
    }

    static std::vector<uint8_t> Solid(int texels, uint32_t rgba) {
        std::vector<uint8_t> out;
        for (int i = 0; i < texels; ++i) {
            for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(rgba >> shift));
        }
        return out;
    }

private:
    std::unique_ptr<OffscreenSurface> _surface;
};

}  // namespace

TEST_F(TextureUploadTest, APartlyChangedTextureShowsTheChangeInPlace) {
    auto texture = Texture::FromPixels(SIDE, SIDE, Solid(SIDE * SIDE, RED));
    texture->filter = TextureFilter::Point;
    ASSERT_EQ(DrawAndRead(texture), std::vector<uint32_t>(SIDE * SIDE, RED));
    EXPECT_TRUE(texture->changedRegion().empty());  // the GPU copy is up to date

    // Two texels of the third row, from the top: a wrong flip of the rows would show them in the
    // second row.
    ASSERT_TRUE(texture->SetPixels({1, 2, 2, 1}, Solid(2, GREEN)));
    std::vector<uint32_t> expected(SIDE * SIDE, RED);
    expected[2 * SIDE + 1] = expected[2 * SIDE + 2] = GREEN;
    EXPECT_EQ(DrawAndRead(texture), expected);

    // A rectangle in a corner, then the whole image again.
    ASSERT_TRUE(texture->SetPixels({3, 0, 1, 1}, Solid(1, BLUE)));
    expected[3] = BLUE;
    EXPECT_EQ(DrawAndRead(texture), expected);
    ASSERT_TRUE(texture->SetPixels(SIDE, SIDE, Solid(SIDE * SIDE, BLUE)));
    EXPECT_EQ(DrawAndRead(texture), std::vector<uint32_t>(SIDE * SIDE, BLUE));
}
