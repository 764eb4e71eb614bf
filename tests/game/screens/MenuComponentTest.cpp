// The main menu on the scene's own copy: what it shows of the chosen character, owned or locked,
// with skins or without, with a credit line or without; Go, which tests the lock itself; the unlock,
// skins and store buttons; the carousel's paging redrawing the menu; the saved currencies; and a
// character the tables do not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/characters/Vexlos/CharacterPickScene.h"
#include "game/screens/UIComponents/MenuComponent.h"
#include "tests/game/screens/RunScreenSupport.h"

using Core::EventEmitter;
using Types::CharacterName;

namespace {

class MenuComponentTest : public Testing::RunScreenFixture<UIComponents::MenuComponent> {
protected:
    void Choose(CharacterName character) { Game().Character = character; }
    void Own(CharacterName character) {
        auto owned = Game().CharactersUnlocked;
        owned[std::string(Engine::ToString(character))] = true;
        Game().SetCharactersUnlocked(owned);
    }
};

}  // namespace

TEST_F(MenuComponentTest, ShowsTheChosenCharactersLockSkinsCreditsAndRatings) {
    struct Case {
        CharacterName character;
        bool bought;
        bool unlockShown, skinsShown, creditsVisible;
        const char* speed;
        const char* tech;
        const char* hearts;
    };
    const Case cases[] = {
        {CharacterName::Rollie, false, false, true, false, "3", "1", "3"},  // free, four skin slots
        {CharacterName::Suk, false, false, true, false, "1", "3", "3"},     // owned from the start
        {CharacterName::Razzy, false, true, false, true, "2", "5", "2"},    // locked: no skins though it has slots
        {CharacterName::Razzy, true, false, true, true, "2", "5", "2"},
        {CharacterName::Sam, true, false, false, true, "1", "1", "3"},      // owned, but no skin slots
        {CharacterName::Ssanik, false, true, false, false, "5", "5", "3"},  // free of price, held by its goal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::ToString(c.character)) + (c.bought ? " bought" : ""));
        Game().SetCharactersUnlocked({});
        if (c.bought) Own(c.character);
        Choose(c.character);
        Show();
        EXPECT_EQ(Displayed("Unlock"), c.unlockShown);
        EXPECT_EQ(HasClass("Go", "locked"), c.unlockShown);
        EXPECT_EQ(Displayed("Skins"), c.skinsShown);
        EXPECT_EQ(Visible("CreditsLabel"), c.creditsVisible);
        EXPECT_TRUE(Displayed("CreditsLabel")) << "an invisible credit line keeps its place";
        if (c.creditsVisible) {
            EXPECT_EQ(Text("CreditsLabel"), Attributes::CharactersAttributes::CREDITS[c.character]);
        }
        EXPECT_EQ(Text("RunStat"), c.speed);
        EXPECT_EQ(Text("TechStat"), c.tech);
        EXPECT_EQ(Text("HeartsStat"), c.hearts);
        EXPECT_EQ(Text("CharacterName"), Attributes::CharactersAttributes::NAMES_MAP[c.character]);
    }
}

TEST_F(MenuComponentTest, RatingsFollowTheNewBalanceVariant) {
    Game().SetVar(1002);
    Choose(CharacterName::Chordy);
    Show();
    EXPECT_EQ(Text("RunStat"), "2");
    EXPECT_EQ(Text("TechStat"), "3");
}

TEST_F(MenuComponentTest, CurrenciesShowTheSavedBalances) {
    Game().SetOil(1234);
    Game().SetMind(56);
    Game().SetCoins(7);
    Game().SetStars(89);
    Show();
    EXPECT_EQ(Text("OilCount"), "1234");
    EXPECT_EQ(Text("MindCount"), "56");
    EXPECT_EQ(Text("CoinsCount"), "7");
    EXPECT_EQ(Text("StarsCount"), "89");
}

TEST_F(MenuComponentTest, GoWithAnOwnedCharacterLogsThePickAndLeavesForTheLobbyAfterTheClick) {
    Game().SetTutorialPassed(true);
    Choose(CharacterName::Suk);
    Show();
    Testing::BusRecorder bus(EventEmitter::OnSound, EventEmitter::OnStateChange);
    Tap("Go");
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnSound(Click)", "OnStateChange(LobbyInit)"}));
    EXPECT_EQ(Analytics(), std::vector<std::string>{"character_pick(name=Suk)"});
    EXPECT_TRUE(Game().TutorialStages.empty()) << "with the tutorial passed no stage is touched";
}

TEST_F(MenuComponentTest, GoWhileTheTutorialIsOnFinishesItsFirstStageBeforeThePick) {
    Choose(CharacterName::Suk);
    Show();
    Tap("Go");
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"tutorial_stage(name=MenuGoButton)", "character_pick(name=Suk)"}));
    EXPECT_EQ(Game().TutorialStages, (Core::GameState::BoolMap{{"MenuGoButton", true}}));
    EXPECT_EQ(Requests(), std::vector<std::string>{"LobbyInit"});
}

// The lock is tested when Go is pressed, not only drawn: whatever left a locked character chosen
// (a hidden block shown again, a stale pick), it is never taken into the lobby.
TEST_F(MenuComponentTest, GoWithALockedCharacterOnlyShakesTheLock) {
    Choose(CharacterName::Celestia);
    Show();
    UI::UIComponent::Hide(E("Unlock"));  // even when the block is not on show
    Tap("Go");
    EXPECT_EQ(Requests(), std::vector<std::string>{});
    EXPECT_EQ(Analytics(), std::vector<std::string>{});
    EXPECT_TRUE(HasClass("Unlock", "shake"));
    Step(40);
    EXPECT_FALSE(HasClass("Unlock", "shake")) << "one shake, then still";
}

TEST_F(MenuComponentTest, UnlockButtonOpensTheUnlockScreenOnlyForALockedCharacter) {
    Choose(CharacterName::Pigi);
    Show();
    Tap("UnlockButton");
    EXPECT_EQ(Requests(), std::vector<std::string>{"CharacterUnlock"});

    // The button is out of sight for an owned character; pressed anyway it does nothing.
    Own(CharacterName::Pigi);
    Show();
    UI::UIComponent::Show(E("Unlock"));
    Tap("UnlockButton");
    EXPECT_EQ(Requests(), std::vector<std::string>{"CharacterUnlock"});
}

TEST_F(MenuComponentTest, SkinsAndPlusLeadToTheSkinsMenuAndTheStoreWithAClick) {
    Show();
    Testing::BusRecorder sounds(EventEmitter::OnSound);
    Tap("Skins");
    Tap("PlusButton");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"SkinsMenu", "Store"}));
    EXPECT_EQ(sounds.Texts(), (std::vector<std::string>{"OnSound(Click)", "OnSound(Click)"}));
}

TEST_F(MenuComponentTest, TheArrowsPageTheCarouselRoundItsEndsAndTheMenuRedraws) {
    Engine::GameObject* scene = Engine::GameObject::Create("CharacterPickScene");
    auto* carousel = scene->AddComponent<Vexlos::CharacterPickScene>();
    carousel->CharacterList = {CharacterName::Rollie, CharacterName::Suk, CharacterName::Razzy};
    Choose(CharacterName::Rollie);
    Game().CurrentSkin = 2;
    Show();
    Tap("Prev");
    EXPECT_EQ(Game().Character, CharacterName::Razzy) << "back from the first is the last";
    EXPECT_TRUE(Displayed("Unlock"));
    EXPECT_FALSE(Displayed("Skins"));
    EXPECT_EQ(Text("TechStat"), "5");
    Tap("Next");
    Tap("Next");
    EXPECT_EQ(Game().Character, CharacterName::Suk);
    EXPECT_FALSE(Displayed("Unlock"));
    EXPECT_EQ(Game().CurrentSkin, 2) << "paging keeps the skin";

    // Hidden, the menu no longer listens: the next screen's tree is not the menu's.
    const size_t listening = EventEmitter::OnCharacterSet.ListenerCount();
    UI::UIController::Current()->Render(Types::UIName::Store);
    EXPECT_EQ(EventEmitter::OnCharacterSet.ListenerCount(), listening - 1);
}

TEST_F(MenuComponentTest, ACharacterMissingFromTheTablesShowsNothingAndIsLogged) {
    ExpectLogError("rating for Vexlo; its label is left empty");
    ExpectLogError("no skin slots listed for Vexlo");
    ExpectLogError("Vexlo has no oil or mind price");
    // The scene's other screens over the same choice say what they miss too.
    ExpectLogError("price for Vexlo");
    ExpectLogError("no display name for Vexlo");
    Choose(CharacterName::Vexlo);
    Show();
    EXPECT_EQ(Text("RunStat"), "");
    EXPECT_EQ(Text("TechStat"), "");
    EXPECT_EQ(Text("HeartsStat"), "");
    EXPECT_EQ(Text("CharacterName"), "");
    EXPECT_FALSE(Displayed("Skins"));
}
