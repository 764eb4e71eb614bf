// A customisable skin's picture exchanged with the gallery folder by the real executable in a
// window under Xvfb, as a player does it from the skins menu: Save writes the skin's picture into
// the game's album and tells where; Load offers the folder's pictures (the in-game list, as on a
// desktop without a file chooser): a damaged one is refused with a clear line in the log and
// changes nothing, a good one becomes the skin's picture (saved again, the album's file is now that
// picture), and the profile is the same throughout.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunSupport.h"

namespace {

// The width and height a PNG file's header gives, or 0 x 0.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> head(24);
    if (!in.read(reinterpret_cast<char*>(head.data()), 24)) return {0, 0};
    const auto word = [&head](size_t at) {
        return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 | head[at + 3];
    };
    return {word(16), word(20)};
}

class SkinPictureTest : public Testing::RunFixture {};

TEST_F(SkinPictureTest, ThePictureOfACustomSkinGoesToTheGalleryAndOnlyAGoodOneComesBack) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    PrepareProfile({{"Stars", "5"}});
    const std::filesystem::path pictures = dir / "Pictures";
    std::filesystem::create_directories(pictures);
    std::ofstream(pictures / "broken.png") << "not a picture at all";
    // A small picture of a size of its own, so the album's file tells whose pixels it holds.
    std::ofstream(dir / "red.py") << "import struct, sys, zlib\n"
                                     "w, h = 3, 5\n"
                                     "rows = b''.join(b'\\0' + b'\\xff\\0\\0' * w for _ in range(h))\n"
                                     "def chunk(t, d):\n"
                                     "    return struct.pack('>I', len(d)) + t + d + "
                                     "struct.pack('>I', zlib.crc32(t + d))\n"
                                     "open(sys.argv[1], 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + "
                                     "chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + "
                                     "chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))\n";
    ASSERT_EQ(
        std::system(("python3 '" + (dir / "red.py").string() + "' '" + (pictures / "red.png").string() + "'").c_str()),
        0);
    const std::string album = (pictures / "Halvane").string() + "/";
    std::ofstream(dir / "s.json") << R"([
        {"expect": {"state": "Menu", "screen": "Menu"}, "within": 3},
        {"tap": "Skins"},
        {"expect": {"state": "SkinsMenu", "screen": "SkinsMenu"}, "within": 1},
        {"tap": "Next"},
        {"wait": 0.2},
        {"tap": "Download"},
        {"expect": {"label": "Path", "text": ")" +
                                         album + R"(\nTonyTex.png"}, "within": 2},
        {"tap": "Ok"},
        {"wait": 0.2},
        {"tap": "Upload"},
        {"wait": 0.2},
        {"tap": "broken.png"},
        {"wait": 0.3},
        {"tap": "Upload"},
        {"wait": 0.2},
        {"tap": "red.png"},
        {"wait": 0.3},
        {"tap": "Download"},
        {"expect": {"label": "Path", "text": ")" +
                                         album + R"(\nTonyTex.png"}, "within": 2},
        {"tap": "Ok"},
        {"expect": {"state": "SkinsMenu", "field": "Stars", "equals": 5}},
        {"tap": "Go"},
        {"expect": {"state": "Lobby", "screen": "LobbyNew"}, "within": 2}
    ])";
    const std::string errors = (dir / "errors.txt").string();
    Testing::IgnoreDriverLeaksInRuns();  // a windowed run
    const Testing::RunResult run = Testing::Execute(
        "--fixed-dt 0.02 --scenario '" + (dir / "s.json").string() + "' " + Profile(), errors,
        "XDG_PICTURES_DIR='" + pictures.string() + "' timeout 300 xvfb-run -a -s '-screen 0 1024x1400x24' ");
    int steps = 0;
    for (const auto& line : Testing::JsonLines(run.out)) {
        if (line.contains("cat")) continue;
        ++steps;
        EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
    }
    EXPECT_EQ(steps, 23);
    EXPECT_EQ(run.code, 0) << run.out;

    // The damaged file is the only error, and it says which file and why.
    const std::string logged = Testing::ReadText(errors);
    const std::string refused = "[error] Couldn't load texture from " + (pictures / "broken.png").string() + ": ";
    EXPECT_NE(logged.find(refused), std::string::npos) << logged;
    EXPECT_EQ(logged.find("[error]", logged.find(refused) + refused.size()), std::string::npos) << logged;
    EXPECT_EQ(logged.find("[error]"), logged.find(refused)) << logged;
    EXPECT_EQ(PngSize(pictures / "Halvane" / "TonyTex.png"), (std::pair<uint32_t, uint32_t>{3, 5}))
        << "the picture loaded is the skin's picture";
}

}  // namespace
