/*
 * Runs the SVG reader over the .svg files directly inside content/images, then checks that a fixed
 * list of icon names has its files there. Both tests use the same relative path, so the working
 * directory decides whether they find anything. The listing is not recursive, so a picture in a
 * subdirectory goes unread.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/vector/SVGRenderer/SVGAsset.h"
#include "tests/game/vector/VectorTestSupport.h"

namespace {

using namespace PlimbeStudios::SVGRenderer;
using VectorTest::FirstPath;
using VectorTest::LogRecorder;

const std::filesystem::path IMAGES = "content/images";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Shipped pictures must stay inside what the reader takes: no error, no warning, something to draw.
TEST(ContentImages, EveryPictureReadsCleanly) {
    // directory_iterator throws on a missing directory, so this check has to end the test first.
    ASSERT_TRUE(std::filesystem::is_directory(IMAGES)) << "run the tests from the repository root";
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(IMAGES)) {
        if (entry.path().extension() != ".svg") continue;
        ++pictures;
        SCOPED_TRACE(entry.path().string());
        // A new recorder for each picture keeps their messages apart.
        LogRecorder log;
        SVGAsset asset(ReadFile(entry.path()));
        EXPECT_TRUE(asset.ParseSVG());
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_TRUE(log.Warnings().empty());
        EXPECT_GT(asset.viewBox.width, 0.0f);
        EXPECT_GT(asset.viewBox.height, 0.0f);
        const SVGPath* path = FirstPath(asset);
        ASSERT_NE(path, nullptr);
        EXPECT_FALSE(path->commandList.empty());
    }
    // An empty directory would otherwise pass without one picture read.
    EXPECT_GT(pictures, 0);
}

TEST(ContentImages, TheScreensIconsExist) {
    for (const char* name : {"heart", "heart-empty", "oil", "mind", "coin", "star", "lock", "arrow", "arrow-left",
                             "arrow-up", "arrow-down"}) {
        EXPECT_TRUE(std::filesystem::exists(IMAGES / (std::string(name) + ".svg"))) << name;
    }
}

}  // namespace
