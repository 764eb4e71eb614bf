// Textures: pixels survive PNG encoding; bad sizes and bad files are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/render/Texture.h"

using Engine::Texture;

namespace {

std::vector<uint8_t> Pattern(int w, int h) {
    std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>((i * 37 + i / 4 * 11) & 0xFF);
    return p;
}

}  // namespace

TEST(Texture, PixelsToPngAndBackAreEqual) {
    // Odd sizes catch row-stride mistakes; alpha 0 must keep its colour too.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 5}, {17, 2}}) {
        auto original = Texture::FromPixels(w, h, Pattern(w, h));
        ASSERT_TRUE(original);
        auto png = original->EncodePng();
        ASSERT_GT(png.size(), 8u);
        auto decoded = Texture::FromPngBytes(png);
        ASSERT_TRUE(decoded) << w << "x" << h;
        EXPECT_EQ(decoded->width(), w);
        EXPECT_EQ(decoded->height(), h);
        EXPECT_EQ(decoded->pixels(), original->pixels()) << w << "x" << h;
    }
}

TEST(Texture, RowsRunFromTheTop) {
    // Red top row, blue bottom row.
    auto t = Texture::FromPixels(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
    EXPECT_EQ(t->GetPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(t->GetPixel(0, 1), 0x0000FFFFu);
    EXPECT_EQ(t->GetPixel(0, 2), 0u);
    EXPECT_EQ(t->GetPixel(-1, 0), 0u);
}

TEST(Texture, SizesThatDoNotMatchThePixelsAreRefused) {
    EXPECT_FALSE(Texture::FromPixels(2, 2, std::vector<uint8_t>(15)));
    EXPECT_FALSE(Texture::FromPixels(0, 0, {}));
    EXPECT_FALSE(Texture::FromPixels(-1, -4, std::vector<uint8_t>(16)));
    auto t = Texture::FromPixels(1, 1, {0, 0, 0, 0});
    uint64_t version = t->version();
    EXPECT_FALSE(t->SetPixels(2, 1, std::vector<uint8_t>(4)));
    EXPECT_EQ(t->version(), version);
    EXPECT_TRUE(t->SetPixels(2, 1, std::vector<uint8_t>(8, 9)));
    EXPECT_NE(t->version(), version);
    EXPECT_EQ(t->width(), 2);
}

TEST(Texture, UnreadableImagesGiveNull) {
    EXPECT_FALSE(Texture::FromPngBytes({}));
    EXPECT_FALSE(Texture::FromPngBytes({0x89, 'P', 'N', 'G', 1, 2, 3}));
    EXPECT_FALSE(Texture::FromPngFile("/nonexistent/picture.png"));

    auto dir = std::filesystem::temp_directory_path() / ("halvane-texture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "fake.png") << "not a picture";
    EXPECT_FALSE(Texture::FromPngFile((dir / "fake.png").string()));

    auto t = Texture::FromPixels(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(t->WritePng((dir / "real.png").string()));
    auto back = Texture::FromPngFile((dir / "real.png").string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), t->pixels());
    std::filesystem::remove_all(dir);
}
