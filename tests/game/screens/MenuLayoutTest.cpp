// The main menu, the unlock screen and the introduction laid out on the screens a phone or a tablet gives, with and without a notch's
// safe-area insets, for the character with the longest name, the one with the longest credit line
// and a locked one, with large balances: every button lies inside the safe area with nothing over
// its middle, and no text runs past its own box or out of the card that holds it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Format.h"
#include "engine/render/Font.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextElement.h"
#include "game/core/Common/Helper.h"
#include "game/screens/UIComponents/MenuComponent.h"
#include "tests/game/screens/RunScreenSupport.h"
#include "tests/game/screens/ScreenLayoutSupport.h"

using Types::CharacterName;

namespace {

class MenuLayoutTest : public Testing::RunScreenFixture<UIComponents::MenuComponent> {
protected:
    void TearDown() override {
        Engine::UI::Panel::ResetSafeArea();
        RunScreenFixture::TearDown();
    }
};

const std::vector<std::pair<Types::UIName, std::vector<const char*>>> OTHERS = {
    {Types::UIName::CharacterUnlock, {"Unlock", "UnlockCoins", "Back", "PlusButton"}},
    {Types::UIName::CharacterIntro, {"Next"}},
};

}  // namespace

TEST_F(MenuLayoutTest, ButtonsStayInTheSafeAreaUncoveredAndNoTextRunsOffItsBox) {
    const Testing::ScreenSize sizes[] = {
        {"720 x 1280", 720, 1280, {}},
        {"a tall phone with a notch and a home bar", 1080, 2400, {0, 90, 1080, 2400 - 90 - 130}},
        {"a tablet", 1536, 2048, {}},
        {"a phone held with a notch at the side", 1080, 1920, {96, 0, 1080 - 96 - 48, 1920}},
        {"a small old phone", 480, 800, {}},
    };
    struct Chosen {
        CharacterName character;
        std::vector<const char*> buttons;
    };
    const Chosen chosen[] = {
        {CharacterName::Rollie, {"Prev", "Next", "Go", "Skins", "PlusButton"}},        // owned, with skins
        {CharacterName::Pigi, {"Prev", "Next", "Go", "UnlockButton", "PlusButton"}},   // the longest name, locked
        {CharacterName::Razzy, {"Prev", "Next", "Go", "UnlockButton", "PlusButton"}},  // the longest credit line
    };
    // The widest balances a player reaches: five digits of oil and mind, four of coins and stars.
    Game().SetOil(88888);
    Game().SetMind(88888);
    Game().SetCoins(8888);
    Game().SetStars(8888);
    for (const Testing::ScreenSize& size : sizes) {
        Testing::UseScreenSize(size);
        for (const Chosen& c : chosen) {
            SCOPED_TRACE(std::string(size.what) + ", " + std::string(Engine::ToString(c.character)));
            Game().Character = c.character;
            Show();
            const Engine::UI::Rect safe = SafeBox();
            for (const char* button : c.buttons) EXPECT_EQ(Misplaced(button, safe), "") << button;
            EXPECT_EQ(Overflowing(), std::vector<std::string>{});
            // The same character's unlock screen and introduction.
            for (const auto& [ui, buttons] : OTHERS) {
                // Only a locked character is offered for sale.
                if (ui == Types::UIName::CharacterUnlock && Common::Helper::IsCharacterUnlocked(Game())) continue;
                SCOPED_TRACE(Engine::ToString(ui));
                shown = UI::UIController::Current()->Find(ui);
                Render();
                for (const char* button : buttons) EXPECT_EQ(Misplaced(button, SafeBox()), "") << button;
                EXPECT_EQ(Overflowing(), std::vector<std::string>{});
            }
            shown = screen;
        }
    }
}
