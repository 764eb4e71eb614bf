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

using Types::CharacterName;

namespace {

class MenuLayoutTest : public Testing::RunScreenFixture<UIComponents::MenuComponent> {
protected:
    void TearDown() override {
        Engine::UI::Panel::ResetSafeArea();
        RunScreenFixture::TearDown();
    }

    // Each shown label whose text is wider than its box, or whose box leaves its parent's.
    std::vector<std::string> Overflowing() {
        std::vector<std::string> found;
        for (Element* e : shown->Root()->Query()) {
            auto* label = dynamic_cast<Engine::UI::TextElement*>(e);
            if (!label || label->text().empty() || !label->IsVisibleInHierarchy()) continue;
            const std::string what = (e->name().empty() ? "'" + label->text() + "'" : e->name());
            const auto& style = label->resolvedStyle();
            const Engine::FontFace face =
                style.fontWeight == Engine::UI::FontWeight::Bold ? Engine::FontFace::Bold : Engine::FontFace::Regular;
            const Engine::UI::Rect box = label->contentRect();
            // A wrapping label must hold all its lines, a single-line one its whole width.
            const bool wraps = style.whiteSpace == Engine::UI::WhiteSpace::Normal;
            const auto text = Engine::Font::Default(face)->Layout(label->text(), style.fontSize,
                                                                  wraps ? box.width : std::nanf(""), wraps);
            if (text.width > box.width + 1.0f || text.height > box.height + 1.0f) {
                found.push_back(what + " needs " + Engine::Format("{0} x {1}", text.width, text.height) + " of " +
                                Engine::Format("{0} x {1}", box.width, box.height));
            }
            if (e->parent() && !Inside(e->worldBound(), e->parent()->worldBound())) {
                found.push_back(what + " leaves its card: " + Bounds(e->worldBound()));
            }
        }
        return found;
    }

private:
    static bool Inside(const Engine::UI::Rect& box, const Engine::UI::Rect& area) {
        constexpr float SLACK = 0.5f;
        return box.xMin() >= area.xMin() - SLACK && box.yMin() >= area.yMin() - SLACK &&
               box.xMax() <= area.xMax() + SLACK && box.yMax() <= area.yMax() + SLACK;
    }
    static std::string Bounds(const Engine::UI::Rect& box) {
        return Engine::Format("{0}, {1} to {2}, {3}", box.xMin(), box.yMin(), box.xMax(), box.yMax());
    }
};

const std::vector<std::pair<Types::UIName, std::vector<const char*>>> OTHERS = {
    {Types::UIName::CharacterUnlock, {"Unlock", "UnlockCoins", "Back", "PlusButton"}},
    {Types::UIName::CharacterIntro, {"Next"}},
};

}  // namespace

TEST_F(MenuLayoutTest, ButtonsStayInTheSafeAreaUncoveredAndNoTextRunsOffItsBox) {
    struct Size {
        const char* what;
        int width, height;
        Engine::UI::Rect safeArea;  // screen pixels; empty for the whole screen
    };
    const Size sizes[] = {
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
    for (const Size& size : sizes) {
        Engine::Input::SetScreenSize(size.width, size.height);
        if (size.safeArea.width > 0) {
            Engine::UI::Panel::SetSafeArea(size.safeArea);
        } else {
            Engine::UI::Panel::ResetSafeArea();
        }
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
