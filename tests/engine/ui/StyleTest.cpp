// Style resolution: which rule wins, what inherits, how code and inline styles override sheets,
// custom properties and their notification, and how the parser reports what it cannot read.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/internal/ValueParsing.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace Engine::UI;

namespace {

// Feeds small style sheets and markup through the parser, lays out a panel and reads the resolved
// styles back from named elements. Most tests follow one path: parse, attach to a panel, change
// something from code, call Layout, then compare. Layout matters because changes made to classes
// or inline styles are read from resolvedStyle only after it has run. The shorthand, colour and
// error tests need no panel and call the parsers directly. Tables of cases carry the rules being
// checked, each with a trace label so a failure names its case.
class StyleTest : public Testing::UIFixture {};

// A missing element records a failure and yields -1, a width none of the cases expects, so the
// test goes on without dereferencing null. An element no width rule matched reads as 0 here, which
// the cases for rules that must not apply rely on.
float WidthOf(VisualElement* root, const char* name) {
    VisualElement* e = root->Q(name);
    EXPECT_NE(e, nullptr) << name;
    return e ? e->resolvedStyle().width.value : -1.0f;
}

}  // namespace

// Every rule in a case sets a different width, so the width that E ends up with tells which rule
// won.
TEST_F(StyleTest, TheMostSpecificRuleWinsAndTiesGoToTheLaterRule) {
    struct Case {
        const char* name;
        const char* css;
        const char* body;
        float width;
    };
    // Weight is compared by kind before count: one name outweighs three classes, so #E gives 30
    // against .a.b.c. Two classes beat one even when the single class is written later. At equal
    // weight the order in the sheet decides, and the order inside the class attribute plays no
    // part: 'b a' still gives 20. In the child rule case E sits two levels below .row, so the >
    // does not reach it and the width stays 0.
    const Case cases[] = {
        {"class beats type", ".wide { width: 20px } VisualElement { width: 10px }",
         "<VisualElement name='E' class='wide'/>", 20},
        {"name beats classes", "#E { width: 30px } .a.b.c { width: 20px }", "<VisualElement name='E' class='a b c'/>",
         30},
        {"later rule of equal weight wins, whatever the class order", ".a { width: 10px } .b { width: 20px }",
         "<VisualElement name='E' class='b a'/>", 20},
        {"compound beats single class written later", ".a.b { width: 30px } .b { width: 20px }",
         "<VisualElement name='E' class='a b'/>", 30},
        {"type and class beat class", "Label.a { width: 40px } .a { width: 20px }", "<Label name='E' class='a'/>", 40},
        {"descendant rule applies inside", ".panel VisualElement { width: 50px }",
         "<VisualElement class='panel'><VisualElement><VisualElement name='E'/></VisualElement></VisualElement>", 50},
        {"descendant rule does not apply outside", ".panel VisualElement { width: 50px }",
         "<VisualElement class='panel'/><VisualElement name='E'/>", 0},
        {"child rule skips grandchildren", ".row > .cell { width: 60px }",
         "<VisualElement class='row'><VisualElement><VisualElement name='E' "
         "class='cell'/></VisualElement></VisualElement>",
         0},
        {"inline style beats the name rule", "#E { width: 30px }", "<VisualElement name='E' style='width: 70px'/>", 70},
        {"selector list matches each part", ".x, #E { width: 80px }", "<VisualElement name='E'/>", 80},
        {"unknown state matches nothing", ".a:checked { width: 90px }", "<VisualElement name='E' class='a'/>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages from parsing are collected but not checked; only the resolved width counts in
        // this test.
        Engine::UI::Diagnostics ignored;
        std::string xml = std::string("<Document><style>") + c.css + "</style>" + c.body + "</Document>";
        auto asset = DocumentAsset::Parse(xml, "case.xml", "", ignored);
        // A fatal check, because the asset is dereferenced two lines further on.
        ASSERT_NE(asset, nullptr);
        auto panel = MakePanel();
        auto root = asset->Instantiate();
        // The pointer is taken before ownership moves to the panel, as root must not be used after
        // the move.
        VisualElement* raw = root.get();
        panel->AddDocumentRoot(std::move(root), 0);
        panel->Layout();
        EXPECT_FLOAT_EQ(WidthOf(raw, "E"), c.width);
    }
}

// Child sits two levels below the styled parent with a plain element between them, so a value
// found on it has passed through an element that sets nothing itself.
TEST_F(StyleTest, InheritedPropertiesPassDownAndOthersDoNot) {
    auto panel = MakePanel();
    VisualElement* root =
        Show(*panel,
             "<VisualElement class='parent'><VisualElement><Label name='Child'/></VisualElement>"
             "<Label name='Own' class='own'/></VisualElement>",
             ".parent { color: #ff0000; font-size: 30px; visibility: hidden; text-align: middle-center;"
             "          background-color: #00ff00; width: 100px; --tone: 3 }"
             ".own { color: initial; visibility: visible; background-color: inherit; }");
    const ComputedStyle& child = root->Q("Child")->resolvedStyle();
    EXPECT_EQ(child.color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(child.fontSize, 30);
    EXPECT_EQ(child.visibility, Visibility::Hidden);
    EXPECT_EQ(child.textAlign, TextAlign::MiddleCenter);
    // Custom properties inherit without being asked to, unlike background-color and width just
    // below.
    EXPECT_EQ(child.CustomFloat("--tone"), 3.0f);
    // The parent's green stops at the parent: background-color does not inherit, so the child has
    // the clear default.
    EXPECT_EQ(child.backgroundColor, Color::Clear());
    EXPECT_TRUE(child.width.IsAuto());

    // An explicit value overrides the inherited one; `initial` and `inherit` work on any property.
    const ComputedStyle& own = root->Q("Own")->resolvedStyle();
    // With `initial` the colour is the property's default, black, and not the red that would
    // otherwise come down from the parent.
    EXPECT_EQ(own.color, Color::Black());
    EXPECT_EQ(own.visibility, Visibility::Visible);
    // Here `inherit` fetches the parent's green for a property that does not normally pass down.
    EXPECT_EQ(own.backgroundColor, Color(0, 1, 0, 1));
    // A hidden parent does not hide a descendant that sets itself visible. Child is hidden only
    // because it inherited the value.
    EXPECT_TRUE(root->Q("Own")->IsVisibleInHierarchy());
    EXPECT_FALSE(root->Q("Child")->IsVisibleInHierarchy());
}

// Three sources set the width: 10px from the sheet, 70px from the markup and 25 from code. Code
// writes to the same inline slot as the markup, so it replaces the 70.
TEST_F(StyleTest, CodeStyleOverridesEverythingUntilCleared) {
    auto panel = MakePanel();
    VisualElement* root =
        Show(*panel, "<VisualElement name='E' class='a' style='width: 70px'/>", ".a { width: 10px; display: flex }");
    VisualElement* e = root->Q("E");
    e->style().width = 25.0f;
    e->style().display = Display::None;
    panel->Layout();
    EXPECT_FLOAT_EQ(e->resolvedStyle().width.value, 25);
    EXPECT_EQ(e->resolvedStyle().display, Display::None);
    // Reads back the value stored inline, as opposed to the resolved one on the line before.
    EXPECT_EQ(e->style().display.value(), Display::None);

    // Null removes the inline entry, so the sheet decides again. It differs from Display::None,
    // which is a value in its own right.
    e->style().display = StyleKeyword::Null;
    e->style().width = StyleKeyword::Null;
    panel->Layout();
    EXPECT_EQ(e->resolvedStyle().display, Display::Flex);
    EXPECT_FLOAT_EQ(e->resolvedStyle().width.value, 10);  // the sheet's again: the inline value went too
    EXPECT_FALSE(e->style().width.IsSet());
}

// The second rule matches Text through its ancestor, so changing a class on Box must restyle Text
// too, although nothing on Text itself changed.
TEST_F(StyleTest, ClassChangesFromCodeRestyleTheElementAndItsDescendants) {
    auto panel = MakePanel();
    VisualElement* root = Show(*panel, "<VisualElement name='Box'><Label name='Text'/></VisualElement>",
                               ".on { background-color: #0000ff } .on Label { font-size: 40px }");
    VisualElement* box = root->Q("Box");
    box->AddToClassList("on");
    // The class list changes at once, while the resolved styles are compared only after Layout.
    EXPECT_TRUE(box->ClassListContains("on"));
    panel->Layout();
    EXPECT_EQ(box->resolvedStyle().backgroundColor, Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(root->Q("Text")->resolvedStyle().fontSize, 40);

    // The class is present, so the toggle removes it.
    box->ToggleInClassList("on");
    panel->Layout();
    EXPECT_FALSE(box->ClassListContains("on"));
    // With the rule no longer matching, the text goes back to the 16 it has without it.
    EXPECT_FLOAT_EQ(root->Q("Text")->resolvedStyle().fontSize, 16);
}

// Each case changes one property on the parent and looks at the two levels below it. The child
// takes its width by `inherit`, while the grandchild has its own 7px, so the tree holds both a
// value that should follow the parent and one that should not.
TEST_F(StyleTest, CodeStyleOnAnElementReachesWhatItsDescendantsTakeFromItAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(VisualElement&)> change;  // on the parent, from code
        // Receives the child and then the grandchild, after the second layout.
        std::function<bool(const VisualElement& child, const VisualElement& grandchild)> holds;
    };
    const Case cases[] = {
        {"an inherited property reaches the grandchild", [](VisualElement& e) { e.style().color = Color(0, 0, 1, 1); },
         [](const VisualElement&, const VisualElement& g) { return g.resolvedStyle().color == Color(0, 0, 1, 1); }},
        {"a property the child inherits by keyword reaches it, and only it",
         [](VisualElement& e) { e.style().width = 120.0f; },
         [](const VisualElement& c, const VisualElement& g) {
             // The child follows the parent from 100 to 120. The grandchild's own rule keeps it at
             // 7, so an update that copied the width further down would fail here.
             return c.resolvedStyle().width.value == 120.0f && g.resolvedStyle().width.value == 7.0f;
         }},
        {"a custom property reaches the grandchild", [](VisualElement& e) { e.style().SetCustom("--tone", "5"); },
         [](const VisualElement&, const VisualElement& g) { return g.resolvedStyle().CustomFloat("--tone") == 5.0f; }},
        {"a property nobody takes leaves the rest as it was", [](VisualElement& e) { e.style().height = 300.0f; },
         [](const VisualElement& c, const VisualElement& g) {
             // Setting a height must not disturb what was taken earlier: the child still has the
             // inherited 100 and the grandchild the inherited red.
             return c.resolvedStyle().width.value == 100.0f && g.resolvedStyle().color == Color(1, 0, 0, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each case keeps one case's change out of the next.
        auto panel = MakePanel();
        VisualElement* root = Show(*panel,
                                   "<VisualElement name='Parent' class='parent'><VisualElement name='Child' "
                                   "class='child'><Label name='Grandchild' class='grandchild'/></VisualElement>"
                                   "</VisualElement>",
                                   ".parent { color: #ff0000; width: 100px; --tone: 3 } .child { width: inherit }"
                                   ".grandchild { width: 7px }");
        // Styles are resolved once before the change, so the second Layout has to update a tree
        // that already has results instead of resolving it for the first time.
        panel->Layout();
        c.change(*root->Q("Parent"));
        panel->Layout();
        EXPECT_TRUE(c.holds(*root->Q("Child"), *root->Q("Grandchild")));
    }
}

// Probe has no matching rule of its own. It gets --main-color from Host, so this also checks that
// a change on an ancestor notifies the descendant.
TEST_F(StyleTest, CustomPropertiesNotifyWhenTheirResolvedValuesChange) {
    auto panel = MakePanel();
    VisualElement* root =
        Show(*panel, "<VisualElement name='Host' class='warm'><VisualElement name='Probe'/></VisualElement>",
             ".warm { --main-color: #ff0000; --outline-width: 2px } .cold { --main-color: blue }");
    VisualElement* probe = root->Q("Probe");
    std::vector<std::string> seen;
    probe->RegisterCallback<CustomStyleResolvedEvent>([&](CustomStyleResolvedEvent& e) {
        auto c = e.style->CustomColor("--main-color");
        // Blue is tested first and red second; a missing colour or one with neither channel at
        // full gives "none". The vector's length counts the notifications and its entries show
        // which value each one carried.
        seen.push_back(c && c->b == 1 ? "blue" : c && c->r == 1 ? "red" : "none");
    });
    // The first resolution already notified (before the callback); an unrelated change does not.
    probe->AddToClassList("unrelated");
    panel->Layout();
    EXPECT_TRUE(seen.empty());

    VisualElement* host = root->Q("Host");
    // Host keeps the class warm. Both rules now match with equal weight, and .cold wins
    // --main-color because it comes later in the sheet.
    host->AddToClassList("cold");
    panel->Layout();
    // Exactly one notification, although Host's change went through a full restyle.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "blue");
    // The .cold rule does not mention --outline-width, so the 2px from .warm still reaches Probe.
    EXPECT_EQ(probe->resolvedStyle().CustomFloat("--outline-width"), 2.0f);

    // Custom properties set from code take part like any other.
    probe->style().SetCustom("--main-color", "#ff0000");
    panel->Layout();
    ASSERT_EQ(seen.size(), 2u);
    // The value set on Probe itself wins over the blue inherited from Host, and it is parsed from
    // text just as a sheet value is.
    EXPECT_EQ(seen[1], "red");
}

// Works without elements or sheets: each declaration is parsed into longhands, and these are
// applied to a default ComputedStyle. A longhand that was not produced would keep its default and
// fail its check.
TEST_F(StyleTest, ShorthandsExpandToTheirLonghands) {
    struct Case {
        const char* declaration;
        std::function<void(const ComputedStyle&)> check;
    };
    // Some results need working out. A quarter turn is 0.25 x 360 = 90 degrees. In #0f08 the last
    // digit doubles to 88 hex, which is 136 / 255 = 0.533 as alpha. A transition on margin lists 4
    // properties because the shorthand is split into its four sides.
    const Case cases[] = {
        {"margin: 1px",
         [](const ComputedStyle& s) {
             EXPECT_EQ(s.marginLeft, Length::Px(1));
             EXPECT_EQ(s.marginBottom, Length::Px(1));
         }},
        {"margin: 1px 2px",
         [](const ComputedStyle& s) {
             EXPECT_EQ(s.marginTop, Length::Px(1));
             // With two values the first goes to top and bottom and the second to left and right.
             EXPECT_EQ(s.marginLeft, Length::Px(2));
         }},
        {"padding: 1px 2px 3px",
         [](const ComputedStyle& s) {
             EXPECT_EQ(s.paddingBottom, Length::Px(3));
             // Values run top, right, bottom, left. With three given, left has none of its own and
             // copies right, hence 2.
             EXPECT_EQ(s.paddingLeft, Length::Px(2));
         }},
        {"padding: 1px 2px 3px 4px", [](const ComputedStyle& s) { EXPECT_EQ(s.paddingLeft, Length::Px(4)); }},
        {"border-radius: 10% 5px",
         [](const ComputedStyle& s) {
             EXPECT_EQ(s.borderTopLeftRadius, Length::Percent(10));
             EXPECT_EQ(s.borderTopRightRadius, Length::Px(5));
             // Corners run clockwise from the top left, and with two values opposite corners share
             // one.
             EXPECT_EQ(s.borderBottomRightRadius, Length::Percent(10));
         }},
        {"border: 3px #ff0000",
         [](const ComputedStyle& s) {
             // One width and one colour spread to all four sides; the checks sample a different
             // side for each.
             EXPECT_FLOAT_EQ(s.borderLeftWidth, 3);
             EXPECT_EQ(s.borderBottomColor, Color(1, 0, 0, 1));
         }},
        {"border-width: 1 2 3 4", [](const ComputedStyle& s) { EXPECT_FLOAT_EQ(s.borderLeftWidth, 4); }},
        {"flex: 2",
         [](const ComputedStyle& s) {
             EXPECT_FLOAT_EQ(s.flexGrow, 2);
             EXPECT_FLOAT_EQ(s.flexShrink, 1);
             // A lone number is the grow factor. It also sets shrink to 1 and the basis to zero
             // pixels, not auto.
             EXPECT_EQ(s.flexBasis, Length::Px(0));
         }},
        {"flex: none",
         [](const ComputedStyle& s) {
             EXPECT_FLOAT_EQ(s.flexShrink, 0);
             // `none` stops shrinking and leaves the basis automatic, so the item keeps its own
             // size.
             EXPECT_TRUE(s.flexBasis.IsAuto());
         }},
        {"flex: 1 0 50%",
         [](const ComputedStyle& s) {
             EXPECT_FLOAT_EQ(s.flexShrink, 0);
             EXPECT_EQ(s.flexBasis, Length::Percent(50));
         }},
        {"transition: opacity 0.5s ease-in 100ms, translate 2s",
         [](const ComputedStyle& s) {
             // The lists are parallel: entry i of each belongs to the same transition. The size is
             // asserted first because the lines below index into them.
             ASSERT_EQ(s.transitionProperty->size(), 2u);
             EXPECT_EQ((*s.transitionProperty)[0], static_cast<int>(PropertyId::Opacity));
             EXPECT_FLOAT_EQ((*s.transitionDuration)[0], 0.5f);
             // In each transition the first time is the duration and the second the delay. Both
             // are held in seconds, so 100ms becomes 0.1.
             EXPECT_FLOAT_EQ((*s.transitionDelay)[0], 0.1f);
             EXPECT_EQ((*s.transitionTimingFunction)[0].kind, Easing::Kind::EaseIn);
             EXPECT_FLOAT_EQ((*s.transitionDuration)[1], 2.0f);
         }},
        {"transition: margin 1s", [](const ComputedStyle& s) { EXPECT_EQ(s.transitionProperty->size(), 4u); }},
        {"translate: 10px 50%",
         [](const ComputedStyle& s) {
             EXPECT_EQ(s.translate, (LengthPair{Length::Px(10), Length::Percent(50)}));
         }},
        {"scale: 2", [](const ComputedStyle& s) { EXPECT_EQ(s.scale, Engine::Vector2(2, 2)); }},
        {"rotate: 0.25turn", [](const ComputedStyle& s) { EXPECT_FLOAT_EQ(s.rotate, 90); }},
        {"transform-origin: top left",
         [](const ComputedStyle& s) {
             // Side names turn into percentages, with left and top both at 0.
             EXPECT_EQ(s.transformOrigin, (LengthPair{Length::Percent(0), Length::Percent(0)}));
         }},
        {"background-color: rgba(255, 0, 0, 0.5)",
         [](const ComputedStyle& s) { EXPECT_EQ(s.backgroundColor, Color(1, 0, 0, 0.5f)); }},
        {"color: #0f08", [](const ComputedStyle& s) { EXPECT_NEAR(s.color.a, 0.533f, 1e-3f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaration);
        Diagnostics diagnostics;
        DeclarationBlock block = ParseDeclarations(c.declaration, {"inline", "", 1}, diagnostics);
        // Checking for no messages catches a declaration that was only partly understood. The
        // conditional is needed because diagnostics[0] does not exist when the list is empty.
        EXPECT_TRUE(diagnostics.empty()) << (diagnostics.empty() ? "" : diagnostics[0].ToString());
        ComputedStyle s;
        // Applied in the order the parser produced them, so a later entry for the same property
        // would overwrite an earlier one.
        for (const Declaration& d : block.properties) s.Set(d.id, d.value);
        c.check(s);
    }
}

// Calls the value parser alone, so the result shows only whether the text is a colour and which
// one.
TEST_F(StyleTest, ColourTextReadsAsNamesNumbersAndFunctions) {
    using Engine::Color;
    struct Case {
        const char* text;
        // Holds no value when the text must be refused.
        std::optional<Color> color;
    };
    // Names match whatever their case and with spaces around them. Short hex doubles each digit,
    // so #fff8 has an alpha of 88 hex. The refused names are near misses: "blu" is cut short,
    // while "reddish" and "lightgoldenrodyellows" run on past a real name, so only whole names may
    // match. Empty text is refused as well, and so are hex digits outside the range.
    const Case cases[] = {
        {"red", Color(1, 0, 0)},
        {"Crimson", Color::FromBytes(0xDC, 0x14, 0x3C)},
        {"darkgray", Color::FromBytes(0xA9, 0xA9, 0xA9)},
        {" navy ", Color::FromBytes(0, 0, 0x80)},
        {"CornflowerBlue", Color::FromBytes(0x64, 0x95, 0xED)},
        {"rebeccapurple", Color::FromBytes(0x66, 0x33, 0x99)},
        {"lightgoldenrodyellow", Color::FromBytes(0xFA, 0xFA, 0xD2)},
        {"transparent", Color::Clear()},
        {"#fff8", Color::FromBytes(255, 255, 255, 0x88)},
        {"#336699", Color::FromBytes(0x33, 0x66, 0x99)},
        {"rgb(255, 0, 51)", Color::FromBytes(255, 0, 51)},
        {"rgba(0, 0, 255, 0.5)", Color(0, 0, 1, 0.5f)},
        {"reddish", std::nullopt},
        {"blu", std::nullopt},
        {"lightgoldenrodyellows", std::nullopt},
        {"none", std::nullopt},
        {"", std::nullopt},
        {"#ggg", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Compares the optionals whole: a refused text must give no value at all, and not some
        // default colour.
        EXPECT_EQ(Parsing::ColorValue(c.text), c.color);
    }
}

// One sheet holds several kinds of mistake between good rules, to show that reading carries on
// after each of them and that line numbers stay right throughout.
TEST_F(StyleTest, UnreadableDeclarationsAreReportedWithTheirLineAndSkipped) {
    // Each \n ends a line of the sheet, so adding or removing one here shifts the line numbers
    // expected below.
    const char* css =
        ".a {\n"
        "  width: 10px;\n"
        "  width: ten;\n"     // line 3: bad value, the earlier width stays
        "  colour: red;\n"    // line 4: unknown property
        "  display: grid;\n"  // line 5: not a known keyword
        "}\n"
        ".b { height: 5px }\n"
        "#x$ { width: 1px }\n"  // line 8: bad selector
        "/* never closed\n";
    Diagnostics diagnostics;
    auto sheet = StyleSheet::Parse(css, {"sheet.css", "", 1}, diagnostics);
    // Only .a and .b remain. The rule with the bad selector is dropped whole, its readable width
    // included, and the open comment adds no rule.
    ASSERT_EQ(sheet->rules().size(), 2u);
    struct Expected {
        int line;
        Diagnostic::Severity severity;
        const char* fragment;
    };
    // Listed by rising line, to match the sorted messages. An unknown property is only a warning,
    // while a bad value for a known one is an error.
    const Expected expected[] = {
        {3, Diagnostic::Severity::Error, "bad value 'ten' for 'width'"},
        {4, Diagnostic::Severity::Warning, "unknown property 'colour'"},
        {5, Diagnostic::Severity::Error, "expected one of: flex, none"},
        {8, Diagnostic::Severity::Error, "bad selector '#x$'"},
        {9, Diagnostic::Severity::Error, "comment is not closed"},
    };
    // Must be fatal, since the loop indexes expected with the position in diagnostics.
    ASSERT_EQ(diagnostics.size(), std::size(expected));
    // The order in which messages are reported is not part of the test. Each has its own line
    // number, so sorting by line pairs them with the table without ties.
    std::sort(diagnostics.begin(), diagnostics.end(),
              [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    for (size_t i = 0; i < diagnostics.size(); ++i) {
        SCOPED_TRACE(diagnostics[i].ToString());
        EXPECT_EQ(diagnostics[i].file, "sheet.css");
        EXPECT_EQ(diagnostics[i].line, expected[i].line);
        EXPECT_EQ(diagnostics[i].severity, expected[i].severity);
        // Looks for a fragment, so the rest of the wording can change without breaking the test.
        EXPECT_NE(diagnostics[i].message.find(expected[i].fragment), std::string::npos);
    }
    // Of the four declarations in .a only the first was kept. The bad `ten` neither replaced the
    // earlier width nor left an entry behind.
    ASSERT_EQ(sheet->rules()[0].declarations.properties.size(), 1u);
    // The value is a variant, and std::get throws if it holds something other than a Length.
    EXPECT_EQ(std::get<Length>(sheet->rules()[0].declarations.properties[0].value), Length::Px(10));
}
