// Panels: scaling to a reference resolution, the conversions between screen and panel
// coordinates, and the safe area.
#include <gtest/gtest.h>

#include "tests/engine/ui/UITestSupport.h"

using namespace Engine::UI;
using Engine::Vector2;

namespace {

// Each test sets up a PanelSettings, creates a Panel from it or calls Panel's static functions,
// and compares scales, points or rectangles with hand-computed values. Size and scale are tied
// together: a panel's size in units is its screen size in pixels divided by its scale. The safe
// area, the presenter and the input screen size are set through static calls, not on a panel, so
// they do not belong to any one panel. The last test therefore removes the presenter it installed
// once its frames are done.
class PanelTest : public Testing::UIFixture {};

}  // namespace

// The reference is 1080 x 1920 in every case, so a 1080 x 1080 screen gives a width ratio of 1 and
// a height ratio of 0.5625. The match, expand and shrink cases differ only in how they choose
// between those two.
TEST_F(PanelTest, ThePanelScalesToTheScreenAsItsSettingsSay) {
    struct Case {
        const char* name;
        PanelScaleMode mode;
        float scale;
        ScreenMatch match;
        float matchWidthOrHeight;
        Vector2 screen;
        float expectedScale;
    };
    // Halfway matching averages the logarithms of the ratios, which is their geometric mean: the
    // square root of 1 x 0.5625 is 0.75, where a plain average would give 0.78125. Expand takes
    // the smaller ratio and shrink the larger one.
    const Case cases[] = {
        {"constant, one pixel a unit",
         PanelScaleMode::ConstantPixelSize,
         1,
         ScreenMatch::MatchWidthOrHeight,
         0,
         {800, 600},
         1},
        {"constant, two pixels a unit",
         PanelScaleMode::ConstantPixelSize,
         2,
         ScreenMatch::MatchWidthOrHeight,
         0,
         {800, 600},
         2},
        {"same aspect as the reference",
         PanelScaleMode::ScaleWithScreenSize,
         1,
         ScreenMatch::MatchWidthOrHeight,
         0,
         {540, 960},
         0.5f},
        {"match the width",
         PanelScaleMode::ScaleWithScreenSize,
         1,
         ScreenMatch::MatchWidthOrHeight,
         0,
         {1080, 1080},
         1},
        {"match the height",
         PanelScaleMode::ScaleWithScreenSize,
         1,
         ScreenMatch::MatchWidthOrHeight,
         1,
         {1080, 1080},
         0.5625f},
        {"halfway, in log space",
         PanelScaleMode::ScaleWithScreenSize,
         1,
         ScreenMatch::MatchWidthOrHeight,
         0.5f,
         {1080, 1080},
         0.75f},
        {"expand keeps the reference in view",
         PanelScaleMode::ScaleWithScreenSize,
         1,
         ScreenMatch::Expand,
         0,
         {1080, 1080},
         0.5625f},
        {"shrink fills the screen", PanelScaleMode::ScaleWithScreenSize, 1, ScreenMatch::Shrink, 0, {1080, 1080}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelSettings settings;
        settings.scaleMode = c.mode;
        settings.scale = c.scale;
        settings.referenceResolution = {1080, 1920};
        settings.screenMatch = c.match;
        settings.matchWidthOrHeight = c.matchWidthOrHeight;
        settings.screenSize = c.screen;
        auto panel = Panel::Create(settings);
        EXPECT_NEAR(panel->scale(), c.expectedScale, 1e-5f);
        // A scale of 0.5625 on 1080 pixels gives 1920 units. Sizes get a wider tolerance than the
        // scale because the division magnifies its rounding error.
        EXPECT_NEAR(panel->size().x, c.screen.x / c.expectedScale, 1e-2f);
        EXPECT_NEAR(panel->size().y, c.screen.y / c.expectedScale, 1e-2f);
    }
}

TEST_F(PanelTest, ScreenPixelsConvertToPanelUnits) {
    PanelSettings settings;
    settings.scale = 2;
    settings.screenSize = Vector2{800, 600};
    auto panel = Panel::Create(settings);
    // Offsets and bottom-left positions scale only: the on-screen sticks rely on it.
    EXPECT_EQ(panel->ScreenToPanel({100, 50}), Vector2(50, 25));
    EXPECT_EQ(panel->ScreenToPanel({-40, 0}), Vector2(-20, 0));
    // Positions for hit-testing also flip the axis: the screen's bottom-left is the panel's bottom-left.
    EXPECT_EQ(panel->ScreenPointToPanelPoint({100, 0}), Vector2(50, 300));
    // The top of the screen, y = 600, becomes (600 - 600) / 2 = 0, and y = 0 becomes 600 / 2 =
    // 300, since panel y grows downwards.
    EXPECT_EQ(panel->ScreenPointToPanelPoint({0, 600}), Vector2(0, 0));
    EXPECT_EQ(panel->PanelPointToScreenPoint({50, 300}), Vector2(100, 0));
}

TEST_F(PanelTest, TheSafeAreaIsTheWholeScreenUntilSet) {
    Engine::Input::SetScreenSize(1080, 1920);
    // With no safe area set, the answer comes from the screen size given to Input just above.
    EXPECT_EQ(Panel::SafeArea(), Rect(0, 0, 1080, 1920));
    Panel::SetSafeArea({0, 100, 1080, 1700});
    EXPECT_EQ(Panel::SafeArea(), Rect(0, 100, 1080, 1700));
    Panel::ResetSafeArea();
    EXPECT_EQ(Panel::SafeArea(), Rect(0, 0, 1080, 1920));
}

TEST_F(PanelTest, ThePanelUpdatesItselfEveryFrameAndHandsOverItsDrawList) {
    int presented = 0;
    size_t batches = 0;
    // The callback captures two locals by reference, so it must be removed before this test
    // returns.
    Panel::SetPresenter([&](const Panel&, const DrawList& list) {
        ++presented;
        batches = list.batches.size();
    });
    auto panel = MakePanel();
    VisualElement* root = Show(*panel, "<VisualElement name='Box' style='height: 10px; background-color: red'/>");
    // The code-set height replaces the 10px written in the markup, and the final check shows that
    // the frames laid it out without an explicit Layout call.
    root->Q("Box")->style().height = 30.0f;
    Step(2);
    Panel::SetPresenter(nullptr);
    // Two steps must give exactly two presentations, one per frame, and the single coloured box
    // fits in one batch.
    EXPECT_EQ(presented, 2);
    EXPECT_EQ(batches, 1u);
    EXPECT_FLOAT_EQ(root->Q("Box")->worldBound().height, 30);
}
