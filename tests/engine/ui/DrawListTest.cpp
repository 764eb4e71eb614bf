// The draw list: screen pixels, batching, pictures, opacity down the tree, hidden elements and
// clipping, and custom drawing asked for again with MarkDirtyRepaint.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/ui/ShowcaseElements.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace Engine::UI;

namespace {

// Lays out small documents in a panel, builds the draw list and reads its batches, vertices and
// clips. Styles and bounds are in design units, while the list is in screen pixels, so expected
// values are multiplied by the panel's scale. A batch is a run of indices in paint order with one
// picture or none and one clip or none; a change of either starts a new batch. Styles changed
// after the first build go through Layout before the list is built again, whereas a repaint
// request needs no layout.
class DrawListTest : public Testing::UIFixture {
protected:
    void TearDown() override {
        ElementTypes::Unregister("ShowcaseRing");
        UIFixture::TearDown();
    }
};

// Vertex colours are packed as 0xRRGGBBAA, so alpha is the low byte.
uint32_t AlphaOf(uint32_t rgba) { return rgba & 0xFFu; }

// Bounding box of what a batch draws. Indices point into the list's shared vertex array, with no
// offset per batch. The box starts inside out, so the first vertex sets all four sides; a batch
// without indices would give a negative size.
Rect Extent(const DrawList& list, const DrawBatch& batch) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (uint32_t k = 0; k < batch.indexCount; ++k) {
        const DrawVertex& v = list.vertices[list.indices[batch.firstIndex + k]];
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

TEST_F(DrawListTest, SolidShapesAndTextShareABatchAndPicturesGetTheirOwn) {
    Testing::RegisterShowcaseElements();
    Diagnostics diagnostics;
    auto asset = DocumentAsset::Load("content/ui/test/Showcase.xml", diagnostics);
    ASSERT_NE(asset, nullptr);
    PanelSettings settings;
    // Scale and screen size belong together: 360 / 0.5 gives back the design width of 720, and 640
    // / 0.5 the height of 1280.
    settings.scale = 0.5f;  // a 720 x 1280 design on a 360 x 640 screen
    settings.screenSize = Engine::Vector2{360, 640};
    auto panel = Panel::Create(settings);
    panel->AddDocumentRoot(asset->Instantiate(), 0);
    panel->Layout();
    const DrawList& list = panel->BuildDrawList();

    size_t pictureBatches = 0, atlasBatches = 0;
    for (const DrawBatch& b : list.batches) {
        if (b.picture) {
            ++pictureBatches;
            EXPECT_EQ(b.picture->path(), "content/ui/test/Checker.png");
        } else {
            ++atlasBatches;
        }
    }
    // Background, picture, then everything else painted over it: three runs in paint order.
    EXPECT_EQ(pictureBatches, 1u);
    // The picture splits the untextured drawing in two, before it and after it. Merging those runs
    // would change what is painted over what.
    EXPECT_EQ(atlasBatches, 2u);
    for (const DrawVertex& v : list.vertices) {
        // One pixel of slack is allowed around the 360 x 640 screen. Coordinates left in design
        // units would run far past it.
        EXPECT_GE(v.x, -1);
        EXPECT_LE(v.x, 361);
        EXPECT_GE(v.y, -1);
        EXPECT_LE(v.y, 641);
    }
    // The picture fills the padding box of its card, in screen pixels.
    const auto& picture =
        *std::find_if(list.batches.begin(), list.batches.end(), [](const DrawBatch& b) { return b.picture; });
    Rect card = panel->visualTree()->Q("Picture")->worldBound();
    // The card's border is 6 units wide: the origin moves in by 6, and each dimension loses 12 for
    // the two sides. Halving then turns units into pixels.
    Rect expected{(card.x + 6) * 0.5f, (card.y + 6) * 0.5f, (card.width - 12) * 0.5f, (card.height - 12) * 0.5f};
    Rect drawn = Extent(list, picture);
    EXPECT_NEAR(drawn.x, expected.x, 0.01f);
    EXPECT_NEAR(drawn.width, expected.width, 0.01f);
    EXPECT_NEAR(drawn.yMax(), expected.yMax(), 0.01f);
}

TEST_F(DrawListTest, OpacityMultipliesDownTheTreeAndHiddenElementsDrawNothing) {
    auto panel = MakePanel();
    VisualElement* root = Show(
        *panel,
        "<VisualElement name='Outer' class='half box'><VisualElement name='Inner' class='half box'/></VisualElement>"
        "<VisualElement name='Ghost' class='box gone'><VisualElement name='Shown' class='box back'/></VisualElement>",
        ".box { width: 10px; height: 10px; background-color: #ff0000 } .half { opacity: 0.5 }"
        ".gone { visibility: hidden } .back { visibility: visible }");
    const DrawList& list = panel->BuildDrawList();
    // Four vertices per box: Outer, Inner, then Shown (Ghost draws nothing of its own).
    ASSERT_EQ(list.vertices.size(), 12u);
    // Outer has 0.5 * 255 = 127.5, rounded to 128. Inner has 0.5 * 0.5 * 255 = 63.75, rounded to
    // 64. Shown sits under a hidden parent yet keeps full alpha, because visibility can be turned
    // back on by a child while opacity cannot.
    EXPECT_EQ(AlphaOf(list.vertices[0].rgba), 128u);
    EXPECT_EQ(AlphaOf(list.vertices[4].rgba), 64u);
    EXPECT_EQ(AlphaOf(list.vertices[8].rgba), 255u);
    EXPECT_FLOAT_EQ(list.vertices[8].y, root->Q("Shown")->worldBound().y);

    // Fully transparent: nothing below it is drawn at all.
    root->Q("Outer")->style().opacity = 0.0f;
    panel->Layout();
    // Inner's own opacity is still 0.5, but it goes with Outer; the four vertices left are
    // Shown's.
    EXPECT_EQ(panel->BuildDrawList().vertices.size(), 4u);
}

TEST_F(DrawListTest, OverflowHiddenClipsTheChildrenToThePaddingBox) {
    PanelSettings settings;
    settings.scale = 2;
    settings.screenSize = Engine::Vector2{800, 600};
    auto panel = Panel::Create(settings);
    Show(*panel,
         "<VisualElement class='clip'><VisualElement class='wide'/></VisualElement><VisualElement class='after'/>",
         ".clip { position: absolute; left: 10px; top: 20px; width: 100px; height: 50px; border-width: 5px; overflow: "
         "hidden;"
         "        background-color: blue }"
         ".wide { width: 300px; height: 10px; background-color: red } .after { height: 5px; background-color: green }");
    const DrawList& list = panel->BuildDrawList();
    // The three boxes are plain colours and could share a batch; the clip alone separates them.
    ASSERT_EQ(list.batches.size(), 3u);  // the clip's own box, its clipped child, then the rest unclipped
    EXPECT_FALSE(list.batches[0].clip.has_value());
    ASSERT_TRUE(list.batches[1].clip.has_value());
    // The box is 100 x 50 at (10, 20) with its border counted in. Taking 5 off each side gives 90
    // x 40 at (15, 25), and the scale of 2 makes that 180 x 80 at (30, 50).
    EXPECT_EQ(*list.batches[1].clip, Rect(30, 50, 180, 80));
    EXPECT_FALSE(list.batches[2].clip.has_value());
}

TEST_F(DrawListTest, CustomDrawingRunsOnRepaintAndAgainWhenMarkedDirty) {
    auto panel = MakePanel();
    VisualElement* root = Show(*panel, "<VisualElement name='Canvas' style='width: 100px; height: 100px'/>");
    VisualElement* canvas = root->Q("Canvas");
    int draws = 0;
    float side = 10;
    // Captures draws and side by reference, so both must outlive the builds that call it.
    canvas->AddVisualContent([&](MeshGenerationContext& context) {
        ++draws;
        FillSquare(context.painter2D(), side, Color(0, 1, 0, 1));
    });
    panel->BuildDrawList();
    panel->BuildDrawList();
    EXPECT_EQ(draws, 1);  // kept between frames until something changes
    // The panel cannot see this variable change, so the drawing would stay 10 wide without
    // MarkDirtyRepaint.
    side = 50;
    canvas->MarkDirtyRepaint();
    const DrawList& list = panel->BuildDrawList();
    EXPECT_EQ(draws, 2);
    // The canvas has no background of its own, so the first batch holds just the square.
    EXPECT_FLOAT_EQ(Extent(list, list.batches[0]).width, 50);
    canvas->style().width = 200.0f;  // a new size repaints too
    panel->Layout();
    panel->BuildDrawList();
    // No MarkDirtyRepaint this time: the new width found by Layout is enough to call the drawing
    // code again.
    EXPECT_EQ(draws, 3);
}
