// Flex layout: the bounds a table of small documents resolve to, transforms on world bounds, and
// layout following changes made from code.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/UITestSupport.h"

using namespace Engine::UI;

namespace {

// Compares the rectangles that layout gives to named elements with literal expected values. In the
// table tests each case gets its own panel, Show turns its markup and sheet into a laid-out tree,
// and ExpectBound looks up each listed name and compares its world bound. Unnamed elements, such
// as most of the rows, are there to hold or push the others. The last test instead keeps one
// panel, changes it step by step and calls Layout() before each check, since changes take effect
// at the next pass.
class LayoutTest : public Testing::UIFixture {};

struct Bound {
    const char* name;
    Rect rect;
};

// ASSERT_NE returns from this helper alone, so a missing element is reported and the caller goes
// on with its next bound. The tolerance of 0.01 leaves room for float rounding.
void ExpectBound(VisualElement* root, const Bound& b) {
    VisualElement* e = root->Q(b.name);
    ASSERT_NE(e, nullptr) << b.name;
    const Rect& r = e->worldBound();
    EXPECT_NEAR(r.x, b.rect.x, 0.01f) << b.name;
    EXPECT_NEAR(r.y, b.rect.y, 0.01f) << b.name;
    EXPECT_NEAR(r.width, b.rect.width, 0.01f) << b.name;
    EXPECT_NEAR(r.height, b.rect.height, 0.01f) << b.name;
}

}  // namespace

TEST_F(LayoutTest, SmallDocumentsResolveToTheirBounds) {
    struct Case {
        const char* name;
        const char* css;
        const char* body;
        std::vector<Bound> bounds;
    };
    // Sizes include padding and border: K in the borders case starts at 5 + 10 + 6 = 21 and is 200
    // - 30 - 12 = 158 wide. Growth past a cap is handed on: 200 spare would give both items 100
    // more, A stops at 150, and the 50 it cannot use brings B to 250. Shrinking is weighted by
    // base size: 100 too much, split 3 to 1, leaves 225 and 75. Knob measures bottom from Ring's
    // lower edge at 550, so its top is 550 - 37.5 - 50 = 462.5.
    const Case cases[] = {
        {"a column stretches its children across and stacks them",
         ".c { padding: 10px; height: 100px; width: 200px } .k { height: 20px }",
         "<VisualElement name='C' class='c'><VisualElement name='A' class='k'/><VisualElement name='B' "
         "class='k'/></VisualElement>",
         {{"C", {0, 0, 200, 100}}, {"A", {10, 10, 180, 20}}, {"B", {10, 30, 180, 20}}}},
        {"a row shares free space by grow factor",
         ".r { flex-direction: row; width: 300px; height: 50px } .a { flex-grow: 1 } .b { flex-grow: 2 }",
         "<VisualElement class='r'><VisualElement name='A' class='a'/><VisualElement name='B' "
         "class='b'/></VisualElement>",
         {{"A", {0, 0, 100, 50}}, {"B", {100, 0, 200, 50}}}},
        {"growth stops at max-width and the rest goes to the others",
         ".r { flex-direction: row; width: 400px; height: 10px } .a { flex: 1 1 100px; max-width: 150px } "
         ".b { flex: 1 1 100px }",
         "<VisualElement class='r'><VisualElement name='A' class='a'/><VisualElement name='B' "
         "class='b'/></VisualElement>",
         {{"A", {0, 0, 150, 10}}, {"B", {150, 0, 250, 10}}}},
        {"items shrink in proportion to their base size",
         ".r { flex-direction: row; width: 300px; height: 10px } .a { width: 300px } .b { width: 100px }",
         "<VisualElement class='r'><VisualElement name='A' class='a'/><VisualElement name='B' "
         "class='b'/></VisualElement>",
         {{"A", {0, 0, 225, 10}}, {"B", {225, 0, 75, 10}}}},
        {"an item that does not shrink keeps its size",
         ".r { flex-direction: row; width: 400px; height: 10px } .a { width: 300px } .b { width: 300px; flex-shrink: 0 "
         "}",
         "<VisualElement class='r'><VisualElement name='A' class='a'/><VisualElement name='B' "
         "class='b'/></VisualElement>",
         {{"A", {0, 0, 100, 10}}, {"B", {100, 0, 300, 10}}}},
        {"centred on both axes",
         ".r { flex-direction: row; width: 300px; height: 100px; justify-content: center; align-items: center } "
         ".k { width: 50px; height: 20px }",
         "<VisualElement class='r'><VisualElement name='A' class='k'/><VisualElement name='B' "
         "class='k'/></VisualElement>",
         {{"A", {100, 40, 50, 20}}, {"B", {150, 40, 50, 20}}}},
        {"space between, aligned to the end",
         ".r { flex-direction: row; width: 300px; height: 100px; justify-content: space-between; align-items: flex-end "
         "} "
         ".k { width: 50px; height: 20px }",
         "<VisualElement class='r'><VisualElement name='A' class='k'/><VisualElement name='B' class='k'/>"
         "<VisualElement name='C' class='k'/></VisualElement>",
         {{"A", {0, 80, 50, 20}}, {"B", {125, 80, 50, 20}}, {"C", {250, 80, 50, 20}}}},
        {"one child aligns itself against the parent's choice",
         ".r { flex-direction: row; width: 300px; height: 100px; align-items: flex-start } .k { width: 50px; height: "
         "20px } "
         ".self { align-self: center }",
         "<VisualElement class='r'><VisualElement name='A' class='k'/><VisualElement name='B' class='k "
         "self'/></VisualElement>",
         {{"A", {0, 0, 50, 20}}, {"B", {50, 40, 50, 20}}}},
        {"borders, padding and margins offset the content",
         ".c { width: 200px; height: 100px; border-width: 5px; padding: 10px } .k { height: 20px; margin: 4px 6px }",
         "<VisualElement class='c'><VisualElement name='K' class='k'/></VisualElement>",
         {{"K", {21, 19, 158, 20}}}},
        {"percentages refer to the parent's content box",
         ".c { width: 400px; height: 200px; padding: 20px; flex-direction: row } .k { width: 50%; height: 25% }",
         "<VisualElement class='c'><VisualElement name='K' class='k'/></VisualElement>",
         {{"K", {20, 20, 180, 40}}}},
        {"min and max limits win over stretch and size",
         ".c { width: 300px; height: 200px } .k { height: 10px; min-height: 30px; max-width: 100px }",
         "<VisualElement class='c'><VisualElement name='K' class='k'/></VisualElement>",
         {{"K", {0, 0, 100, 30}}}},
        {"display none takes no room, visibility hidden keeps its room",
         ".k { height: 20px } .gone { display: none } .ghost { visibility: hidden }",
         "<VisualElement name='A' class='k gone'/><VisualElement name='B' class='k ghost'/><VisualElement name='C' "
         "class='k'/>",
         {{"B", {0, 0, 800, 20}}, {"C", {0, 20, 800, 20}}}},
        {"absolute children sit by their offsets inside the padding box",
         ".ring { position: absolute; left: 50px; bottom: 50px; width: 125px; height: 125px } "
         ".knob { position: absolute; left: 37.5px; bottom: 37.5px; width: 50px; height: 50px } "
         ".bar { position: absolute; left: 10px; right: 30px; top: 5px; height: 8px }",
         "<VisualElement name='Ring' class='ring'><VisualElement name='Knob' class='knob'/></VisualElement>"
         "<VisualElement name='Bar' class='bar'/>",
         {{"Ring", {50, 425, 125, 125}}, {"Knob", {87.5f, 462.5f, 50, 50}}, {"Bar", {10, 5, 760, 8}}}},
        {"absolute children take no room from the others",
         ".k { height: 20px } .free { position: absolute; top: 100px; width: 10px; height: 10px }",
         "<VisualElement name='F' class='free'/><VisualElement name='K' class='k'/>",
         {{"F", {0, 100, 10, 10}}, {"K", {0, 0, 800, 20}}}},
        {"wrapping starts a new line when the row is full",
         ".r { flex-direction: row; flex-wrap: wrap; width: 250px; height: 200px } .k { width: 100px; height: 30px }",
         "<VisualElement class='r'><VisualElement name='A' class='k'/><VisualElement name='B' class='k'/>"
         "<VisualElement name='C' class='k'/></VisualElement>",
         {{"A", {0, 0, 100, 30}}, {"B", {100, 0, 100, 30}}, {"C", {0, 30, 100, 30}}}},
        {"a reversed row starts from the end",
         ".r { flex-direction: row-reverse; width: 300px; height: 10px } .k { width: 50px }",
         "<VisualElement class='r'><VisualElement name='A' class='k'/><VisualElement name='B' "
         "class='k'/></VisualElement>",
         {{"A", {250, 0, 50, 10}}, {"B", {200, 0, 50, 10}}}},
        {"a container without a size wraps its children",
         ".r { flex-direction: row; align-self: flex-start; padding: 5px } .k { width: 40px; height: 30px; margin: 2px "
         "}",
         "<VisualElement name='R' class='r'><VisualElement class='k'/><VisualElement class='k'/></VisualElement>",
         {{"R", {0, 0, 98, 44}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new panel for each case keeps the names unambiguous and lets no earlier sheet or
        // document affect the result.
        auto panel = MakePanel();
        VisualElement* root = Show(*panel, c.body, c.css);
        ASSERT_NE(root, nullptr);
        for (const Bound& b : c.bounds) ExpectBound(root, b);
    }
}

TEST_F(LayoutTest, FreeSpaceIsSharedOutAlongTheLineAndAcrossTheLines) {
    struct Case {
        const char* name;
        const char* css;
        int children;
        std::vector<Bound> bounds;
    };
    // Rows of 50 x 20 children (A, B, C...) in 300 x 100; wrapped rows of 100 x 30 children in
    // 250 x 200, A and B on the first line and C on the second.
    const char* ROW =
        ".r { flex-direction: row; width: 300px; height: 100px; align-items: flex-start } "
        ".k { width: 50px; height: 20px; flex-shrink: 0 } .wide { width: 200px } ";
    // Two children take 200 of the 250 units and a third would need 300, so C wraps. The fixed
    // height leaves 200 - 2 * 30 = 140 units to share between the lines.
    const char* WRAP =
        ".r { flex-direction: row; flex-wrap: wrap; width: 250px; height: 200px; "
        "align-items: flex-start } .k { width: 100px; height: 30px } ";
    // The case's declarations go into a second .r rule after the base. At equal weight the later
    // rule wins, so a case can add a property or replace one, as height: 40px does with the 200px
    // of the wrapped rows.
    auto css = [](const char* base, const char* extra) { return std::string(base) + ".r { " + extra + " }"; };
    auto children = [](int count) {
        std::string body = "<VisualElement class='r'>";
        // Names are single letters counted up from A, so a count of 3 gives A, B and C, the names
        // the expected bounds use.
        for (char name = 'A'; name < 'A' + count; ++name) {
            body += "<VisualElement name='" + std::string(1, name) + "' class='k'/>";
        }
        return body + "</VisualElement>";
    };
    // Three items leave 300 - 150 = 150 units. Shared around, that is 50 per item with 25 on each
    // side, so A starts at 25 and B at 25 + 50 + 50 = 125. Shared evenly, it is four gaps of 37.5,
    // which puts C at 3 * 37.5 + 2 * 50 = 212.5.
    const Case row[] = {
        {"space-around puts half a gap at the ends",
         "justify-content: space-around",
         3,
         {{"A", {25, 0, 50, 20}}, {"B", {125, 0, 50, 20}}, {"C", {225, 0, 50, 20}}}},
        {"space-evenly puts whole gaps at the ends",
         "justify-content: space-evenly",
         3,
         {{"A", {37.5f, 0, 50, 20}}, {"B", {125, 0, 50, 20}}, {"C", {212.5f, 0, 50, 20}}}},
        {"flex-end packs the items at the end",
         "justify-content: flex-end",
         2,
         {{"A", {200, 0, 50, 20}}, {"B", {250, 0, 50, 20}}}},
        {"space-between with one item keeps it at the start",
         "justify-content: space-between",
         1,
         {{"A", {0, 0, 50, 20}}}},
    };
    for (const Case& c : row) {
        SCOPED_TRACE(c.name);
        auto panel = MakePanel();
        VisualElement* root = Show(*panel, children(c.children), css(ROW, c.css));
        ASSERT_NE(root, nullptr);
        for (const Bound& b : c.bounds) ExpectBound(root, b);
    }
    // Items wider than the line: the spacing values that centre fall back to centring the overflow.
    const Case overflow[] = {
        {"space-around", "justify-content: space-around", 2, {{"A", {-50, 0, 200, 20}}, {"B", {150, 0, 200, 20}}}},
        {"space-evenly", "justify-content: space-evenly", 2, {{"A", {-50, 0, 200, 20}}, {"B", {150, 0, 200, 20}}}},
        {"center", "justify-content: center", 2, {{"A", {-50, 0, 200, 20}}, {"B", {150, 0, 200, 20}}}},
        {"space-between", "justify-content: space-between", 2, {{"A", {0, 0, 200, 20}}, {"B", {200, 0, 200, 20}}}},
    };
    // Two items of 200 overrun the 300 unit line by 100. Centring the overflow puts half of it
    // before the start, so A sits at -50 and B at 150, while space-between keeps A at 0. The base
    // sheet's flex-shrink: 0 matters here: if the items could shrink, nothing would overflow.
    for (const Case& c : overflow) {
        SCOPED_TRACE(std::string("overflowing ") + c.name);
        auto panel = MakePanel();
        VisualElement* root = Show(*panel,
                                   "<VisualElement class='r'><VisualElement name='A' class='k wide'/>"
                                   "<VisualElement name='B' class='k wide'/></VisualElement>",
                                   css(ROW, c.css));
        ASSERT_NE(root, nullptr);
        for (const Bound& b : c.bounds) ExpectBound(root, b);
    }
    const Case lines[] = {
        {"flex-start by default", "", 3, {{"A", {0, 0, 100, 30}}, {"C", {0, 30, 100, 30}}}},
        {"stretch shares the room between the lines",
         "align-content: stretch",
         3,
         {{"A", {0, 0, 100, 30}}, {"C", {0, 100, 100, 30}}}},
        {"center", "align-content: center", 3, {{"A", {0, 70, 100, 30}}, {"C", {0, 100, 100, 30}}}},
        {"flex-end", "align-content: flex-end", 3, {{"A", {0, 140, 100, 30}}, {"C", {0, 170, 100, 30}}}},
        {"space-between", "align-content: space-between", 3, {{"A", {0, 0, 100, 30}}, {"C", {0, 170, 100, 30}}}},
        {"space-around", "align-content: space-around", 3, {{"A", {0, 35, 100, 30}}, {"C", {0, 135, 100, 30}}}},
        {"overflowing lines centred",
         "align-content: center; height: 40px",
         3,
         {{"A", {0, -10, 100, 30}}, {"C", {0, 20, 100, 30}}}},
        {"overflowing lines spaced around stay at the start",
         "align-content: space-around; height: 40px",
         3,
         {{"A", {0, 0, 100, 30}}, {"C", {0, 30, 100, 30}}}},
        {"stretched lines stretch their items",
         "align-content: stretch; align-items: stretch",
         3,
         {{"A", {0, 0, 100, 100}}, {"C", {0, 100, 100, 100}}}},
    };
    for (const Case& c : lines) {
        SCOPED_TRACE(c.name);
        std::string sheet = css(WRAP, c.css);
        // The last case's children have no height of their own, so they can take the line's.
        if (std::string(c.css).find("align-items") != std::string::npos) sheet += " .k { height: auto }";
        auto panel = MakePanel();
        VisualElement* root = Show(*panel, children(c.children), sheet);
        ASSERT_NE(root, nullptr);
        for (const Bound& b : c.bounds) ExpectBound(root, b);
    }
}

TEST_F(LayoutTest, TransformsMoveWorldBoundsButNotLayout) {
    struct Case {
        const char* name;
        const char* css;
        Rect world;
    };
    // The box is 100 x 50 at {100, 100}, so its centre is {150, 125}. Percentages in translate use
    // its own size: 50% of 100 and 100% of 50 both add 50. A quarter turn swaps the sides about
    // the centre, giving x = 150 - 25 = 125 and y = 125 - 50 = 75. Doubling about the centre gives
    // x = 150 - 100 = 50, whereas with the origin at the top-left corner that corner stays put.
    const Case cases[] = {
        {"translate in pixels", "translate: 30px -10px", {130, 90, 100, 50}},
        {"translate in percent of the own size", "translate: 50% 100%", {150, 150, 100, 50}},
        {"a quarter turn about the centre", "rotate: 90deg", {125, 75, 50, 100}},
        {"scale about the centre", "scale: 2", {50, 75, 200, 100}},
        {"scale about the top-left corner", "scale: 2; transform-origin: left top", {100, 100, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = MakePanel();
        std::string css =
            std::string(".t { position: absolute; left: 100px; top: 100px; width: 100px; height: 50px; ") + c.css +
            " }";
        VisualElement* root = Show(*panel, "<VisualElement name='T' class='t'/>", css);
        ExpectBound(root, {"T", c.world});
        // The same rectangle is expected whatever the transform. Rounding from the rotation or
        // scale affects the world bound alone, so exact equality works here.
        EXPECT_EQ(root->Q("T")->layout(), Rect(100, 100, 100, 50));
    }
}

TEST_F(LayoutTest, ChangesFromCodeAreLaidOutAndReportedAsGeometryChanges) {
    auto panel = MakePanel();
    // Show has already laid the tree out when the callback below is registered, so the first
    // placement is not among the recorded changes.
    VisualElement* root = Show(
        *panel, "<VisualElement name='Box' style='height: 40px'/><VisualElement name='Next' style='height: 10px'/>");
    VisualElement* box = root->Q("Box");
    std::vector<Rect> seen;
    box->RegisterCallback<GeometryChangedEvent>([&](GeometryChangedEvent& e) { seen.push_back(e.newRect); });

    box->style().height = 100.0f;
    panel->Layout();
    // An assertion rather than an expectation, because the next line reads seen[0] and must not
    // run on an empty list.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Rect(0, 0, 800, 100));
    EXPECT_FLOAT_EQ(root->Q("Next")->worldBound().y, 100);

    // Elements added from code take part at the next pass; removed ones give their room back.
    auto extra = std::make_shared<VisualElement>();
    extra->style().height = 25.0f;
    // Inserted at index 0, the 25 unit high element pushes Box down from 0 to 25. The test keeps
    // its own shared pointer, so extra stays alive when it is taken out again.
    root->Insert(0, extra);
    panel->Layout();
    EXPECT_FLOAT_EQ(box->worldBound().y, 25);
    extra->RemoveFromHierarchy();
    panel->Layout();
    EXPECT_FLOAT_EQ(box->worldBound().y, 0);
    // The three reports are the new height, the move down to 25 and the move back to 0. A change
    // of position alone therefore counts as a geometry change, even though Box keeps its size.
    EXPECT_EQ(seen.size(), 3u);

    // The document root follows the panel when the screen changes size.
    PanelSettings bigger = panel->settings();
    // Working on a copy of the current settings changes the screen size and leaves the rest as it
    // was. Nothing is resized until SetSettings hands the copy back and a layout pass runs.
    bigger.screenSize = Engine::Vector2{1000, 700};
    panel->SetSettings(bigger);
    panel->Layout();
    EXPECT_EQ(root->worldBound(), Rect(0, 0, 1000, 700));
    // Box has no width of its own, so it is stretched across the root and grows from 800 to 1000
    // with it.
    EXPECT_FLOAT_EQ(box->worldBound().width, 1000);
}
