// Textures: pixels survive PNG encoding; bad sizes and bad files are refused.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/render/Texture.h"

using Engine::Texture;

namespace {

// Builds small RGBA and one-byte coverage images, pushes them through the factories, SetPixels and
// the PNG calls, and compares the bytes or packed colours that come back. Pattern supplies data in
// which neighbouring bytes differ, so a shifted channel or row shows up as a mismatch. Two pieces
// of state run through the update tests: version(), which moves when an update is accepted and
// stays put when it is refused, and changedRegion(), which grows until ClearChangedRegion empties
// it. Refusals come back as a null texture or as false.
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
        // A PNG signature alone is 8 bytes, so a longer result means that something follows it.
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
    // GetPixel packs a texel as 0xRRGGBBAA: bytes 255, 0, 0, 255 read as 0xFF0000FF.
    EXPECT_EQ(t->GetPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(t->GetPixel(0, 1), 0x0000FFFFu);
    // Row 2 is one past the end of a texture two rows high. Reads outside the image give 0 instead
    // of failing, on the negative side too.
    EXPECT_EQ(t->GetPixel(0, 2), 0u);
    EXPECT_EQ(t->GetPixel(-1, 0), 0u);
}

TEST(Texture, SizesThatDoNotMatchThePixelsAreRefused) {
    EXPECT_FALSE(Texture::FromPixels(2, 2, std::vector<uint8_t>(15)));
    // No bytes do match 0 x 0, so the size itself has to be refused.
    EXPECT_FALSE(Texture::FromPixels(0, 0, {}));
    // The product -1 * -4 * 4 is 16, exactly the bytes given; the signs must be checked apart from
    // the byte count.
    EXPECT_FALSE(Texture::FromPixels(-1, -4, std::vector<uint8_t>(16)));
    auto t = Texture::FromPixels(1, 1, {0, 0, 0, 0});
    uint64_t version = t->version();
    // Four bytes fit the present 1 x 1 size but not the requested 2 x 1, which needs 8.
    EXPECT_FALSE(t->SetPixels(2, 1, std::vector<uint8_t>(4)));
    EXPECT_EQ(t->version(), version);
    EXPECT_TRUE(t->SetPixels(2, 1, std::vector<uint8_t>(8, 9)));
    EXPECT_NE(t->version(), version);
    EXPECT_EQ(t->width(), 2);
}

TEST(Texture, UnreadableImagesGiveNull) {
    EXPECT_FALSE(Texture::FromPngBytes({}));
    // Starts like a PNG signature and then departs from it, so checking the first four bytes would
    // not be enough.
    EXPECT_FALSE(Texture::FromPngBytes({0x89, 'P', 'N', 'G', 1, 2, 3}));
    EXPECT_FALSE(Texture::FromPngFile("/nonexistent/picture.png"));

    // The process id keeps runs that overlap in time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("halvane-texture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next line reads it.
    std::ofstream(dir / "fake.png") << "not a picture";
    EXPECT_FALSE(Texture::FromPngFile((dir / "fake.png").string()));

    auto t = Texture::FromPixels(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(t->WritePng((dir / "real.png").string()));
    auto back = Texture::FromPngFile((dir / "real.png").string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), t->pixels());
    std::filesystem::remove_all(dir);
}

TEST(Texture, ARectangleOfPixelsIsReplacedInPlace) {
    auto t = Texture::FromPixels(3, 3, Pattern(3, 3));
    // A copy, because SetPixels below changes the texture's own pixels.
    const std::vector<uint8_t> before = t->pixels();
    EXPECT_EQ(t->changedRegion(), (Engine::PixelRect{0, 0, 3, 3}));  // nothing is on the GPU yet
    t->ClearChangedRegion();
    uint64_t version = t->version();

    std::vector<uint8_t> patch(2 * 2 * 4);
    for (size_t i = 0; i < patch.size(); ++i) patch[i] = static_cast<uint8_t>(200 + i);
    ASSERT_TRUE(t->SetPixels({1, 1, 2, 2}, patch));
    EXPECT_NE(t->version(), version);
    EXPECT_EQ(t->changedRegion(), (Engine::PixelRect{1, 1, 2, 2}));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            size_t at = (static_cast<size_t>(y) * 3 + static_cast<size_t>(x)) * 4;
            bool inside = x >= 1 && y >= 1;
            // For x or y of 0 the subtraction wraps to a huge unsigned index, which is harmless
            // because the conditional below reads patch for inside texels only. Texel (2, 1) has
            // at = 20 and from = 4.
            size_t from = (static_cast<size_t>(y - 1) * 2 + static_cast<size_t>(x - 1)) * 4;
            for (size_t c = 0; c < 4; ++c) {
                EXPECT_EQ(t->pixels()[at + c], inside ? patch[from + c] : before[at + c]) << x << "," << y;
            }
        }
    }
    // Changes add up until the renderer has taken them.
    ASSERT_TRUE(t->SetPixels({0, 0, 1, 1}, std::vector<uint8_t>(4, 7)));
    // The region is one bounding rectangle: {1, 1, 2, 2} joined with {0, 0, 1, 1} spans the whole
    // image, untouched texels included.
    EXPECT_EQ(t->changedRegion(), (Engine::PixelRect{0, 0, 3, 3}));

    struct Refused {
        const char* name;
        Engine::PixelRect rect;
        size_t bytes;
    };
    // In the first four cases the byte count agrees with the rectangle, so the rectangle alone is
    // the reason to refuse. The last two have a good rectangle and the wrong count.
    const Refused refused[] = {
        {"empty", {1, 1, 0, 2}, 0},
        {"left of the image", {-1, 0, 2, 1}, 8},
        {"past the right edge", {2, 0, 2, 1}, 8},
        {"past the bottom", {0, 2, 1, 2}, 8},
        {"too few bytes", {0, 0, 2, 2}, 15},
        {"too many bytes", {0, 0, 1, 1}, 8},
    };
    const std::vector<uint8_t> kept = t->pixels();
    version = t->version();
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(t->SetPixels(r.rect, std::vector<uint8_t>(r.bytes, 1)));
        EXPECT_EQ(t->pixels(), kept);
        EXPECT_EQ(t->version(), version);
    }
}

TEST(Texture, CoverageReadsAsWhiteWithItsAlphaAndTakesOneByteATexel) {
    // 3 x 2, odd so that a four-byte stride would land on the wrong texels.
    auto t = Texture::FromCoverage(3, 2, {0, 10, 20, 30, 40, 255});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->format(), Engine::TextureFormat::Coverage8);
    EXPECT_EQ(t->GetPixel(0, 0), 0xFFFFFF00u);
    // Coverage 20 is 0x14 and lands in the alpha byte; the colour stays white even where coverage
    // is 0.
    EXPECT_EQ(t->GetPixel(2, 0), 0xFFFFFF14u);
    EXPECT_EQ(t->GetPixel(0, 1), 0xFFFFFF1Eu);
    EXPECT_EQ(t->GetPixel(3, 0), 0u);

    t->ClearChangedRegion();
    ASSERT_TRUE(t->SetPixels({1, 0, 2, 2}, std::vector<uint8_t>{1, 2, 3, 4}));
    // The patch is read two bytes to a row: 1, 2 replace columns 1 and 2 of the top row, 3, 4
    // those of the bottom row. Column 0 keeps 0 and 30.
    EXPECT_EQ(t->pixels(), (std::vector<uint8_t>{0, 1, 2, 30, 3, 4}));
    EXPECT_EQ(t->changedRegion(), (Engine::PixelRect{1, 0, 2, 2}));
    // RGBA-sized data does not fit a coverage texture.
    EXPECT_FALSE(t->SetPixels({0, 0, 1, 1}, std::vector<uint8_t>(4, 9)));
    EXPECT_FALSE(t->SetPixels(3, 2, std::vector<uint8_t>(24)));
    EXPECT_FALSE(Texture::FromCoverage(2, 2, std::vector<uint8_t>(16)));

    // Its picture is what it reads as.
    auto decoded = Texture::FromPngBytes(t->EncodePng());
    ASSERT_TRUE(decoded);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(decoded->GetPixel(x, y), t->GetPixel(x, y)) << x << "," << y;
    }
}
