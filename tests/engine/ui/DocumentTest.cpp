// Documents: what they build, custom element types with typed attributes, problems reported with
// file and line, and the document component's tree living exactly as long as one showing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/engine/ui/ShowcaseElements.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace Engine::UI;

namespace {

// Parses UI documents from strings and files, instantiates them and inspects the resulting trees,
// or the diagnostics when a source is bad. An asset is the shared, parsed form; Instantiate makes
// a separate tree from it, which is handed to a panel where layout and style sheets matter. The
// later tests drive the same path through UIDocument, whose tree comes and goes with its object's
// active state. Element types are registered by name outside any one test, so they have to be
// unregistered again, which TearDown does here for the fixture's tests.
class DocumentTest : public Testing::UIFixture {
protected:
    void TearDown() override {
        // Runs after each test of the fixture, including those that registered neither type, so
        // unregistering an absent name has to be harmless.
        ElementTypes::Unregister("Gauge");
        ElementTypes::Unregister("ShowcaseRing");
        UIFixture::TearDown();
    }
};

// Receives one attribute of each typed kind. The defaults differ from the values in the test
// document, so a setter that never ran is noticed.
class Gauge : public VisualElement {
public:
    float fill = 0;
    int segments = 0;
    bool vertical = false;
    Color tint;
    std::string picture;
    std::string label;

protected:
    // Must agree with the registered tag name for the tests' purposes: the sheet's selector is
    // written Gauge as well.
    std::string_view DefaultTypeName() const override { return "Gauge"; }
};

// The setters take values that are already converted, so text such as 'many' for an integer is
// rejected before a setter sees it. ProblemsAreReportedWithFileAndLine relies on that. A test has
// to call this before it parses a Gauge tag.
void RegisterGauge() {
    ElementTypes::Register<Gauge>("Gauge")
        .AttributeFloat("fill", [](Gauge& g, float v) { g.fill = v; })
        .AttributeInt("segments", [](Gauge& g, int v) { g.segments = v; })
        .AttributeBool("vertical", [](Gauge& g, bool v) { g.vertical = v; })
        .AttributeColor("tint", [](Gauge& g, Color c) { g.tint = c; })
        .AttributePath("picture", [](Gauge& g, const std::string& p) { g.picture = p; })
        .AttributeString("label", [](Gauge& g, const std::string& s) { g.label = s; });
}

}  // namespace

TEST_F(DocumentTest, ADocumentBuildsItsElementsWithNamesClassesStylesAndText) {
    auto asset = Parse(
        "<VisualElement name='Row' class='row  wide' style='flex-direction: row; width: 50%'>"
        "  <Label name='Title' text='Hello'/>"
        "  <Label name='Body'>Two words</Label>"
        "  <Button name='Go' picking-mode='ignore' text='Go'/>"
        "  <TextField name='Key' value='ABC' max-length='8'/>"
        "</VisualElement>");
    ASSERT_NE(asset, nullptr);
    // Five elements are written in the source; the sixth is the Document root around them.
    EXPECT_EQ(asset->elementCount(), 6u);
    auto root = asset->Instantiate();
    EXPECT_EQ(root->typeName(), "Document");
    VisualElement* row = root->Q("Row");
    // The two spaces between the names in the source must not yield an empty class.
    EXPECT_EQ(row->GetClasses(), (std::vector<std::string>{"row", "wide"}));
    EXPECT_EQ(row->style().width.value(), Length::Percent(50));
    EXPECT_EQ(root->Q<Label>("Title")->text(), "Hello");
    // Text between the tags works like the text attribute used for Title.
    EXPECT_EQ(root->Q<Label>("Body")->text(), "Two words");
    EXPECT_EQ(root->Q<Button>("Go")->pickingMode(), PickingMode::Ignore);
    EXPECT_EQ(root->Q<TextField>("Key")->value(), "ABC");
    EXPECT_EQ(root->Q<TextField>("Key")->maxLength, 8);
    // Title, Body, Go and Key: the button and the text field are text elements too.
    EXPECT_EQ(root->Query<TextElement>().size(), 4u);
    EXPECT_EQ(root->Q<Label>("Go"), nullptr);  // a button is not a label

    // Each instance is a tree of its own.
    auto again = asset->Instantiate();
    root->Q("Row")->AddToClassList("changed");
    EXPECT_FALSE(again->Q("Row")->ClassListContains("changed"));
}

TEST_F(DocumentTest, CustomElementTypesTakeTheirTypedAttributesAndTheirTypeSelectors) {
    RegisterGauge();
    auto asset = Parse(
        "<Gauge name='G' fill='0.25' segments='12' vertical='true' tint='#00ff00' picture='icons/oil.svg' "
        "label='Oil'/>",
        "Gauge { width: 77px }");
    ASSERT_NE(asset, nullptr);
    auto panel = MakePanel();
    auto root = asset->Instantiate();
    // Ownership of the tree moves to the panel below, so the raw pointer is taken first; it stays
    // usable while the panel holds the tree.
    VisualElement* raw = root.get();
    panel->AddDocumentRoot(std::move(root), 0);
    // The sheet's width reaches worldBound() through layout, so this comes before the bounds are
    // read.
    panel->Layout();
    auto* gauge = raw->Q<Gauge>("G");
    ASSERT_NE(gauge, nullptr);
    EXPECT_FLOAT_EQ(gauge->fill, 0.25f);
    EXPECT_EQ(gauge->segments, 12);
    EXPECT_TRUE(gauge->vertical);
    // A six-digit colour leaves the alpha at 1.
    EXPECT_EQ(gauge->tint, Color(0, 1, 0, 1));
    EXPECT_EQ(gauge->picture, "icons/oil.svg");
    EXPECT_EQ(gauge->label, "Oil");
    EXPECT_FLOAT_EQ(gauge->worldBound().width, 77);
}

TEST_F(DocumentTest, ProblemsAreReportedWithFileAndLine) {
    // Without the registration, the case with segments='many' would report an unknown element type
    // instead.
    RegisterGauge();
    struct Case {
        const char* name;
        const char* xml;
        int line;
        const char* fragment;
        bool loads;
    };
    const Case cases[] = {
        {"XML that does not parse", "<Document>\n  <Label>\n</Document>\n", 3, "XML error", false},
        {"an unknown element type", "<Document>\n\n  <Lable name='x'/>\n</Document>", 3, "unknown element type <Lable>",
         false},
        {"a value of the wrong type", "<Document>\n  <Gauge\n    segments='many'/>\n</Document>", 2,
         "segments=\"many\" of <Gauge> must be a whole number", false},
        {"a bad picking mode", "<Document>\n<Label picking-mode='never'/></Document>", 2, "picking-mode 'never'",
         false},
        {"the wrong root", "<Screen>\n</Screen>", 1, "root element must be <Document>", false},
        {"a style sheet that is not there", "<Document>\n <Style src='missing.css'/>\n</Document>", 2,
         "cannot read style sheet 'missing.css'", false},
        {"an unknown attribute, which is only a warning", "<Document>\n<Label colour='red'/>\n</Document>", 2,
         "<Label> has no attribute 'colour'", true},
        {"a bad inline style, also a warning", "<Document>\n\n<Label style='width: wide'/>\n</Document>", 3,
         "bad value 'wide' for 'width'", true},
        {"a bad rule in an inline sheet keeps the sheet's line numbers",
         "<Document>\n<style>\n.a {\n  height: tall;\n}\n</style>\n</Document>", 4, "bad value 'tall'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Diagnostics diagnostics;
        auto asset = DocumentAsset::Parse(c.xml, "content/ui/Broken.xml", "", diagnostics);
        EXPECT_EQ(asset != nullptr, c.loads);
        // Exactly one, so a problem must not set off follow-up reports; the test also stops here
        // before indexing an empty list.
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_EQ(diagnostics[0].file, "content/ui/Broken.xml");
        EXPECT_EQ(diagnostics[0].line, c.line);
        EXPECT_NE(diagnostics[0].message.find(c.fragment), std::string::npos) << diagnostics[0].message;
        // rfind with position 0 tests for a prefix, such as "content/ui/Broken.xml:3: ".
        EXPECT_EQ(diagnostics[0].ToString().rfind("content/ui/Broken.xml:" + std::to_string(c.line) + ": ", 0), 0u);
    }
}

TEST_F(DocumentTest, TheShowcaseLoadsFromItsFileWithItsSheetAndPicture) {
    Testing::RegisterShowcaseElements();
    Diagnostics diagnostics;
    auto asset = DocumentAsset::Load("content/ui/test/Showcase.xml", diagnostics);
    for (const auto& d : diagnostics) ADD_FAILURE() << d.ToString();
    ASSERT_NE(asset, nullptr);
    // The same pointer comes back, so instances made from this path share one asset.
    EXPECT_EQ(DocumentAsset::Load("content/ui/test/Showcase.xml", diagnostics), asset);  // read once

    auto panel = MakePanel(720, 1280);
    auto root = asset->Instantiate();
    VisualElement* raw = root.get();
    panel->AddDocumentRoot(std::move(root), 0);
    panel->Layout();
    const ComputedStyle& picture = raw->Q("Picture")->resolvedStyle();
    ASSERT_NE(picture.backgroundImage, nullptr);
    EXPECT_EQ(picture.backgroundImage->path(), "content/ui/test/Checker.png");
    EXPECT_EQ(picture.backgroundImage->size(), Engine::Vector2(64, 64));
    auto* ring = raw->Q<Testing::ShowcaseRing>("Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->fill, 0.7f);
    // One layout pass resolves the ring's custom style once, not once per property or sheet.
    EXPECT_EQ(ring->customResolvedCount, 1);
    EXPECT_EQ(ring->ringColor, Color::FromBytes(0xff, 0x6b, 0x6b));
    EXPECT_GT(ring->worldBound().height, 100);
}

namespace {

// Reads its document's tree in its own OnEnable, before the document component (added after it)
// had its turn.
class EarlyReader : public Engine::Component {
public:
    // Not owned, and null until the test sets it; OnEnable then records null instead of reading a
    // tree.
    Engine::UI::UIDocument* document = nullptr;
    VisualElement* seen = nullptr;

protected:
    void OnEnable() override { seen = document ? document->rootVisualElement() : nullptr; }
};

}  // namespace

TEST_F(DocumentTest, TheComponentBuildsAFreshTreeForEachShowingAndDropsItWhenHidden) {
    // Created inactive, so the components can be wired up before OnEnable runs.
    auto* object = Engine::GameObject::Create("Screen", nullptr, false);
    // Added before the document on purpose: the order of adding decides whose OnEnable runs first.
    auto* reader = object->AddComponent<EarlyReader>();
    auto* document = object->AddComponent<UIDocument>();
    reader->document = document;
    auto panel = MakePanel();
    document->SetPanel(panel);
    document->SetAsset(Parse("<Label name='L' text='authored'/>"));
    EXPECT_EQ(document->rootVisualElement(), nullptr);

    object->SetActive(true);
    VisualElement* first = document->rootVisualElement();
    ASSERT_NE(first, nullptr);
    // Asking for the root early builds the tree, and the document's own enabling must keep that
    // tree instead of replacing it.
    EXPECT_EQ(reader->seen, first);
    EXPECT_EQ(first->panel(), panel.get());
    // Leaves two marks on the first tree. The second showing is judged by their absence, since a
    // new tree could be allocated at the old address and comparing pointers would prove nothing.
    first->Q<Label>("L")->SetText("changed");
    first->Q("L")->userData = 25;

    // Hiding drops the tree, so first dangles from here on.
    object->SetActive(false);
    EXPECT_EQ(document->rootVisualElement(), nullptr);
    EXPECT_EQ(panel->visualTree()->childCount(), 0);

    object->SetActive(true);
    VisualElement* second = document->rootVisualElement();
    EXPECT_EQ(second->Q<Label>("L")->text(), "authored");
    EXPECT_FALSE(second->Q("L")->userData.has_value());
    Step();
}

TEST_F(DocumentTest, ABrokenSourceIsLoggedWhenSetAndShowsAnEmptyTree) {
    auto* object = Engine::GameObject::Create("Screen", nullptr, false);
    auto* document = object->AddComponent<UIDocument>();
    document->SetPanel(MakePanel());
    // Announced before SetSource, which logs the error at once.
    ExpectLogError("content/ui/test/DoesNotExist.xml: error: cannot read UI document");
    document->SetSource("content/ui/test/DoesNotExist.xml");
    // Read while the object is still inactive, which shows that the error comes from setting the
    // source and not from showing it.
    const auto errors = Logged().Only(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("content/ui/test/DoesNotExist.xml: error: cannot read UI document"), std::string::npos);
    object->SetActive(true);
    // Code that looks up elements still gets a root after a failed load, just one without
    // children.
    ASSERT_NE(document->rootVisualElement(), nullptr);
    EXPECT_EQ(document->rootVisualElement()->childCount(), 0);
}

namespace {
// An element that marks itself when it is made, as the game's containers and pictures do.
class SelfMarked : public Engine::UI::VisualElement {
public:
    // Runs before the document's class attribute is applied, so applying it has to add to the list
    // and not replace it.
    SelfMarked() { AddToClassList("self-marked"); }
};
}  // namespace

TEST(DocumentClasses, ClassesAnElementGivesItselfSurviveTheDocumentsOwn) {
    Engine::UI::ElementTypes::Register<SelfMarked>("SelfMarked");
    Engine::UI::Diagnostics diagnostics;
    auto asset = Engine::UI::DocumentAsset::Parse(
        R"(<Document><SelfMarked name="M" class="extra self-marked"/></Document>)", "marked.xml", ".", diagnostics);
    ASSERT_TRUE(asset);
    auto root = asset->Instantiate();
    auto* marked = root->Q("M");
    ASSERT_NE(marked, nullptr);
    EXPECT_TRUE(marked->ClassListContains("self-marked"));
    EXPECT_TRUE(marked->ClassListContains("extra"));
    EXPECT_EQ(marked->GetClasses().size(), 2u) << "a class named twice is kept once";
    // This test has no fixture, so it takes its own type out of the registry.
    Engine::UI::ElementTypes::Unregister("SelfMarked");
}
