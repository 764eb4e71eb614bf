// Pointer events: what is hit, the order callbacks run in, buttons and their press rules, several
// fingers at once, input from the input layer, and handlers that hide or rebuild their own screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UIDocument.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace Engine::UI;
using Engine::Vector2;
using ::testing::ElementsAre;

namespace {

// Feeds touches, mouse events and keys to small documents and checks which elements hear them and
// what the handlers leave behind. A typical test makes a panel, shows markup with a style sheet,
// registers callbacks that write to captured locals, and compares those locals with literal
// results. Input takes one of two routes: straight into the panel, through calls such as
// PointerDown and Tap, or queued on Input and handled at the next Step(). The last test has a
// component tear down and rebuild its own document from inside a click handler.
class EventsTest : public Testing::UIFixture {};

constexpr const char* BOXES =
    ".back { position: absolute; left: 0; top: 0; width: 800px; height: 600px }"
    ".box { position: absolute; left: 100px; top: 100px; width: 100px; height: 100px }"
    ".big { width: 200px; height: 200px }"
    ".over { left: 150px }";

std::string NameAt(Panel& panel, Vector2 point) {
    VisualElement* hit = panel.Pick(point);
    return hit ? hit->name() : "";
}

// Panel point to the input layer's screen point (bottom-left origin) on a 600 unit high panel.
Vector2 Screen(Vector2 panelPoint) { return {panelPoint.x, 600 - panelPoint.y}; }

}  // namespace

// Each case lays a full-size Back element beneath its own markup, so a pointer that passes through
// the tested elements still hits something with a name. A case that expects a miss therefore
// expects Back, not an empty string.
TEST_F(EventsTest, PickingSkipsWhatIsNotShownOrDoesNotTakeThePointer) {
    struct Case {
        const char* name;
        const char* css;
        const char* body;
        Vector2 point;
        const char* expected;
    };
    // In most nested cases P covers 100 to 300 and C 200 to 300, so {150, 150} is on P alone and
    // {250, 250} is on both. In the clipped case P ends at 200 while C reaches from 200 to 400, so
    // {250, 250} lies on C's layout but outside what P lets through. The translated box moves from
    // 100..200 to 400..500 in x.
    const Case cases[] = {
        {"the later sibling is on top",
         "",
         "<VisualElement name='A' class='box'/><VisualElement name='B' class='box over'/>",
         {160, 150},
         "B"},
        {"the parent where its child is not",
         "",
         "<VisualElement name='P' class='box big'><VisualElement name='C' class='box'/></VisualElement>",
         {150, 150},
         "P"},
        {"the child over its parent",
         "",
         "<VisualElement name='P' class='box big'><VisualElement name='C' class='box'/></VisualElement>",
         {250, 250},
         "C"},
        {"display none hides the whole subtree",
         ".hide { display: none }",
         "<VisualElement name='P' class='box big hide'><VisualElement name='C' class='box'/></VisualElement>",
         {250, 250},
         "Back"},
        {"visibility hidden hides the subtree that inherits it",
         ".hide { visibility: hidden }",
         "<VisualElement name='P' class='box big hide'><VisualElement name='C' class='box'/></VisualElement>",
         {250, 250},
         "Back"},
        {"a child that shows itself again is hit",
         ".hide { visibility: hidden } .show { visibility: visible }",
         "<VisualElement name='P' class='box big hide'><VisualElement name='C' class='box show'/></VisualElement>",
         {250, 250},
         "C"},
        {"picking ignore lets the pointer through",
         "",
         "<VisualElement name='P' class='box big' picking-mode='ignore'><VisualElement name='C' "
         "class='box'/></VisualElement>",
         {110, 110},
         "Back"},
        {"picking ignore still lets its children be hit",
         "",
         "<VisualElement name='P' class='box big' picking-mode='ignore'><VisualElement name='C' "
         "class='box'/></VisualElement>",
         {250, 250},
         "C"},
        {"a translated element is hit where it is drawn",
         ".moved { translate: 300px 0 }",
         "<VisualElement name='T' class='box moved'/>",
         {450, 150},
         "T"},
        {"and not where its layout is",
         ".moved { translate: 300px 0 }",
         "<VisualElement name='T' class='box moved'/>",
         {150, 150},
         "Back"},
        {"overflow hidden clips what sticks out",
         ".clip { overflow: hidden }",
         "<VisualElement name='P' class='box clip'><VisualElement name='C' class='box big'/></VisualElement>",
         {250, 250},
         "Back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = MakePanel();
        // Back comes first in the markup because later siblings are on top. The case's CSS follows
        // BOXES, so its rules win at equal weight.
        Show(*panel, std::string("<VisualElement name='Back' class='back'/>") + c.body, std::string(BOXES) + c.css);
        EXPECT_EQ(NameAt(*panel, c.point), c.expected);
    }
}

TEST_F(EventsTest, DocumentsOfHigherSortingOrderAreHitFirst) {
    auto panel = MakePanel();
    // The document with the higher order is shown first, so a panel that went by order of showing
    // would report Bottom.
    Show(*panel, "<VisualElement name='Top' class='back'/>", BOXES, 5);
    Show(*panel, "<VisualElement name='Bottom' class='back'/>", BOXES, 1);
    EXPECT_EQ(NameAt(*panel, {10, 10}), "Top");
}

TEST_F(EventsTest, EventsTrickleDownThenBubbleUpUntilStopped) {
    auto panel = MakePanel();
    VisualElement* root = Show(*panel,
                               "<VisualElement name='Outer' class='back'><VisualElement name='Mid' class='box big'>"
                               "<VisualElement name='Leaf' class='box'/></VisualElement></VisualElement>",
                               BOXES);
    std::vector<std::string> order;
    // The bubbling callbacks hold a reference to this flag, so setting it later changes what the
    // callbacks already registered do.
    bool stopInMid = false;
    for (const char* name : {"Outer", "Mid", "Leaf"}) {
        VisualElement* e = root->Q(name);
        e->RegisterCallback<PointerDownEvent>(
            [&order, name](PointerDownEvent&) { order.push_back(std::string(name) + " down"); }, TrickleDown::Yes);
        e->RegisterCallback<PointerDownEvent>([&order, &stopInMid, name](PointerDownEvent& ev) {
            order.push_back(std::string(name) + " up");
            if (stopInMid && std::string(name) == "Mid") ev.StopPropagation();
        });
    }
    // {250, 250} lies in all three boxes: Outer fills the panel, Mid covers 100 to 300 and Leaf
    // 200 to 300. Leaf is on top, so the path runs from Outer to Leaf and back.
    panel->PointerDown(PointerType::Touch, 1, {250, 250});
    EXPECT_THAT(order, ElementsAre("Outer down", "Mid down", "Leaf down", "Leaf up", "Mid up", "Outer up"));

    order.clear();
    stopInMid = true;
    // Finger 1 is still down from the first pass, so it is lifted before it presses again. The
    // release logs nothing, because the callbacks listen for PointerDownEvent.
    panel->PointerUp(PointerType::Touch, 1, {250, 250});
    panel->PointerDown(PointerType::Touch, 1, {250, 250});
    EXPECT_THAT(order, ElementsAre("Outer down", "Mid down", "Leaf down", "Leaf up", "Mid up"));
}

TEST_F(EventsTest, AButtonClicksWhenThePressEndsOnIt) {
    struct Step {
        enum Kind { Down, Move, Up } kind;
        Vector2 point;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int clicks;
    };
    const Vector2 on{150, 150}, off{400, 400};
    // Both ends of the press matter. Sliding off does not cancel it for good: down, off, on, up
    // gives 1 click. A press that began outside gives 0 even though it ends on the button.
    const Case cases[] = {
        {"press and release on it", {{Step::Down, on}, {Step::Up, on}}, 1},
        {"released elsewhere", {{Step::Down, on}, {Step::Move, off}, {Step::Up, off}}, 0},
        {"slides off and back before the release",
         {{Step::Down, on}, {Step::Move, off}, {Step::Move, on}, {Step::Up, on}},
         1},
        {"pressed elsewhere, released on it", {{Step::Down, off}, {Step::Move, on}, {Step::Up, on}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = MakePanel();
        VisualElement* root = Show(*panel, "<Button name='B' class='box' text='Go'/>", BOXES);
        auto* button = root->Q<Button>("B");
        int clicks = 0;
        button->clicked += [&clicks] { ++clicks; };
        for (const Step& s : c.steps) {
            if (s.kind == Step::Down) panel->PointerDown(PointerType::Touch, 3, s.point);
            if (s.kind == Step::Move) panel->PointerMove(PointerType::Touch, 3, s.point);
            if (s.kind == Step::Up) panel->PointerUp(PointerType::Touch, 3, s.point);
        }
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(button->pseudoStates() & PSEUDO_ACTIVE, 0);
    }
}

// With click handling removed, a press no longer holds on to the pointer: once the finger moves
// off, the button gets a leave event and the later release goes elsewhere. Braking must therefore
// end on leave as well as on up.
TEST_F(EventsTest, WithoutItsClickHandlingAButtonActsOnThePressAndHearsTheFingerLeave) {
    auto panel = MakePanel();
    VisualElement* root = Show(*panel, "<Button name='Stop' class='box'/>", BOXES);
    auto* stop = root->Q<Button>("Stop");
    stop->RemoveClickHandling();
    int clicks = 0;
    bool braking = false;
    std::vector<std::string> seen;
    stop->clicked += [&clicks] { ++clicks; };
    stop->RegisterCallback<PointerDownEvent>([&](PointerDownEvent&) {
        braking = true;
        seen.push_back("down");
    });
    stop->RegisterCallback<PointerUpEvent>([&](PointerUpEvent&) {
        braking = false;
        seen.push_back("up");
    });
    stop->RegisterCallback<PointerLeaveEvent>([&](PointerLeaveEvent&) {
        braking = false;
        seen.push_back("leave");
    });

    panel->PointerDown(PointerType::Touch, 1, {150, 150});
    EXPECT_TRUE(braking);
    panel->PointerMove(PointerType::Touch, 1, {400, 400});  // the finger slides off: braking stops at once
    EXPECT_FALSE(braking);
    panel->PointerUp(PointerType::Touch, 1, {400, 400});
    EXPECT_THAT(seen, ElementsAre("down", "leave"));
    EXPECT_EQ(clicks, 0);
}

// Touch 7 drags the stick while touch 9 taps Jump, and events of both wait in the queue for the
// same step. Each finger has to be followed by its own id, or the tap would disturb the drag.
TEST_F(EventsTest, AButtonPressedWhileAnotherFingerDrivesAStickClicksOnce) {
    auto panel = MakePanel();
    VisualElement* root =
        Show(*panel,
             "<VisualElement name='Stick' style='position: absolute; left: 0; top: 0; width: 400px; height: 600px'/>"
             "<Button name='Jump' style='position: absolute; left: 600px; top: 400px; width: 100px; height: 100px'/>");
    VisualElement* stick = root->Q("Stick");
    std::vector<Vector2> stickMoves;
    int stickDowns = 0, stickUps = 0, jumps = 0;
    stick->RegisterCallback<PointerDownEvent>([&](PointerDownEvent&) { ++stickDowns; });
    stick->RegisterCallback<PointerMoveEvent>([&](PointerMoveEvent& e) { stickMoves.push_back(e.position); });
    stick->RegisterCallback<PointerUpEvent>([&](PointerUpEvent&) { ++stickUps; });
    root->Q<Button>("Jump")->clicked += [&jumps] { ++jumps; };

    using Engine::Input;
    using Engine::TouchPhase;
    Input::QueueTouch(7, Screen({100, 300}), TouchPhase::Down);
    Step();
    Input::QueueTouch(7, Screen({120, 280}), TouchPhase::Move);
    Input::QueueTouch(9, Screen({650, 450}), TouchPhase::Down);
    Step();
    Input::QueueTouch(7, Screen({140, 260}), TouchPhase::Move);
    Input::QueueTouch(9, Screen({650, 450}), TouchPhase::Up);
    Step();
    // Finger 7 is lifted where it last moved to, so the release adds no third entry to stickMoves.
    Input::QueueTouch(7, Screen({140, 260}), TouchPhase::Up);
    Step();

    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(stickDowns, 1);
    EXPECT_EQ(stickUps, 1);
    EXPECT_THAT(stickMoves, ElementsAre(Vector2{120, 280}, Vector2{140, 260}));
}

TEST_F(EventsTest, TheMouseClicksAndHoversThroughTheInputLayer) {
    auto panel = MakePanel();
    VisualElement* root =
        Show(*panel, "<Button name='B' class='box'/>", std::string(BOXES) + ".box:hover { background-color: #ff0000 }");
    auto* button = root->Q<Button>("B");
    int clicks = 0;
    button->clicked += [&clicks] { ++clicks; };

    Engine::Input::QueuePointer(Screen({150, 150}), false);
    Step();
    EXPECT_EQ(button->resolvedStyle().backgroundColor, Color(1, 0, 0, 1));
    // Press and release are queued before a single Step(), so the click is counted only if both
    // changes are handled in turn; reading just the final state would lose it.
    Engine::Input::QueuePointer(Screen({150, 150}), true);
    Engine::Input::QueuePointer(Screen({150, 150}), false);
    Step();
    EXPECT_EQ(clicks, 1);
    Engine::Input::QueuePointer(Screen({500, 500}), false);
    Step();
    EXPECT_EQ(button->resolvedStyle().backgroundColor, Color::Clear());
}

TEST_F(EventsTest, TapHitsWhatIsOnTopAndNothingThatIsHidden) {
    auto panel = MakePanel();
    VisualElement* root =
        Show(*panel,
             "<Button name='Under' class='box'/><Button name='Hidden' class='box' style='display: none'/>"
             "<Button name='Free' class='box' style='left: 400px'/>",
             BOXES);
    int under = 0, free = 0;
    root->Q<Button>("Under")->clicked += [&under] { ++under; };
    root->Q<Button>("Free")->clicked += [&free] { ++free; };
    EXPECT_EQ(panel->Tap(root->Q("Free")), root->Q("Free"));
    EXPECT_EQ(free, 1);
    // Hidden shares its place with Under. Tapping it returns null and does not fall through to
    // Under, whose counter stays at 0.
    EXPECT_EQ(panel->Tap(root->Q("Hidden")), nullptr);
    EXPECT_EQ(under, 0);

    // Scenarios look elements up as a player sees them: the hidden one of a shared name is passed over.
    VisualElement* twin = root->Q("Hidden");
    // The renamed element comes before the real Free in the document, so it is index 0 of the
    // query below and the visible one is index 1.
    twin->SetName("Free");
    panel->Layout();
    EXPECT_EQ(FindVisible(root, "Free"), root->Query("Free")[1]);
    EXPECT_EQ(FindVisible(root, "Hidden"), nullptr);
    EXPECT_EQ(VisibleNames(root), (std::vector<std::string>{"Under", "Free"}));

    // An overlay shown over a button takes the tap.
    Show(*panel, "<VisualElement name='Overlay' class='back'/>", BOXES, 10);
    EXPECT_EQ(panel->Tap(root->Q("Under"))->name(), "Overlay");
    EXPECT_EQ(under, 0);
}

// Starting from A, shift with C gives AC, then 7 and 8 give AC78, the 9 is refused at four
// characters, and Backspace leaves AC7. Ignored and refused keys raise no change, so the list
// holds four entries.
TEST_F(EventsTest, ATextFieldTakesKeysWhileFocused) {
    auto panel = MakePanel();
    VisualElement* root = Show(*panel,
                               "<TextField name='Key' class='box' max-length='4'/><Button name='Elsewhere' class='box "
                               "big' style='top: 300px'/>",
                               BOXES);
    auto* field = root->Q<TextField>("Key");
    std::vector<std::string> changes;
    field->RegisterValueChangedCallback(
        [&](ChangeEvent<std::string>& e) { changes.push_back(e.previousValue + ">" + e.newValue); });
    field->SetValueWithoutNotify("A");
    EXPECT_TRUE(changes.empty());

    using Engine::Input;
    using Engine::KeyCode;
    Input::QueueKey(KeyCode::B, true);  // not focused yet: ignored
    Step();
    panel->Tap(field);
    EXPECT_TRUE(field->isFocused());
    Input::QueueKey(KeyCode::B, false);
    // Shift is queued before C and must already count as held when C is handled, even though both
    // fall in one step.
    Input::QueueKey(KeyCode::LeftShift, true);
    Input::QueueKey(KeyCode::C, true);
    Step();
    Input::QueueKey(KeyCode::C, false);
    Input::QueueKey(KeyCode::LeftShift, false);
    Input::QueueKey(KeyCode::Alpha7, true);
    Step();
    Input::QueueKey(KeyCode::Alpha7, false);
    Input::QueueKey(KeyCode::Alpha8, true);
    Input::QueueKey(KeyCode::Alpha9, true);  // beyond the four characters allowed
    Step();
    Input::QueueKey(KeyCode::Alpha8, false);
    Input::QueueKey(KeyCode::Alpha9, false);
    Input::QueueKey(KeyCode::Backspace, true);
    Step();
    EXPECT_EQ(field->value(), "AC7");
    EXPECT_THAT(changes, ElementsAre("A>AC", "AC>AC7", "AC7>AC78", "AC78>AC7"));

    panel->Tap(root->Q("Elsewhere"));  // a press anywhere else takes the focus away
    EXPECT_FALSE(field->isFocused());
}

TEST_F(EventsTest, ATextFieldCountsAndDeletesWholeCharacters) {
    TextField field;
    field.maxLength = 3;
    // The limit counts characters, not bytes: the three that fit take 2 + 3 + 4 = 9 bytes, and z
    // is dropped.
    field.InsertText("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");  // é € 😀 z: the fourth is one too many
    EXPECT_EQ(field.value(), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    field.DeleteBackward();
    EXPECT_EQ(field.value(), "\xC3\xA9\xE2\x82\xAC");
    // A character cut short (pasted from a broken source) goes in one backspace, not byte by byte.
    field.maxLength = -1;
    // E2 announces three bytes but just one more follows. Both leftovers go, and the whole
    // character before them stays.
    field.SetValueWithoutNotify("a\xE2\x82");
    field.DeleteBackward();
    EXPECT_EQ(field.value(), "a");
    // Here a continuation byte has no lead byte at all. Going back must stop at the letter and
    // remove just the stray byte.
    field.SetValueWithoutNotify("a\x80");
    field.DeleteBackward();
    EXPECT_EQ(field.value(), "a");
}

namespace {

// A screen whose buttons hide it, or hide and show it again, from their own click handlers, and
// carry on using their elements afterwards.
class SelfHidingScreen : public Engine::Component {
public:
    Engine::UI::UIDocument* document = nullptr;
    std::vector<std::string> log;

protected:
    // Runs at each activation, and needs document to be set and its tree built by then. The
    // callbacks belong to that one tree, so a rebuild registers them on new elements instead of
    // doubling them.
    void OnEnable() override {
        VisualElement* root = document->rootVisualElement();
        auto* label = root->Q<Label>("Status");
        VisualElement* panelElement = root->Q("Panel");
        root->Q<Button>("Close")->clicked += [this, label, panelElement] {
            panelElement->AddToClassList("closing");
            // Switching the object off here drops the document's tree in the middle of dispatching
            // the click.
            gameObject().SetActive(false);
            label->SetText("closed");  // the dropped tree is still alive while the handler runs
            log.push_back("closed " + label->text());
        };
        root->Q<Button>("Rebuild")->clicked += [this, label] {
            gameObject().SetActive(false);
            // Activating again runs OnEnable inside this handler: it looks up the new tree's
            // elements while label still points into the old one.
            gameObject().SetActive(true);
            label->SetText("old tree");
            log.push_back("rebuilt");
        };
        // Panel is the parent of both buttons, so a click that went on bubbling after a handler
        // would be logged here.
        root->Q("Panel")->RegisterCallback<ClickEvent>([this](ClickEvent&) { log.push_back("bubbled"); });
    }
};

}  // namespace

TEST_F(EventsTest, AHandlerMayHideOrRebuildItsOwnScreen) {
    auto asset = Parse(
        "<VisualElement name='Panel' class='back'><Label name='Status' text='open'/>"
        "<Button name='Close' class='box'/><Button name='Rebuild' class='box' style='left: 300px'/></VisualElement>",
        BOXES);
    auto panel = MakePanel();
    // The object starts inactive so that its components can be wired up first; activating it
    // earlier would run OnEnable with a null document.
    auto* object = Engine::GameObject::Create("Screen", nullptr, false);
    auto* document = object->AddComponent<UIDocument>();
    document->SetAsset(asset);
    document->SetPanel(panel);
    auto* screen = object->AddComponent<SelfHidingScreen>();
    screen->document = document;
    object->SetActive(true);
    Step();

    VisualElement* first = document->rootVisualElement();
    panel->Tap(first->Q("Rebuild"));
    VisualElement* second = document->rootVisualElement();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Q<Label>("Status")->text(), "open");  // a fresh tree, untouched by the old handler
    EXPECT_THAT(screen->log, ElementsAre("rebuilt"));       // the old tree's panel heard no bubbled click
    Step();

    screen->log.clear();
    panel->Tap(second->Q("Close"));
    EXPECT_EQ(document->rootVisualElement(), nullptr);
    EXPECT_THAT(screen->log, ElementsAre("closed closed"));
    Step();

    // Shown again: built afresh from the document, so nothing of the earlier showings remains.
    object->SetActive(true);
    VisualElement* third = document->rootVisualElement();
    EXPECT_EQ(third->Q<Label>("Status")->text(), "open");
    EXPECT_FALSE(third->Q("Panel")->ClassListContains("closing"));
    Step();
    // Three trees were built in this test and one root may remain attached; a leftover would raise
    // the count.
    EXPECT_EQ(panel->visualTree()->childCount(), 1);
}
