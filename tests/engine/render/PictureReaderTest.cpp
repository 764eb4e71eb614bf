// Pictures from outside the game: what a phone can take is decoded, and damage or sizes beyond
// its budget are refused with the reason, before any memory is spent on what the file declares.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "engine/render/Texture.h"
#include "tests/support/PictureFiles.h"

using Engine::Texture;
using Testing::Bytes;

namespace {

const Bytes RGBA_2X2 = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 10, 20, 30, 0};

// A picture whose filtered rows are all zeros (black, transparent), deflated as one stream.
Bytes ZeroPng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint64_t rawBytes) {
    Bytes out = Testing::PngSignatureAndHeader(width, height, depth, colourType);
    Testing::PngChunk(out, "IDAT", Testing::DeflatedZeros(rawBytes));
    Testing::PngChunk(out, "IEND", {});
    return out;
}

Bytes Truncated(Bytes bytes) {
    bytes.resize(bytes.size() * 2 / 3);
    return bytes;
}

Bytes WithDamagedChunk(Bytes bytes) {
    bytes[bytes.size() - 20] ^= 0x5a;  // inside the image data: its check sum no longer holds
    return bytes;
}

struct Case {
    const char* name;
    Bytes bytes;
    int width = 0, height = 0;  // 0: refused
    const char* reason = "";    // what the refusal says
};

TEST(PictureReader, TakesWhatAPhoneCanAndRefusesTheRestWithItsReason) {
    const std::vector<Case> cases = {
        {"a small RGBA picture", Testing::Rgba8Png(2, 2, RGBA_2X2), 2, 2},
        {"an empty first image-data chunk", Testing::Rgba8Png(2, 2, RGBA_2X2, 1), 2, 2},
        {"at the cap, 16 bits a channel", ZeroPng(2048, 2, 16, 6, 2 * (1 + 2048 * 8)), 2048, 2},
        {"a baseline JPEG", Testing::Jpeg(16, 8, 200, 40, 40), 16, 8},
        {"a progressive JPEG", Testing::Jpeg(9, 17, 200, 40, 40, true), 9, 17},
        // About a megabyte that inflates to a gigabyte, for a picture of one pixel.
        {"1 x 1 with a gigabyte of image data", ZeroPng(1, 1, 8, 6, uint64_t{1} << 30), 0, 0,
         "image data is longer than a 1 x 1 picture can need"},
        {"4096 square, 16 bits a channel", ZeroPng(4096, 4096, 16, 6, 4096ull * (1 + 4096 * 8)), 0, 0,
         "4096 x 4096 pixels; pictures of at most 2048 a side"},
        {"a JPEG wider than the cap", Testing::Jpeg(2049, 8, 1, 2, 3), 0, 0, "2049 x 8 pixels"},
        {"a truncated PNG", Truncated(Testing::Rgba8Png(2, 2, RGBA_2X2)), 0, 0, "truncated"},
        {"a damaged PNG chunk", WithDamagedChunk(Testing::Rgba8Png(2, 2, RGBA_2X2)), 0, 0, "not a readable PNG"},
        {"a truncated JPEG", Truncated(Testing::Jpeg(64, 64, 9, 9, 9)), 0, 0, "not a readable JPEG"},
        {"a PNG header only", Bytes(Testing::PngSignatureAndHeader(4, 4, 8, 6)), 0, 0, "not a readable PNG"},
        {"no picture at all", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, 0, 0, "neither a PNG nor a JPEG"},
        {"nothing", {}, 0, 0, "neither a PNG nor a JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = Texture::FromPictureBytes(c.bytes);
        if (c.width == 0) {
            ASSERT_FALSE(decoded.IsOk());
            EXPECT_NE(decoded.Error().find(c.reason), std::string::npos) << decoded.Error();
            continue;
        }
        ASSERT_TRUE(decoded.IsOk()) << decoded.Error();
        ASSERT_TRUE(decoded.Value());
        EXPECT_EQ(decoded.Value()->width(), c.width);
        EXPECT_EQ(decoded.Value()->height(), c.height);
    }
}

TEST(PictureReader, PixelsArriveAsTheyWereMade) {
    for (int emptyChunks : {0, 1, 3}) {
        SCOPED_TRACE(emptyChunks);
        const auto png = Texture::FromPictureBytes(Testing::Rgba8Png(2, 2, RGBA_2X2, emptyChunks));
        ASSERT_TRUE(png.IsOk()) << png.Error();
        EXPECT_EQ(png.Value()->pixels(), RGBA_2X2);
    }
    // A JPEG loses a little of its colour and is opaque.
    const auto jpeg = Texture::FromPictureBytes(Testing::Jpeg(16, 8, 200, 40, 40));
    ASSERT_TRUE(jpeg.IsOk()) << jpeg.Error();
    const uint32_t pixel = jpeg.Value()->GetPixel(7, 3);
    EXPECT_NEAR(static_cast<int>(pixel >> 24), 200, 4);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xff), 40, 4);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xff), 40, 4);
    EXPECT_EQ(pixel & 0xff, 0xffu);
}

// Random damage anywhere in a picture: it is refused, or decoded to a picture within the cap
// (the sanitizer build sees any read outside the file).
TEST(PictureReader, RandomDamageIsRefusedOrDecodedWithinTheCap) {
    Bytes pixels(32 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
    const std::vector<Bytes> pictures = {Testing::Rgba8Png(32, 16, pixels, 1), Testing::Jpeg(40, 24, 10, 200, 30),
                                         Testing::Jpeg(24, 40, 200, 10, 30, true)};
    std::mt19937 random(1227);
    for (const Bytes& picture : pictures) {
        for (int round = 0; round < 300; ++round) {
            Bytes bytes = picture;
            for (int hit = 0; hit < 1 + round % 4; ++hit) {
                bytes[8 + random() % (bytes.size() - 8)] = static_cast<uint8_t>(random());
            }
            if (round % 5 == 0) bytes.resize(bytes.size() - random() % bytes.size() / 2);
            const auto decoded = Texture::FromPictureBytes(bytes);
            if (!decoded.IsOk()) continue;
            ASSERT_TRUE(decoded.Value());
            EXPECT_LE(decoded.Value()->width(), Texture::MAX_PICTURE_SIDE);
            EXPECT_LE(decoded.Value()->height(), Texture::MAX_PICTURE_SIDE);
        }
    }
}

}  // namespace
