// Fonts: where the faces are found, what a missing face still does, and the glyph cache that UI
// text and scene labels share.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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

class FontTest : public Testing::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        _dir = std::filesystem::temp_directory_path() / ("halvane-font-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(_dir);
        RenderFixture::TearDown();
    }

    // The folder the installed regular face was found in.
    static std::string InstalledFolder() {
        for (const std::string& dir : Font::SearchDirectories()) {
            if (std::filesystem::exists(std::filesystem::path(dir) / "DejaVuSans.ttf")) return dir;
        }
        return {};
    }

    std::string Folder(const std::string& name) {
        auto path = _dir / name;
        std::filesystem::create_directories(path);
        return path.string();
    }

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
        EXPECT_EQ(dirs.front(), "/usr/local/share/fonts/truetype/dejavu");
        EXPECT_NE(std::find(dirs.begin(), dirs.end(), "/usr/share/fonts/truetype/dejavu"), dirs.end());
    }
    {
        // Relative and empty entries are not data directories.
        ScopedEnv env("XDG_DATA_DIRS", "/opt/fonts:relative/share::/usr/share");
        auto dirs = Font::SearchDirectories();
        ASSERT_FALSE(dirs.empty());
        EXPECT_EQ(dirs.front(), "/opt/fonts/fonts/truetype/dejavu");
        for (const std::string& dir : dirs) {
            EXPECT_EQ(dir.front(), '/') << dir;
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
    std::ofstream(std::filesystem::path(broken) / "DejaVuSans.ttf") << "not a font";
    auto font = Font::Find("DejaVuSans.ttf", {Folder("empty"), broken, InstalledFolder()});
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->loaded());
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(broken), std::string::npos) << errors[0];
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
    EXPECT_NEAR(font->MeasureWidth("abcabc", 10), 2 * font->MeasureWidth("abc", 10), 1e-4f);
    EXPECT_GT(font->LineHeight(10), 10);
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

    EXPECT_EQ(Font::Load(empty + "/absent.ttf"), nullptr);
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
    EXPECT_EQ(atlas.version(), version);
    // The glyph's texels hold ink.
    int ink = 0;
    for (int y = 0; y < first.h; ++y) {
        for (int x = 0; x < first.w; ++x) ink += *atlas.Texel(first.x + x, first.y + y) > 128;
    }
    EXPECT_GT(ink, first.w * first.h / 8);

    EXPECT_FALSE(font.GetGlyph(' ', 37).visible);
    // A glyph larger than the atlas cannot go in; the atlas keeps what it holds.
    uint32_t generation = atlas.generation();
    EXPECT_FALSE(font.GetGlyph('W', 2000).visible);
    EXPECT_EQ(atlas.generation(), generation);
}
