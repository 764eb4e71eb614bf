// The cards screen on the scene's own copy, its authored document and the cards' pictures: the
// stack newest first and the hand as built cards, their reveal one by one, the paid redraw and its
// shortfall, the store, Go with the pick and the request for the next floor about a second later,
// and that once Go is pressed neither Redraw, Plus nor a second Go does anything.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/SceneParts.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextElement.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/UI/SafeAreaContainer.h"
#include "game/core/UI/UIController.h"
#include "game/online/External/CoreServices.h"
#include "game/online/External/LogsController.h"
#include "game/progression/Cards/CardsController.h"
#include "game/progression/Cards/CardsSpriteRegistry.h"
#include "game/screens/UIComponents/CardsComponent.h"
#include "game/vector/SVGRenderer/SVGElement.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using UIComponents::CardsComponent;
using Card = Types::Cards;
using enum Types::Cards;

namespace {

// Seconds per frame. It is finer than the delays tested, so a check can fall just before or just
// after a card is due.
constexpr double FRAME = 0.05;

// Runs the real cards screen through the UI controller and reads its elements back as short text.
// The game state, screen and log pointers are borrowed from the scene, and the fixture never
// deletes them.
class CardsComponentTest : public Testing::ProfileFixture {
protected:
    using Element = Engine::UI::VisualElement;

    void SetUp() override {
        ProfileFixture::SetUp();
        // Both element types are registered before the screens are built, so they are known by the
        // time a document is used.
        UI::SafeAreaContainer::RegisterElementTypes();
        PlimbeStudios::SVGRenderer::SVGElement::RegisterElementType();
        Engine::Input::SetScreenSize(720, 1280);
        External::CoreServices::Register();
        logs = Engine::GameObject::Create("Analytics")->AddComponent<External::LogsController>();
        game = MakeGameState();
        // Tests that need to know the redrawn hand set this back to false, which makes the redraw
        // deal NeuthPlus and CheckSpeed.
        game->SetTutorialPassed(true);
        Content::BuildCards();
        screen = Content::BuildScreens()->GetComponentInChildren<CardsComponent>(true);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // screen.
        ASSERT_NE(screen, nullptr);
        // The scene starts: the pictures are registered.
        Step();
        // Kept oldest first; the screen shows it the other way round.
        game->StackCards = {NeuthPlus, CheckSpeed, BoxPlus, AlteredPlus};
        game->HandCards = {TechPlus, Blizzard};
    }

    void Show() {
        UI::UIController::Current()->Render(Types::UIName::Cards);
        // A failure here leaves just this helper, and the calling test goes on.
        ASSERT_EQ(UI::UIController::Current()->Shown(), screen);
    }
    // The screen is hidden by showing the menu in its place.
    void Hide() { UI::UIController::Current()->Render(Types::UIName::Menu); }

    // A missing element fails the test but still comes back as null, so callers have to check
    // before they use it.
    Element* E(std::string_view name) const {
        Element* root = screen->Root();
        Element* e = root ? root->Q(name) : nullptr;
        EXPECT_NE(e, nullptr) << "no element " << name;
        return e;
    }
    // Lays the panel out first so that the tap works with current positions, then fails the test
    // if nothing took the tap. The tests that expect no effect thus know that their press did
    // arrive.
    void Tap(std::string_view name) {
        Engine::UI::Panel& panel = *screen->document->panel();
        panel.Layout();
        Element* e = E(name);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(panel.Tap(e), nullptr) << name << " cannot be tapped";
    }
    // The cards built into a container, in order: the card's name, with "*" while still offscreen.
    std::vector<std::string> Built(std::string_view container, std::string_view sizeClass) const {
        // Follows the order of the children in the container. If the container is missing, E has
        // already reported it and the list stays empty.
        std::vector<std::string> names;
        Element* e = E(container);
        if (!e) return names;
        for (const auto& card : e->Children()) {
            EXPECT_TRUE(card->ClassListContains(sizeClass)) << card->name();
            names.push_back(card->name() + (card->ClassListContains("offscreen") ? "*" : ""));
        }
        return names;
    }
    std::vector<std::string> Stack() const { return Built("StackContainer", "cardSmall"); }
    std::vector<std::string> Hand() const { return Built("HandContainer", "cardBig"); }
    std::string CoinsShown() const {
        auto* label = dynamic_cast<Engine::UI::TextElement*>(E("CoinsCount"));
        return label ? label->text() : "<none>";
    }
    int Redraws() const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : logs->Events()) count += e.name == "cards_redraw";
        return count;
    }
    // Rounds to whole frames. 0.15 / 0.05 can come out just under 3, and a plain cast would then
    // lose a frame.
    static void Seconds(double seconds) { Step(static_cast<int>(seconds / FRAME + 0.5), FRAME); }

    Core::GameState* game = nullptr;
    CardsComponent* screen = nullptr;
    External::LogsController* logs = nullptr;
};

}  // namespace

TEST_F(CardsComponentTest, ShowingBuildsTheStackNewestFirstAndTheHandWithTheirPictures) {
    game->SetCoins(4);
    Show();
    // The reverse of StackCards, with the last card added in front. The stars are there because no
    // frame has passed since the showing.
    EXPECT_THAT(Stack(), ElementsAre("AlteredPlus*", "BoxPlus*", "CheckSpeed*", "NeuthPlus*"));
    EXPECT_THAT(Hand(), ElementsAre("TechPlus*", "Blizzard*"));
    EXPECT_EQ(CoinsShown(), "4");
    const Cards::CardsSpriteRegistry& sprites = *Cards::CardsSpriteRegistry::Current();
    // Brings the resolved styles read below up to date.
    screen->document->panel()->Layout();
    for (std::string_view container : {"StackContainer", "HandContainer"}) {
        for (const auto& card : E(container)->Children()) {
            // The element's name is the name of its card, so it is parsed back to find the picture
            // registered for it.
            const auto kind = Engine::EnumNames<Card>::Parse(card->name());
            ASSERT_TRUE(kind.has_value()) << card->name();
            const Engine::UI::PictureRef& shown = card->resolvedStyle().backgroundImage;
            EXPECT_NE(shown, nullptr) << card->name();
            EXPECT_EQ(shown, sprites.Registry.at(*kind)) << card->name();
        }
    }
}

TEST_F(CardsComponentTest, CardsComeInOneByOneAfterATenthThenEveryThreeTenths) {
    Show();
    // The cards are due at 0.1, 0.4, 0.7 and 1.0 seconds. The checks fall at 0.05, 0.15, 0.35,
    // 0.45 and 1.05, on either side of those moments.
    Seconds(0.05);
    EXPECT_THAT(Hand(), ElementsAre("TechPlus*", "Blizzard*"));
    Seconds(0.1);
    EXPECT_THAT(Hand(), ElementsAre("TechPlus", "Blizzard*"));
    // Stack and hand are revealed side by side on the same timing; the hand does not wait for the
    // stack.
    EXPECT_THAT(Stack(), ElementsAre("AlteredPlus", "BoxPlus*", "CheckSpeed*", "NeuthPlus*"));
    Seconds(0.2);
    EXPECT_THAT(Hand(), ElementsAre("TechPlus", "Blizzard*"));
    Seconds(0.1);
    EXPECT_THAT(Hand(), ElementsAre("TechPlus", "Blizzard"));
    EXPECT_THAT(Stack(), ElementsAre("AlteredPlus", "BoxPlus", "CheckSpeed*", "NeuthPlus*"));
    Seconds(0.6);
    EXPECT_THAT(Stack(), ElementsAre("AlteredPlus", "BoxPlus", "CheckSpeed", "NeuthPlus"));
}

TEST_F(CardsComponentTest, RedrawWithoutACoinSpendsNothingAndShakesTheCoins) {
    // One coin is the price of a redraw, so an empty purse is the shortfall.
    game->SetCoins(0);
    Testing::BusRecorder bus(EventEmitter::OnCardsDraw);
    Show();
    Tap("Redraw");
    EXPECT_EQ(game->Coins(), 0);
    EXPECT_THAT(bus.Texts(), IsEmpty());
    EXPECT_EQ(Redraws(), 0);
    EXPECT_THAT(Hand(), ElementsAre("TechPlus*", "Blizzard*"));
    EXPECT_TRUE(E("Coins")->ClassListContains("shake"));
    // Long enough for the shake to end, after which the class must be gone.
    Seconds(0.6);
    EXPECT_FALSE(E("Coins")->ClassListContains("shake")) << "one shake";
}

TEST_F(CardsComponentTest, RedrawForTheLastCoinDealsANewHandAndTheNextPressShakes) {
    game->SetCoins(1);
    // Makes the redrawn hand a known one.
    game->SetTutorialPassed(false);
    Testing::BusRecorder bus(EventEmitter::OnCardsDraw);
    Show();
    Tap("Redraw");
    EXPECT_EQ(game->Coins(), 0);
    EXPECT_EQ(CoinsShown(), "0");
    EXPECT_EQ(Redraws(), 1);
    EXPECT_THAT(bus.Texts(), ElementsAre("OnCardsDraw()"));
    // The tutorial's hand, dealt again from offscreen.
    EXPECT_THAT(Hand(), ElementsAre("NeuthPlus*", "CheckSpeed*"));
    EXPECT_THAT(game->StackCards, ElementsAre(NeuthPlus, CheckSpeed, BoxPlus, AlteredPlus)) << "until the pick";

    Tap("Redraw");
    // Still the event of the first redraw, so the second press dealt nothing.
    EXPECT_EQ(bus.Texts().size(), 1u);
    EXPECT_TRUE(E("Coins")->ClassListContains("shake"));
    EXPECT_EQ(Restart()->Coins(), 0) << "the coin spent is saved";
}

TEST_F(CardsComponentTest, ARedrawDuringTheRevealReplacesTheHalfShownHand) {
    game->SetCoins(2);
    Show();
    // The first card is in since 0.1, and the second is due at 0.4.
    Seconds(0.15);
    ASSERT_THAT(Hand(), ElementsAre("TechPlus", "Blizzard*"));
    // Changed after the showing, so that it affects just the redraw and gives a hand different
    // from the first.
    game->SetTutorialPassed(false);
    Tap("Redraw");
    EXPECT_THAT(Hand(), ElementsAre("NeuthPlus*", "CheckSpeed*"));
    // The old reveal would have shown the second card by now; the new one keeps its own time.
    Seconds(0.3);
    // This is 0.45 seconds after the showing, past the old 0.4, but 0.3 after the redraw, whose
    // second card is due at 0.4. The next check comes at 0.6.
    EXPECT_THAT(Hand(), ElementsAre("NeuthPlus", "CheckSpeed*"));
    Seconds(0.3);
    EXPECT_THAT(Hand(), ElementsAre("NeuthPlus", "CheckSpeed"));
}

TEST_F(CardsComponentTest, PlusOpensTheStoreAndTheHandIsThereOnTheWayBack) {
    game->SetCoins(2);
    Testing::BusRecorder bus(EventEmitter::OnStateChange, EventEmitter::OnCardsDraw);
    Show();
    Tap("Plus");
    // The recorder listens for draws as well, so the single entry also shows that opening the
    // store deals nothing.
    EXPECT_THAT(bus.Texts(), ElementsAre("OnStateChange(Store)"));
    Hide();
    Show();
    // The same two cards, offscreen again: a new showing restarts the reveal without a new deal.
    EXPECT_THAT(Hand(), ElementsAre("TechPlus*", "Blizzard*"));
    EXPECT_EQ(game->Coins(), 2);
    EXPECT_EQ(CoinsShown(), "2");
}

TEST_F(CardsComponentTest, GoTakesTheHandOntoTheStackAndAsksForTheNextFloorASecondLater) {
    Testing::BusRecorder bus(EventEmitter::OnCardsPick, EventEmitter::OnStateChange);
    Show();
    // The last card comes in at 1.0, so after two seconds a star can mark only a card that Go has
    // added.
    Seconds(2);
    Tap("Go");
    EXPECT_THAT(bus.Texts(), ElementsAre("OnCardsPick()"));
    // The picked cards go to the end, which is the newest side of the stored order.
    EXPECT_THAT(game->StackCards, ElementsAre(NeuthPlus, CheckSpeed, BoxPlus, AlteredPlus, TechPlus, Blizzard));
    EXPECT_THAT(game->HandCards, IsEmpty());
    EXPECT_THAT(Hand(), IsEmpty());
    // After the older ones, waiting to come in.
    EXPECT_THAT(Stack(), ElementsAre("AlteredPlus", "BoxPlus", "CheckSpeed", "NeuthPlus", "TechPlus*", "Blizzard*"));
    // The new cards start their own count at Go: TechPlus is in at 0.1 and Blizzard follows at
    // 0.4.
    Seconds(0.15);
    EXPECT_EQ(Stack().back(), "Blizzard*");
    // Now at 0.9, just short of the 1.0 at which the request is due; the last step reaches 1.05.
    Seconds(0.75);
    EXPECT_EQ(Stack().back(), "Blizzard");
    EXPECT_EQ(bus.Texts().size(), 1u) << "not before 0.1 + 2 x 0.3 + 0.3 seconds";
    Seconds(0.15);
    EXPECT_THAT(bus.Texts(), ElementsAre("OnCardsPick()", "OnStateChange(NextRoom)"));
}

TEST_F(CardsComponentTest, OnceGoIsPressedRedrawPlusAndASecondGoDoNothing) {
    game->SetCoins(3);
    Testing::BusRecorder bus(EventEmitter::OnCardsDraw, EventEmitter::OnCardsPick, EventEmitter::OnStateChange);
    Show();
    // Pressed while the cards are still coming in, so Go does not need a finished reveal.
    Tap("Go");
    Seconds(0.2);
    // Tap fails if the button takes no press, so these three do reach the screen and it is the
    // screen that ignores them.
    Tap("Redraw");
    Tap("Plus");
    Tap("Go");
    EXPECT_EQ(game->Coins(), 3);
    EXPECT_EQ(CoinsShown(), "3");
    EXPECT_EQ(Redraws(), 0);
    EXPECT_THAT(game->HandCards, IsEmpty()) << "no new hand to be lost";
    EXPECT_THAT(Hand(), IsEmpty());
    // Well past the 1.0 second wait, so a second Go that had been accepted would show up as
    // another request.
    Seconds(3);
    EXPECT_THAT(bus.Texts(), ElementsAre("OnCardsPick()", "OnStateChange(NextRoom)")) << "one floor on, once";
}

TEST_F(CardsComponentTest, HidingStopsTheWayOnAndTheNextShowingStartsAfresh) {
    Testing::BusRecorder bus(EventEmitter::OnStateChange);
    Show();
    Tap("Go");
    // Part of the way through the 1.0 second wait. The two seconds after hiding would cover the
    // rest if it were still running.
    Seconds(0.3);
    Hide();
    Seconds(2);
    EXPECT_THAT(bus.Texts(), IsEmpty());

    // Go emptied the hand, so the second showing needs new cards.
    game->HandCards = {HeartPlus, AlteredSpeedPlus};
    Show();
    EXPECT_THAT(Hand(), ElementsAre("HeartPlus*", "AlteredSpeedPlus*"));
    // The four cards from the start and the two taken by the first Go: hiding cancels the request
    // for the next floor, not the pick.
    EXPECT_EQ(Stack().size(), 6u);
    // Accepted again, so the block that follows a Go ends with the next showing.
    Tap("Go");
    Seconds(1.5);
    EXPECT_THAT(bus.Texts(), ElementsAre("OnStateChange(NextRoom)"));
}

TEST_F(CardsComponentTest, TheSceneGivesEveryCardAVectorPictureOfTheCardsShape) {
    const Cards::CardsSpriteRegistry& sprites = *Cards::CardsSpriteRegistry::Current();
    // Goes through the values of the enum itself, so a card added there without a picture fails
    // here.
    for (Card card : Engine::EnumNames<Card>::Values()) {
        SCOPED_TRACE(Engine::ToString(card));
        auto it = sprites.Registry.find(card);
        ASSERT_NE(it, sprites.Registry.end());
        ASSERT_NE(it->second, nullptr);
        EXPECT_EQ(it->second->kind(), Engine::UI::Picture::Kind::Vector);
        EXPECT_EQ(it->second->size(), Engine::Vector2(200, 280));
    }
}
