// Pictures from files: PNGs measured from their header, other kinds through registered loaders, each
// failure with the reason the log will show, and what is kept between calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Picture.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/EngineFixture.h"

using Engine::UI::Picture;

namespace {

// Builds small picture files byte by byte, hands their paths to Picture::FromFile and checks the
// picture or the error text that comes back. BigEndian and PngHead make just the header that
// measuring needs, with no image data behind it, and the fixture writes the bytes into a scratch
// directory. Results are kept per path between calls, so the tests use a separate file name for
// each case, and reuse one only to see what is remembered. For other file kinds, a loader
// registered by extension answers in place of the PNG reader.
std::string BigEndian(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The first 24 bytes of a PNG: signature, then the IHDR chunk's length, type, width and height.
std::string PngHead(uint32_t width, uint32_t height, const std::string& chunk = "IHDR") {
    // The 13 is the length of the IHDR data, as the PNG format fixes it. The parts add up to 8 + 4
    // + 4 + 4 + 4 = 24 bytes, and PNG stores its integers with the high byte first.
    return std::string("\x89PNG\r\n\x1A\n", 8) + BigEndian(13) + chunk + BigEndian(width) + BigEndian(height);
}

class PictureTest : public Testing::EngineFixture {
protected:
    // Returns the path as the string FromFile takes. Writing to a name again replaces the earlier
    // contents, which the retry test depends on.
    std::string Write(const std::string& name, const std::string& bytes) {
        auto path = _scratch.Path() / name;
        Engine::Testing::WriteBytes(path, bytes);
        return path.string();
    }
    // Gives the path without creating anything, for the case where the file has to be absent.
    std::string PathOf(const std::string& name) const { return (_scratch.Path() / name).string(); }

private:
    // GoogleTest builds a new fixture object for each test, so this directory object is not shared
    // between tests.
    Engine::Testing::TempDirectory _scratch;
};

TEST_F(PictureTest, AFileThatCannotBeUsedFailsWithItsReason) {
    struct Case {
        const char* name;
        const char* file;
        std::optional<std::string> bytes;  // none: the file is not there
        std::string reason;                // with {} for the path
    };
    // Each entry breaks one thing. The short file has 23 of the 24 bytes needed, while the GIF
    // text is padded to 6 + 18 = 24 so that it fails on its signature and not its length. A height
    // of 16385 is one past the 16384 that the next test accepts as a width. The .bmp file holds a
    // good PNG header, which shows that the extension picks the reader.
    const std::vector<Case> cases = {
        {"missing", "gone.png", std::nullopt, "cannot open picture '{}'"},
        {"shorter than a header", "short.png", PngHead(4, 4).substr(0, 23), "'{}' is not a PNG file"},
        {"another format", "gif.png", "GIF89a" + std::string(18, '\0'), "'{}' is not a PNG file"},
        {"first chunk not IHDR", "chunk.png", PngHead(4, 4, "IDAT"), "'{}' is not a PNG file"},
        {"no width", "thin.png", PngHead(0, 4), "'{}' has an unusable size"},
        {"no height", "flat.png", PngHead(4, 0), "'{}' has an unusable size"},
        {"too tall", "tall.png", PngHead(4, 16385), "'{}' has an unusable size"},
        {"unknown kind", "photo.bmp", PngHead(4, 4), "no reader for pictures of type '.bmp' ('{}')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.bytes ? Write(c.file, *c.bytes) : PathOf(c.file);
        auto loaded = Picture::FromFile(path);
        ASSERT_FALSE(loaded.IsOk());
        std::string reason = c.reason;
        // Each reason must contain {} once: only the first is replaced, and with none find would
        // return npos and replace would throw.
        reason.replace(reason.find("{}"), 2, path);
        EXPECT_EQ(loaded.Error(), reason);
    }
}

TEST_F(PictureTest, APngIsMeasuredOnceAndAFailureIsTriedAgain) {
    // The upper-case extension must still reach the PNG reader.
    std::string path = Write("card.PNG", PngHead(16384, 3));
    auto first = Picture::FromFile(path);
    ASSERT_TRUE(first.IsOk()) << first.Error();
    EXPECT_EQ(first.Value()->kind(), Picture::Kind::File);
    EXPECT_EQ(first.Value()->size(), (Engine::Vector2{16384, 3}));
    EXPECT_EQ(first.Value()->path(), path);
    auto again = Picture::FromFile(path);
    ASSERT_TRUE(again.IsOk());
    // Equal pointers mean the second call returned the kept picture and not a new one of the same
    // size.
    EXPECT_EQ(again.Value(), first.Value());

    std::string later = Write("later.png", "not yet");
    ASSERT_FALSE(Picture::FromFile(later).IsOk());
    // Same path, new contents: this succeeds only if the failure above was not remembered.
    Write("later.png", PngHead(2, 5));
    auto fixed = Picture::FromFile(later);
    ASSERT_TRUE(fixed.IsOk()) << fixed.Error();
    EXPECT_EQ(fixed.Value()->size(), (Engine::Vector2{2, 5}));
}

TEST_F(PictureTest, ARegisteredLoaderSpeaksForItsExtension) {
    // The file's text says how the loader answers.
    Picture::RegisterLoader(".pictest", [](const std::string& path) -> Engine::Result<std::shared_ptr<Picture>> {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The loader's own message must come out of FromFile unchanged, as the refused case checks
        // below.
        if (text == "refuse") return Engine::Result<std::shared_ptr<Picture>>::Failure("refused " + path);
        if (text == "nothing") return Engine::Result<std::shared_ptr<Picture>>::Success(nullptr);
        return Engine::Result<std::shared_ptr<Picture>>::Success(Picture::FromVector({3, 4}, {}));
    });

    std::string good = Write("good.pictest", "draw");
    auto loaded = Picture::FromFile(good);
    ASSERT_TRUE(loaded.IsOk()) << loaded.Error();
    EXPECT_EQ(loaded.Value()->kind(), Picture::Kind::Vector);
    // The loader never gives its picture a path, so the one seen here was filled in after it
    // returned.
    EXPECT_EQ(loaded.Value()->path(), good);

    std::string refused = Write("refused.pictest", "refuse");
    auto failed = Picture::FromFile(refused);
    ASSERT_FALSE(failed.IsOk());
    EXPECT_EQ(failed.Error(), "refused " + refused);

    // Success without a picture would leave the element blank with nothing in the log.
    std::string empty = Write("empty.pictest", "nothing");
    auto none = Picture::FromFile(empty);
    ASSERT_FALSE(none.IsOk());
    EXPECT_EQ(none.Error(), "the reader of '.pictest' pictures gave nothing for '" + empty + "'");
}

}  // namespace
