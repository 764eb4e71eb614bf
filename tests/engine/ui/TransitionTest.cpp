// Transitions: values part-way through, when they start (and when they must not), retargeting,
// and the entrance pattern screens use ("from" dropped at the end of the frame of the showing).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Routine.h"
#include "engine/ui/UIDocument.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace Engine::UI;

namespace {

class TransitionTest : public Testing::UIFixture {};

// Shows `css` applied to one element E with class "box", lays out, then adds `toggle` and runs
// frames of `step` seconds until `elapsed` seconds have passed.
VisualElement* Animate(Panel& panel, const std::string& css, const char* toggle, bool add, float elapsed,
                       float step = 0.05f, const char* classes = "box") {
    std::string body = std::string("<VisualElement name='E' class='") + classes + "'/>";
    VisualElement* root = Testing::UIFixture::Show(panel, body, css);
    VisualElement* e = root->Q("E");
    e->EnableInClassList(toggle, add);
    panel.Update(0);
    for (float t = 0; t < elapsed - 1e-4f; t += step) panel.Update(step);
    return e;
}

}  // namespace

TEST_F(TransitionTest, ValuesPartWayThroughFollowDurationDelayAndEasing) {
    struct Case {
        const char* name;
        const char* transition;
        float at;
        float expected;  // opacity, animating from 0 to 1
    };
    const Case cases[] = {
        {"linear at its midpoint", "opacity 1s linear", 0.5f, 0.5f},
        {"symmetric easing at its midpoint", "opacity 1s ease-in-out", 0.5f, 0.5f},
        {"ease-in lags at its midpoint", "opacity 1s ease-in", 0.5f, 0.3153f},
        {"a delay holds the start value", "opacity 1s linear 0.5s", 0.4f, 0.0f},
        {"after the delay it runs", "opacity 1s linear 0.5s", 1.0f, 0.5f},
        {"finished at the end", "opacity 0.4s ease", 0.6f, 1.0f},
        {"shorthand name of the property list", "all 2s linear", 1.5f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = MakePanel();
        std::string css = std::string(".box { opacity: 1; transition: ") + c.transition + " } .box.from { opacity: 0 }";
        VisualElement* e = Animate(*panel, css, "from", false, c.at, 0.05f, "box from");
        EXPECT_NEAR(e->resolvedStyle().opacity, c.expected, 2e-3f);
    }
}

TEST_F(TransitionTest, LengthsColoursAndTransformsInterpolate) {
    auto panel = MakePanel();
    const char* css =
        ".box { width: 100px; height: 10px; translate: 0 0; background-color: #000000; rotate: 0deg;"
        "       transition: width 1s linear, translate 1s linear, background-color 1s linear, rotate 1s linear }"
        ".box.big { width: 300px; translate: 40px 0; background-color: #ffffff; rotate: 90deg }";
    VisualElement* e = Animate(*panel, css, "big", true, 0.5f);
    const ComputedStyle& s = e->resolvedStyle();
    EXPECT_NEAR(s.width.value, 200, 0.01f);
    EXPECT_NEAR(s.translate.x.value, 20, 0.01f);
    EXPECT_NEAR(s.backgroundColor.r, 0.5f, 1e-3f);
    EXPECT_NEAR(s.rotate, 45, 0.01f);
    // The layout follows the animated width.
    EXPECT_NEAR(e->layout().width, 200, 0.01f);
    panel->Update(0.6f);
    EXPECT_FLOAT_EQ(e->resolvedStyle().width.value, 300);
    EXPECT_FLOAT_EQ(e->layout().width, 300);
}

TEST_F(TransitionTest, ARetargetStartsFromWhatIsShown) {
    auto panel = MakePanel();
    const char* css = ".box { opacity: 0; transition: opacity 1s linear } .box.on { opacity: 1 }";
    VisualElement* e = Animate(*panel, css, "on", true, 0.5f);
    ASSERT_NEAR(e->resolvedStyle().opacity, 0.5f, 1e-3f);
    e->RemoveFromClassList("on");
    panel->Update(0);
    EXPECT_NEAR(e->resolvedStyle().opacity, 0.5f, 1e-3f);
    panel->Update(0.5f);
    EXPECT_NEAR(e->resolvedStyle().opacity, 0.25f, 1e-3f);
    // A change to another property leaves the running transition alone.
    e->AddToClassList("unrelated");
    panel->Update(0.25f);
    EXPECT_NEAR(e->resolvedStyle().opacity, 0.125f, 1e-3f);
}

TEST_F(TransitionTest, NothingAnimatesIntoAFirstOrAReturningDisplay) {
    // Adding "from" and showing in the same frame must jump to the "from" look, not fade into it;
    // dropping "from" afterwards is what animates.
    const char* css =
        ".box { opacity: 1; transition: opacity 1s linear } .box.from { opacity: 0 } .hidden { display: none }";
    auto panel = MakePanel();
    VisualElement* root = Show(*panel, "<VisualElement name='Flash' class='box hidden'/>", css);

    auto added = std::make_shared<VisualElement>();  // built from code, as cards are
    added->AddToClassList("box");
    added->AddToClassList("from");
    root->Add(added);
    VisualElement* flash = root->Q("Flash");
    flash->AddToClassList("from");
    flash->RemoveFromClassList("hidden");
    panel->Update(0.1f);
    for (VisualElement* e : {added.get(), flash}) {
        EXPECT_FLOAT_EQ(e->resolvedStyle().opacity, 0.0f);
        e->RemoveFromClassList("from");
    }
    panel->Update(0);
    panel->Update(0.5f);
    for (VisualElement* e : {added.get(), flash}) EXPECT_NEAR(e->resolvedStyle().opacity, 0.5f, 1e-3f);

    // Hiding mid-way drops the transition: shown again, the element is at its target at once.
    flash->AddToClassList("hidden");
    panel->Update(0.1f);
    flash->RemoveFromClassList("hidden");
    panel->Update(0.1f);
    EXPECT_FLOAT_EQ(flash->resolvedStyle().opacity, 1.0f);
}

TEST_F(TransitionTest, AChildHiddenWithItsParentByCodeDropsItsTransitionAndReturnsAtItsTarget) {
    const char* css = ".box { opacity: 1; transition: opacity 1s linear } .box.faded { opacity: 0 }";
    auto panel = MakePanel();
    VisualElement* root =
        Show(*panel, "<VisualElement name='Card'><VisualElement name='Flash' class='box faded'/></VisualElement>", css);
    VisualElement* card = root->Q("Card");
    VisualElement* flash = root->Q("Flash");
    panel->Update(0);
    flash->RemoveFromClassList("faded");
    panel->Update(0);
    panel->Update(0.5f);
    ASSERT_NEAR(flash->resolvedStyle().opacity, 0.5f, 1e-3f);

    // The parent alone is restyled, by its own display: the child learns it is hidden all the same.
    card->style().display = Display::None;
    panel->Update(0.1f);
    card->style().display = StyleKeyword::Null;
    panel->Update(0.1f);
    EXPECT_FLOAT_EQ(flash->resolvedStyle().opacity, 1.0f);

    // A change made while hidden shows at once when the parent shows again.
    card->style().display = Display::None;
    panel->Update(0.1f);
    flash->AddToClassList("faded");
    panel->Update(0.1f);
    card->style().display = StyleKeyword::Null;
    panel->Update(0.1f);
    EXPECT_FLOAT_EQ(flash->resolvedStyle().opacity, 0.0f);
}

namespace {

// Shows itself and, at the end of that frame, drops "from" from its entrance element, as the
// screens' base does.
class EntranceScreen : public Engine::Component {
public:
    UIDocument* document = nullptr;

protected:
    void OnEnable() override { StartRoutine(DropFrom()); }

private:
    Engine::Routine DropFrom() {
        co_await Engine::EndOfFrame{};
        if (VisualElement* box = document->rootVisualElement()->Q("Box")) box->RemoveFromClassList("from");
    }
};

}  // namespace

TEST_F(TransitionTest, AnEntranceClassDroppedAtTheEndOfTheShowingFrameAnimatesOnTheFrameLoop) {
    auto asset = Parse("<VisualElement name='Box' class='from'/>",
                       "#Box { translate: 0 0; transition: translate 0.5s linear } #Box.from { translate: -100px 0 }");
    auto* object = Engine::GameObject::Create("Screen", nullptr, false);
    auto* document = object->AddComponent<UIDocument>();
    document->SetAsset(asset);
    document->SetPanel(MakePanel());
    object->AddComponent<EntranceScreen>()->document = document;
    object->SetActive(true);

    Step(1, 0.1);  // shown: laid out with "from" at the render phase, "from" dropped at the end
    VisualElement* box = document->rootVisualElement()->Q("Box");
    EXPECT_FLOAT_EQ(box->resolvedStyle().translate.x.value, -100);
    EXPECT_FALSE(box->ClassListContains("from"));
    Step(1, 0.1);  // the transition starts here
    Step(2, 0.1);
    EXPECT_NEAR(box->resolvedStyle().translate.x.value, -60, 0.01f);
    Step(3, 0.1);
    EXPECT_FLOAT_EQ(box->resolvedStyle().translate.x.value, 0);
}
