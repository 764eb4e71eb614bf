// Fonts: where the faces are found, what a missing face still does, and the glyph cache that UI
// text and scene labels share.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/ScopedEnv.h"

using namespace Engine;

namespace {

// Each test gets a scratch folder of its own, made in SetUp and removed in TearDown, so the faces
// a test writes there can't be found by the next one. Tests either hand these folders to
// Font::Find or load from them directly; the machine's installed face is only ever read or copied.
class FontTest : public Testing::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process share the name, which is why TearDown has to empty it.
        _dir = std::filesystem::temp_directory_path() / ("halvane-font-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(_dir);
        RenderFixture::TearDown();
    }

    // The folder the installed regular face was found in.
    static std::string InstalledFolder() {
        // Goes by existence alone, in search order, and gives an empty string when no folder has
        // the face. Tests that read the file themselves assert on that first.
        for (const std::string& dir : Font::SearchDirectories()) {
            if (std::filesystem::exists(std::filesystem::path(dir) / "DejaVuSans.ttf")) return dir;
        }
        return {};
    }

    // Asking for the same name again returns the same folder with its files still in it, so a loop
    // can overwrite one file round after round.
    std::string Folder(const std::string& name) {
        auto path = _dir / name;
        std::filesystem::create_directories(path);
        return path.string();
    }

    // The list grows over the whole test. A check on one step compares the count before and after
    // it, or looks at the last entry.
    std::vector<std::string> Errors() const { return Logged().Only(LogLevel::Error); }

private:
    std::filesystem::path _dir;
};

using Testing::ScopedEnv;

}  // namespace

TEST_F(FontTest, TheFacesAreLookedForInTheDataDirectories) {
    {
        ScopedEnv env("XDG_DATA_DIRS", nullptr);
        auto dirs = Font::SearchDirectories();
        ASSERT_FALSE(dirs.empty());
        // With the variable unset the XDG default order applies: /usr/local/share comes before
        // /usr/share.
        EXPECT_EQ(dirs.front(), "/usr/local/share/fonts/truetype/dejavu");
        EXPECT_NE(std::find(dirs.begin(), dirs.end(), "/usr/share/fonts/truetype/dejavu"), dirs.end());
    }
    {
        // Relative and empty entries are not data directories.
        ScopedEnv env("XDG_DATA_DIRS", "/opt/fonts:relative/share::/usr/share");
        auto dirs = Font::SearchDirectories();
        ASSERT_FALSE(dirs.empty());
        // The fixed tail "/fonts/truetype/dejavu" is added to the entry "/opt/fonts", hence
        // "fonts" twice in the result.
        EXPECT_EQ(dirs.front(), "/opt/fonts/fonts/truetype/dejavu");
        for (const std::string& dir : dirs) {
            EXPECT_EQ(dir.front(), '/') << dir;
            // Only the two absolute entries may contribute. This also shows that /usr/local/share
            // is not added once the variable is set.
            EXPECT_TRUE(dir.starts_with("/opt/fonts/") || dir.starts_with("/usr/share/")) << dir;
        }
    }
    ASSERT_FALSE(InstalledFolder().empty()) << "fonts-dejavu-core is installed by scripts/setup";
    EXPECT_TRUE(Font::Default()->loaded());
    EXPECT_TRUE(Font::Default(FontFace::Bold)->loaded());
}

TEST_F(FontTest, AnUnreadableCopyIsPassedOverForTheNextFolder) {
    std::string broken = Folder("broken");
    ExpectLogError("is not a readable TrueType font");
    // The unnamed stream closes at the end of the statement, so the text is on disk before Find
    // opens the file.
    std::ofstream(std::filesystem::path(broken) / "DejaVuSans.ttf") << "not a font";
    // The three folders are three cases in order: no file, a file that can't be read, a good one.
    // Just one error is expected below, so a folder that merely lacks the face must pass silently.
    auto font = Font::Find("DejaVuSans.ttf", {Folder("empty"), broken, InstalledFolder()});
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->loaded());
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(broken), std::string::npos) << errors[0];
}

namespace {

// The installed regular face with one thing damaged, and what its refusal must say.
struct Damage {
    // `apply` edits the bytes in place and may change their number; `reason` is a part of the
    // logged message, not the whole of it.
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
    const char* reason;
};

// TrueType numbers are big-endian: 00 01 00 00 reads as 65536. Nothing checks the range, so `at +
// 3` must lie inside the file.
uint32_t Read32(const std::vector<uint8_t>& f, size_t at) {
    return (uint32_t{f[at]} << 24) | (uint32_t{f[at + 1]} << 16) | (uint32_t{f[at + 2]} << 8) | f[at + 3];
}
// Only the low 16 bits of `v` are kept, high byte first.
void Write16(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    f[at] = static_cast<uint8_t>(v >> 8);
    f[at + 1] = static_cast<uint8_t>(v);
}
void Write32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    Write16(f, at, v >> 16);
    Write16(f, at + 2, v & 0xffff);
}
// Where the directory entry of table `tag` is.
size_t Entry(const std::vector<uint8_t>& f, const char* tag) {
    // The table count is at byte 4 and the 16-byte records start at byte 12, so the third record
    // is at 12 + 16 * 2 = 44. A record holds tag, checksum, offset and length, four bytes each.
    const size_t count = (size_t{f[4]} << 8) | f[5];
    for (size_t i = 0; i < count; ++i) {
        if (std::equal(tag, tag + 4, f.begin() + static_cast<long>(12 + 16 * i))) return 12 + 16 * i;
    }
    // This marks the test failed but doesn't stop it; the caller goes on with offset 0.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
// The table's offset is 8 bytes into its record. The length follows at 12, which is the field the
// "cmap" length case overwrites.
size_t TableAt(const std::vector<uint8_t>& f, const char* tag) { return Read32(f, Entry(f, tag) + 8); }
// Where the outline of the first glyph whose contour count passes `wanted` starts (the face's
// glyph index is of long offsets).
size_t GlyphWhere(const std::vector<uint8_t>& f, const std::function<bool(int16_t)>& wanted) {
    // Entry i of "loca" is where glyph i starts within "glyf", and entry i + 1 is where it ends.
    // The search begins at 1, passing over the missing-character glyph.
    const size_t loca = TableAt(f, "loca"), glyf = TableAt(f, "glyf");
    for (size_t i = 1; i < 4000; ++i) {
        const uint32_t at = Read32(f, loca + 4 * i), end = Read32(f, loca + 4 * i + 4);
        // Equal offsets mean a glyph without an outline, such as a space, which has no header to
        // read. The count must be taken as signed: 0xffff is -1, the mark of a composite glyph.
        if (end > at && wanted(static_cast<int16_t>((f[glyf + at] << 8) | f[glyf + at + 1]))) return glyf + at;
    }
    ADD_FAILURE() << "no such glyph";
    return 0;
}

}  // namespace

TEST_F(FontTest, ADamagedFaceIsRefusedSayingWhyAndTheNextFoldersCopyIsUsed) {
    const std::string installed = InstalledFolder();
    ASSERT_FALSE(installed.empty());
    std::ifstream in(std::filesystem::path(installed) / "DejaVuSans.ttf", std::ios::binary);
    const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed read leaves the vector empty, and the damages below would then index outside it.
    ASSERT_GT(good.size(), 100000u);

    const std::vector<Damage> damages = {
        {"cut at a kilobyte", [](auto& f) { f.resize(1024); }, "table runs past its end"},
        {"the outlines' offset past the end",
         [](auto& f) { Write32(f, Entry(f, "glyf") + 8, static_cast<uint32_t>(f.size()) - 16); },
         "'glyf' table runs past its end"},
        {"a table's length past the end", [](auto& f) { Write32(f, Entry(f, "cmap") + 12, 0x7fffffff); },
         "'cmap' table runs past its end"},
        {"more tables than the directory holds", [](auto& f) { Write16(f, 4, 0xffff); },
         "table directory runs past its end"},
        {"a glyph's place past the outlines",
         [](auto& f) {
             // The long glyph index (head's indexToLocFormat is 1 in this face).
             const size_t loca = TableAt(f, "loca");
             // Entry 10 is both the end of glyph 9 and the start of glyph 10.
             Write32(f, loca + 4 * 10, 0x7ffffff0);
         },
         "glyph index is damaged"},
        {"more glyphs than the index holds", [](auto& f) { Write16(f, TableAt(f, "maxp") + 4, 0xffff); },
         "shorter than its glyphs"},
        {"more metrics than glyphs", [](auto& f) { Write16(f, TableAt(f, "hhea") + 34, 0xffff); },
         "horizontal metrics are shorter than its glyphs"},
        {"a character map that points past itself",
         [](auto& f) {
             // The last Unicode record is the one read; in this face that is the last of all.
             const size_t cmap = TableAt(f, "cmap"), records = (size_t{f[cmap + 2]} << 8) | f[cmap + 3];
             // Past the 4-byte header come 8-byte records with the offset in their second half.
             // With 5 records the last offset is at 4 + 8 * 4 + 4 = 40.
             Write32(f, cmap + 4 + 8 * (records - 1) + 4, 0x7ffffff0);
         },
         "character map points past itself"},
        {"an outline's instructions past its glyph",
         [](auto& f) {
             const size_t glyph = GlyphWhere(f, [](int16_t contours) { return contours > 0; });
             const size_t contours = (size_t{f[glyph]} << 8) | f[glyph + 1];
             // A simple glyph has a 10-byte header, a 2-byte end point for each contour, then the
             // length of its instructions. With 2 contours that length is at 10 + 4 = 14, and
             // 0xffff claims 65535 bytes.
             Write16(f, glyph + 10 + 2 * contours, 0xffff);
         },
         "an outline runs past its glyph"},
        {"a composite glyph made of itself",
         [](auto& f) {
             const size_t glyph = GlyphWhere(f, [](int16_t contours) { return contours < 0; });
             const size_t loca = TableAt(f, "loca"), glyf = TableAt(f, "glyf");
             // Turns the outline's place back into a glyph number by looking for the index entry
             // that points to it.
             size_t index = 0;
             while (glyf + Read32(f, loca + 4 * index) != glyph) ++index;
             // The first component follows the 10-byte header: 2 bytes of flags, then the glyph
             // number at 12.
             Write16(f, glyph + 12, static_cast<uint32_t>(index));
         },
         "a composite glyph contains itself"},
        {"kerning pairs past the table", [](auto& f) { Write16(f, TableAt(f, "kern") + 10, 0xffff); },
         "kerning table is damaged"},
        {"pair lookups past the table", [](auto& f) { Write16(f, TableAt(f, "GPOS") + 8, 0xfff0); },
         "glyph positioning table is damaged"},
    };
    const std::string next = Folder("next");
    std::filesystem::copy_file(std::filesystem::path(installed) / "DejaVuSans.ttf",
                               std::filesystem::path(next) / "DejaVuSans.ttf");
    ExpectLogError("is not a readable TrueType font");
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // A fresh copy for each case, so damages don't add up and the reason logged belongs to
        // this one.
        std::vector<uint8_t> bytes = good;
        d.apply(bytes);
        const std::string folder = Folder("damaged");
        std::ofstream(std::filesystem::path(folder) / "DejaVuSans.ttf", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const size_t before = Errors().size();
        auto font = Font::Find("DejaVuSans.ttf", {folder, next});
        ASSERT_TRUE(font);
        EXPECT_TRUE(font->loaded()) << "the next folder's copy";
        // A face that was not loaded also measures above zero, so loaded() is the check that tells
        // the two apart.
        EXPECT_GT(font->MeasureWidth("Halvane", 20), 0);
        const auto errors = Errors();
        // One error for each damaged file: the first fault found ends the reading, and the good
        // copy adds none.
        ASSERT_EQ(errors.size(), before + 1);
        EXPECT_NE(errors.back().find(folder), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find(d.reason), std::string::npos) << errors.back();
    }
}

// Random damage anywhere in the face: it is refused, or it loads and lays out, measures, kerns and
// draws glyphs without reading outside the file (the sanitizer build sees every such read).
TEST_F(FontTest, RandomDamageIsRefusedOrReadWithinTheFile) {
    const std::string installed = InstalledFolder();
    ASSERT_FALSE(installed.empty());
    std::ifstream in(std::filesystem::path(installed) / "DejaVuSans.ttf", std::ios::binary);
    const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ExpectLogError("is not a readable TrueType font");
    // The fixed seed gives the same damage on every run with the same face, so a failing round can
    // be repeated.
    std::mt19937 random(1227);
    const std::string folder = Folder("damaged");
    const auto path = std::filesystem::path(folder) / "DejaVuSans.ttf";
    int loaded = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = good;
        // Most damage is where the offsets and counts are: the directory and the small tables.
        const size_t reach = round % 2 == 0 ? 60000 : bytes.size();
        for (int hit = 0; hit < 8; ++hit) bytes[random() % reach] = static_cast<uint8_t>(random());
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Load has no next folder to turn to, so null here means this very file was refused.
        std::shared_ptr<Font> font = Font::Load(path.string());
        if (!font) continue;
        ++loaded;
        // Letter pairs that fonts commonly kern, such as AV and Wo, and characters of two and
        // three bytes in UTF-8.
        const std::string text = "Halvane AVATAR Wo 0123 \xc3\xa9\xc3\x9f\xe2\x82\xac";
        EXPECT_GE(font->MeasureWidth(text, 32), 0.0f);
        // The results of these calls are dropped on purpose: running them over damaged tables is
        // the test.
        font->Layout(text, 32, 100, true);
        font->Bake(text, 24, TextAlignment::Left);
        // Steps through 82 characters, from 32 to 599, many of them outside the text above.
        for (char32_t c = 32; c < 600; c += 7) font->GetGlyph(c, 20);
    }
    // Were every round refused, the calls above would never run and the test would prove nothing.
    EXPECT_GT(loaded, 0) << "some damage leaves a readable face";
}

TEST_F(FontTest, AMissingFaceIsLoggedAndStillMeasuresButDrawsNothing) {
    std::string empty = Folder("empty");
    ExpectLogError("no readable 'DejaVuSans.ttf'");
    ExpectLogError("cannot open");
    auto font = Font::Find("DejaVuSans.ttf", {empty});
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->loaded());
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("DejaVuSans.ttf"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(empty), std::string::npos) << errors[0];

    // Layout still has sizes to work with.
    EXPECT_GT(font->MeasureWidth("abc", 10), 0);
    // Widths simply add up without a face, so twice the text is twice as wide.
    EXPECT_NEAR(font->MeasureWidth("abcabc", 10), 2 * font->MeasureWidth("abc", 10), 1e-4f);
    EXPECT_GT(font->LineHeight(10), 10);
    // At size 10 both words don't fit in a width of 20, so the line breaks at the space.
    EXPECT_EQ(font->Layout("one two", 10, 20, true).lines.size(), 2u);
    EXPECT_FALSE(font->GetGlyph('a', 20).visible);
    EXPECT_EQ(font->Bake("abc", 32, TextAlignment::Left), nullptr);

    // A label with it shows nothing and costs no draw.
    MakeCamera({0, 0, -5}, {0, 0, 0});
    auto* label = GameObject::Create("Label")->AddComponent<TextLabel>("Hello");
    label->SetFont(font);
    Step();
    EXPECT_EQ(label->texture(), nullptr);
    EXPECT_EQ(Graphics::lastFrame().draws, 0);

    // Unlike Find, which returns a usable face without glyphs, Load returns null for a file it
    // can't open.
    EXPECT_EQ(Font::Load(empty + "/absent.ttf"), nullptr);
    // Only Load's own error has been added: measuring, baking and drawing the label logged
    // nothing.
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(FontTest, GlyphsAreRasterisedOnceIntoTheSharedAtlas) {
    Font& font = *Font::Default();
    ASSERT_TRUE(font.loaded());
    GlyphAtlas& atlas = GlyphAtlas::Get();
    const Font::Glyph first = font.GetGlyph(0x20AC, 37);  // a size no other test asks for
    ASSERT_TRUE(first.visible);
    uint64_t version = atlas.version();
    const Font::Glyph again = font.GetGlyph(0x20AC, 37);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
    // An unchanged version, with the same place returned, shows that the second request wrote
    // nothing into the atlas.
    EXPECT_EQ(atlas.version(), version);
    // The glyph's texels hold ink.
    int ink = 0;
    for (int y = 0; y < first.h; ++y) {
        for (int x = 0; x < first.w; ++x) ink += *atlas.Texel(first.x + x, first.y + y) > 128;
    }
    // More than an eighth of the glyph's box must be over half intensity: for a box of 24 by 28,
    // more than 84 texels.
    EXPECT_GT(ink, first.w * first.h / 8);

    EXPECT_FALSE(font.GetGlyph(' ', 37).visible);
    // A glyph larger than the atlas cannot go in; the atlas keeps what it holds.
    uint32_t generation = atlas.generation();
    EXPECT_FALSE(font.GetGlyph('W', 2000).visible);
    EXPECT_EQ(atlas.generation(), generation);
}
