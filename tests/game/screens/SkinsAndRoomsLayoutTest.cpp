// The skins menu, the wardrobe and the rooms pass laid out on the screens a phone or a tablet
// gives, with and without a notch's safe-area insets, with large balances: on the skins menu a
// locked slot with a challenge and a credit line, an owned customisable slot and the saved-picture
// notice with a long path; on the rooms pass a locked and an open room. Every button lies inside
// the safe area with nothing over its middle, and no text runs past its own box or out of its card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Panel.h"
#include "game/core/Core/EventEmitter.h"
#include "game/screens/UIComponents/SkinsMenuComponent.h"
#include "tests/game/screens/RunScreenSupport.h"
#include "tests/game/screens/ScreenLayoutSupport.h"

using Types::CharacterName;

namespace {

class SkinsAndRoomsLayoutTest : public Testing::RunScreenFixture<UIComponents::SkinsMenuComponent> {
protected:
    void TearDown() override {
        Engine::UI::Panel::ResetSafeArea();
        RunScreenFixture::TearDown();
    }
    void ExpectLaidOut(const std::vector<const char*>& buttons) {
        Panel().Layout();
        const Engine::UI::Rect safe = SafeBox();
        for (const char* button : buttons) EXPECT_EQ(Misplaced(button, safe), "") << button;
        EXPECT_EQ(Overflowing({"bpLabel"}), std::vector<std::string>{});
    }
    void RenderOther(Types::UIName ui) {
        shown = UI::UIController::Current()->Find(ui);
        Render();
    }
};

}  // namespace

TEST_F(SkinsAndRoomsLayoutTest, ButtonsStayInTheSafeAreaUncoveredAndNoTextRunsOffItsBox) {
    Game().SetOil(88888);
    Game().SetMind(88888);
    Game().SetCoins(8888);
    Game().SetStars(8888);
    Game().SetCharactersUnlocked({{"Suk", true}, {"Ballie", true}});
    for (const Testing::ScreenSize& size : Testing::SCREEN_SIZES) {
        SCOPED_TRACE(size.what);
        Testing::UseScreenSize(size);
        Game().Character = CharacterName::Ballie;  // a challenge and a star price
        Game().CurrentSkin = 2;
        Show();
        ExpectLaidOut({"Back", "Prev", "Next", "UnlockButton", "Go", "PlusButton"});
        Game().Character = CharacterName::Suk;  // the credit line
        Show();
        ExpectLaidOut({"Back", "UnlockButton", "Go"});
        Game().CurrentSkin = 1;  // the plain look's own picture
        Show();
        ExpectLaidOut({"Download", "Upload", "Go"});
        Core::EventEmitter::EmitTextureSaved("/home/alexandra-kowalczyk/Pictures/Halvane/SukTex.png");
        ExpectLaidOut({"Ok"});

        RenderOther(Types::UIName::Wardrobe);
        ExpectLaidOut({"Exit"});

        for (int exp : {0, 8000}) {
            Game().SetExp(exp);
            Game().PrevExp = exp;
            Game().SetBpRoomIndex(3);
            RenderOther(Types::UIName::BpRooms);
            ExpectLaidOut(exp ? std::vector<const char*>{"Prev", "Next", "Plus", "Settings", "RoomPickButton"}
                              : std::vector<const char*>{"Prev", "Next", "Plus", "Settings"});
        }
        shown = screen;
    }
}
