// The companion picker and the graphics setting on the scene's own copies: the picker's strip of
// companions dimmed until owned and scrolled to the focus, its header, browsing that stops at
// both ends, the lock screen or the name of the focused one, the pick saved and logged by the
// value's name, and a locked companion never picked even with its button shown; the setting's
// choice named, flipped and saved at each arrow, confirmed and logged by Go, and the drawing it
// makes the renderer do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "game/core/Types/Rabuba.h"
#include "game/screens/UIComponents/GraphicsSetting.h"
#include "game/screens/UIComponents/PassStrip.h"
#include "game/screens/UIComponents/RabubasComponent.h"
#include "game/screens/UIComponents/SettingsSceneComponent.h"
#include "tests/game/screens/RunScreenSupport.h"

using Core::EventEmitter;
using Companion = Types::Rabuba;

namespace {

// The recorder lives as long as the test, so Renders() counts from SetUp on. At() picks the focus
// and shows the screen, Tap presses a button, and the rest is read back from the elements, the
// game state and the request and analytics logs.
class CompanionPickerTest : public Testing::RunScreenFixture<UIComponents::RabubasComponent> {
protected:
    void SetUp() override {
        RunScreenFixture::SetUp();
        // After the engine's reset, which empties the bus.
        _renders = std::make_unique<Testing::BusRecorder>(EventEmitter::OnRabubaMenuRender);
    }
    // The recorder is dropped before the base fixture tears down, the reverse of SetUp, so it
    // never outlives what the base set up.
    void TearDown() override {
        _renders.reset();
        RunScreenFixture::TearDown();
    }
    // The index is written before Show, so the screen comes up already focused on that companion.
    // A test may call this again to move to another one without pressing Prev or Next.
    void At(int index) {
        Game().RabubaMenuIndex = index;
        Show();
    }
    // BpInner is dereferenced without a check, so call this only once the screen has been shown.
    Element* Card(int index) const { return UIComponents::PassStrip::CardAt(*E("BpInner"), index); }
    int Renders() const { return static_cast<int>(_renders->Entries().size()); }

private:
    std::unique_ptr<Testing::BusRecorder> _renders;
};

class GraphicsSettingTest : public Testing::RunScreenFixture<UIComponents::SettingsSceneComponent> {};

}  // namespace

TEST_F(CompanionPickerTest, AStripCardPerCompanionDimmedUntilOwnedWithTheHeaderAndTheFocusedOne) {
    // The header is worked out from this one number: 150 less the 100 that level 1 takes leaves 50
    // of the 200 that level 2 needs, shown as "50/200". That is a quarter, hence a bar of 64 out
    // of a full 256.
    Game().SetExp(150);  // level 2
    Game().SetOil(12);
    Game().SetMind(34);
    Game().SetCoins(56);
    Game().SetUnlockedRabubas({{"Green", true}});
    At(3);
    // An assert, not an expect: the loop below reads cards 0 to 5 and would use a missing one if
    // the strip were shorter.
    ASSERT_EQ(E("BpInner")->childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        Element* card = Card(i);
        EXPECT_TRUE(card->ClassListContains("bpItem"));
        EXPECT_EQ(card->style().backgroundImage.value(), screen->BpItem);
        // None and Green owned.
        EXPECT_FLOAT_EQ(card->style().opacity.value(), i == 0 || i == 3 ? 1.0f : 0.5f);
        EXPECT_EQ(card->ClassListContains("focused"), i == 3);
        Element* icon = card->ElementAt(0);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->ClassListContains("bpIcon"));
        EXPECT_EQ(icon->style().backgroundImage.value(), screen->RabubaSprite);
        EXPECT_EQ(icon->childCount(), 0) << "the cards carry no label";
    }
    // Only the part before the first comma is compared, the strip's sideways shift. Each card
    // moves it by 144 from a start of 288, so index 3 gives 288 - 3 * 144 = -144.
    EXPECT_EQ(Offsets("BpInner").substr(0, Offsets("BpInner").find(',')), "-144");
    EXPECT_EQ(Text("Level"), "2");
    EXPECT_EQ(Text("Exp"), "50/200");
    EXPECT_FLOAT_EQ(E("Bar")->style().width.value().value, 64.0f);
    EXPECT_EQ(Text("OilLabel"), "12");
    EXPECT_EQ(Text("MindLabel"), "34");
    EXPECT_EQ(Text("CoinsLabel"), "56");
    // The two panels exclude each other but are read by different helpers: the lock screen by
    // whether it is displayed, the item screen by whether it is visible. Swapping the helpers
    // would test the wrong style.
    EXPECT_FALSE(Displayed("LockScreen"));
    EXPECT_TRUE(Visible("ItemScreen"));
    EXPECT_EQ(Text("RabubaName"), "Green");
}

TEST_F(CompanionPickerTest, BrowsingStopsAtBothEndsShowingTheLockOrTheNameAndAnnouncesEachPress) {
    Game().SetUnlockedRabubas({{"Purple", true}});
    struct Case {
        const char* press;
        int index;
        bool locked;
        const char* name;
    };
    // One continuous walk from index 0, so the rows depend on their order. The first Prev and the
    // second Next at 5 press against the ends and must leave the index alone. The empty names of
    // locked rows are never compared.
    const Case cases[] = {
        {"Prev", 0, false, "NONE"}, {"Next", 1, true, ""},        {"Next", 2, true, ""},        {"Next", 3, true, ""},
        {"Next", 4, true, ""},      {"Next", 5, false, "Purple"}, {"Next", 5, false, "Purple"}, {"Prev", 4, true, ""},
    };
    At(0);
    int renders = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press) + " to " + std::to_string(c.index));
        Tap(c.press);
        EXPECT_EQ(Game().RabubaMenuIndex, c.index);
        // The count rises by one for the two presses at the ends as well, where the index does not
        // move. It also starts from 0 after At(0), so showing the screen by itself must not
        // announce anything.
        EXPECT_EQ(Renders(), ++renders) << "every press shows the figure again";
        EXPECT_TRUE(Card(c.index)->ClassListContains("focused"));
        // The focus moves the strip from 288 at index 0, through 0 at index 2, to -432 at index 5.
        EXPECT_EQ(Offsets("BpInner").substr(0, Offsets("BpInner").find(',')),
                  Engine::Format("{0}", 288 - 144 * c.index));
        EXPECT_EQ(Displayed("LockScreen"), c.locked);
        EXPECT_EQ(Visible("ItemScreen"), !c.locked);
        if (!c.locked) {
            EXPECT_EQ(Text("RabubaName"), c.name);
        }
    }
    EXPECT_EQ(Requests(), std::vector<std::string>{}) << "browsing stays on the picker";
}

TEST_F(CompanionPickerTest, APickSavesTheCompanionLogsItsValueNameAndReturnsToThePass) {
    Game().SetUnlockedRabubas({{"Blue", true}});
    struct Case {
        int index;
        Companion picked;
        const char* logged;
    };
    // Blue has to be unlocked above, while None can be picked without an entry among the unlocked.
    // None is logged as "None" although the screen labels it "NONE", so the log must not take its
    // text from the label.
    const Case cases[] = {{2, Companion::Blue, "pick_rabuba(name=Blue)"},
                          {0, Companion::None, "pick_rabuba(name=None)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Starting each round from Pink, which neither row picks, makes the saved value change in
        // both, so a press that saved nothing would fail.
        Game().SetPickedRabuba(static_cast<int>(Companion::Pink));
        At(c.index);
        Tap("PickButton");
        EXPECT_EQ(Game().PickedRabuba(), static_cast<int>(c.picked));
        EXPECT_EQ(Analytics().back(), c.logged);
        EXPECT_EQ(Requests().back(), "BattlepassInit");
        Step(40);
    }
}

TEST_F(CompanionPickerTest, ALockedCompanionIsNotPickedEvenWithItsButtonShown) {
    Game().SetPickedRabuba(static_cast<int>(Companion::None));
    At(1);  // Orange, not owned
    ASSERT_TRUE(Displayed("LockScreen"));
    // A document that left the button showing: the press is refused all the same.
    E("ItemScreen")->style().visibility = Engine::UI::Visibility::Visible;
    // The log is compared by its length before and after the press, so anything logged while the
    // screen was shown does not matter.
    const size_t logged = Analytics().size();
    Tap("PickButton");
    EXPECT_EQ(Game().PickedRabuba(), static_cast<int>(Companion::None));
    EXPECT_EQ(Analytics().size(), logged);
    EXPECT_EQ(Requests(), std::vector<std::string>{});
    // The refusal is still answered: the lock screen shakes, though nothing is saved, logged or
    // requested.
    EXPECT_TRUE(HasClass("LockScreen", "shake"));
}

TEST_F(CompanionPickerTest, PlusAndSettingsLeadToTheStoreAndTheGraphicsSetting) {
    for (const char* button : {"Plus", "Settings"}) {
        SCOPED_TRACE(button);
        At(0);
        Tap(button);
        Step(40);
    }
    // The whole list is compared, so each button must ask for exactly one screen and showing the
    // picker again must ask for none.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Store", "SettingsScene"}));
}

TEST_F(GraphicsSettingTest, EitherArrowFlipsAndSavesTheChoiceAndGoConfirmsAndLogsIt) {
    Show();
    EXPECT_EQ(Text("Variant"), "PRETTIER");
    struct Case {
        const char* press;
        bool pretty;
        const char* named;
    };
    // With two choices, Next and Prev do the same thing: flip the current one. The rows run on
    // from the initial PRETTIER, and the last leaves FASTER, which the "fast" logged after Go
    // relies on.
    const Case cases[] = {{"Next", false, "FASTER"}, {"Next", true, "PRETTIER"}, {"Prev", false, "FASTER"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        Tap(c.press);
        EXPECT_EQ(Game().IsPrettyGraphics(), c.pretty);
        EXPECT_EQ(Requests().back(), "SettingsReset") << "the preview is built anew";
        // The test shows the screen again itself before reading the label, since the arrow's
        // request is only recorded here.
        Show();
        EXPECT_EQ(Text("Variant"), c.named);
    }
    Core::GameState* game = Core::GameState::Current();
    // Three saved flips have not marked the settings as set; only Go does that.
    EXPECT_FALSE(game->IsSettingsSet());
    Tap("Go");
    EXPECT_TRUE(game->IsSettingsSet());
    EXPECT_EQ(Analytics().back(), "settings(value=fast)");
    EXPECT_EQ(Requests().back(), "SettingsExit");
}

TEST_F(GraphicsSettingTest, TheChoiceSetsWhatTheRendererDrawsFromTheNextFrameOn) {
    // The scene is built but the setting is never shown: the saved choice alone has to reach the
    // renderer.
    Build();
    struct Case {
        bool pretty;
        float scale;
        bool extras;
    };
    // Fast comes first so that the second row proves the full scale, projectors and particles are
    // brought back, not merely left at their defaults.
    for (const Case& c :
         {Case{false, UIComponents::GraphicsSetting::FAST_RENDER_SCALE, false}, Case{true, 1.0f, true}}) {
        SCOPED_TRACE(c.pretty ? "pretty" : "fast");
        Game().SetIsPrettyGraphics(c.pretty);
        // The choice is applied during a frame, so the quality is read only after one has run.
        Step();
        const Engine::GraphicsQuality& quality = Engine::Graphics::quality();
        EXPECT_FLOAT_EQ(quality.renderScale, c.scale);
        EXPECT_EQ(quality.projectors, c.extras);
        EXPECT_EQ(quality.particles, c.extras);
    }
}
