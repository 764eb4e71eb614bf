// The rooms-pass screen on the scene's own copy: the strip of the four rooms dimmed above the
// level and scrolled to the focus, the header, browsing that stops at both ends, the lock table
// (a locked room is never handed to the ride, however its pick is pressed), and the showcase after
// a level-up that walks the rooms of the new level and holds every press.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "game/progression/Battlepass/BpRoomList.h"
#include "game/screens/UIComponents/BpRoomsComponent.h"
#include "game/screens/UIComponents/PassStrip.h"
#include "tests/game/screens/RunScreenSupport.h"

using Core::EventEmitter;
using Types::BpRoomName;

namespace {

// The experience that reaches each level of the curve, from level 0.
constexpr int LEVEL_EXP[] = {0, 50, 100, 300, 600, 900, 1500, 2000};

// Shows the rooms screen at a chosen experience and room index, and counts the room index events
// next to the requests and analytics that the tests also read.
class BpRoomsTest : public Testing::RunScreenFixture<UIComponents::BpRoomsComponent> {
protected:
    void SetUp() override {
        RunScreenFixture::SetUp();
        // Made after the base fixture is up and before the test body runs, so the count covers the
        // whole test and is not reset between two showings in it.
        _indexSets = std::make_unique<Testing::BusRecorder>(EventEmitter::OnBpRooomIndexSet);
    }
    void TearDown() override {
        // Dropped before the base fixture comes down, the reverse of the order in SetUp.
        _indexSets.reset();
        RunScreenFixture::TearDown();
    }
    // Experience and PrevExp get the same value, so the showing is not a level-up and no showcase
    // starts to hold the presses. The level indexes LEVEL_EXP and must stay within 0 to 7; At(7,
    // 0) gives 2000 experience.
    void At(int level, int index) {
        Game().SetExp(LEVEL_EXP[level]);
        Game().PrevExp = LEVEL_EXP[level];
        Game().SetBpRoomIndex(index);
        Show();
    }
    // Looks the card up in the strip again on each call, so a check made after a redraw reads the
    // card that is there now.
    Element* Card(int index) const { return UIComponents::PassStrip::CardAt(*E("BpInner"), index); }
    int IndexSets() const { return static_cast<int>(_indexSets->Entries().size()); }

private:
    std::unique_ptr<Testing::BusRecorder> _indexSets;
};

}  // namespace

TEST_F(BpRoomsTest, TheStripHasACardPerRoomDimmedAboveTheLevelAndScrolledToTheFocus) {
    Game().SetOil(12);
    Game().SetMind(34);
    Game().SetCoins(56);
    Game().SetExp(400);  // level 3, a third of the way to 4
    // Equal to the experience, which keeps the level-up showcase from starting.
    Game().PrevExp = 400;
    Game().SetBpRoomIndex(2);
    Show();
    const auto& rooms = Battlepass::BpRoomList::GetList();
    ASSERT_EQ(E("BpInner")->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        Element* card = Card(i);
        EXPECT_TRUE(card->ClassListContains("bpItem"));
        EXPECT_EQ(card->style().backgroundImage.value(), screen->BpItem);
        // The rooms need levels 1, 3, 5 and 7. At level 3 the first two cards are opaque and the
        // last two are at half opacity: a room whose level has just been reached is not dimmed.
        EXPECT_FLOAT_EQ(card->style().opacity.value(), rooms[static_cast<size_t>(i)].Level > 3 ? 0.5f : 1.0f);
        EXPECT_EQ(card->ClassListContains("focused"), i == 2);
        Element* icon = card->ElementAt(0);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->ClassListContains("bpIcon"));
        EXPECT_EQ(icon->style().backgroundImage.value(), screen->RoomSprite);
        // The level number is a text element inside the icon, which is the first child of the
        // card. The cast gives null for an element of another kind, and the assertion then stops
        // the test before it is used.
        const auto* label = dynamic_cast<Engine::UI::TextElement*>(icon->ElementAt(0));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), std::to_string(rooms[static_cast<size_t>(i)].Level));
        EXPECT_TRUE(label->ClassListContains("bpLabel") && label->ClassListContains("textStyled"));
    }
    // The strip moves 144 to the left for each room: 216 - 288 = -72 for index 2, while index 1
    // gives 72.
    EXPECT_FLOAT_EQ(E("BpInner")->style().left.value().value, 216.0f - 144.0f * 2);
    EXPECT_EQ(Text("Level"), "3");
    // Counted from the start of level 3: 400 - 300 = 100 gained, out of the 600 - 300 = 300 that
    // lead to level 4.
    EXPECT_EQ(Text("Exp"), "100/300");
    // The same third of a full width of 256, about 85.3.
    EXPECT_FLOAT_EQ(E("Bar")->style().width.value().value, 256.0f / 3);
    EXPECT_EQ(Text("OilLabel"), "12");
    EXPECT_EQ(Text("MindLabel"), "34");
    EXPECT_EQ(Text("CoinsLabel"), "56");
}

TEST_F(BpRoomsTest, BrowsingStopsAtBothEndsButRedrawsAndAnnouncesEachPress) {
    // Level 7 opens all four rooms, and no showcase runs to swallow the presses.
    At(7, 0);
    Tap("Prev");
    EXPECT_EQ(Game().BpRoomIndex(), 0);
    // The index stayed at 0, yet the press was announced. Setting the index on the game state in
    // At is not counted.
    EXPECT_EQ(IndexSets(), 1);
    Tap("Next");
    EXPECT_EQ(Game().BpRoomIndex(), 1);
    EXPECT_TRUE(Card(1)->ClassListContains("focused"));
    EXPECT_FALSE(Card(0)->ClassListContains("focused"));
    EXPECT_FLOAT_EQ(E("BpInner")->style().left.value().value, 72.0f);
    EXPECT_EQ(Text("RoomName"), "Department B");
    Tap("Next");
    Tap("Next");
    Tap("Next");
    // The last three presses go from 1 to 2, then 3, and stay at 3. With the Prev and the first
    // Next that makes five presses and five events.
    EXPECT_EQ(Game().BpRoomIndex(), 3);
    EXPECT_EQ(IndexSets(), 5);
    EXPECT_EQ(Text("RoomName"), "Zurezor Challenge");

    Tap("Plus");
    Tap("Settings");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Store", "SettingsScene"}));
}

TEST_F(BpRoomsTest, ALockedRoomIsNeverPickedHoweverItsPickIsPressed) {
    struct Case {
        int level, index;
        bool unlocked;
        BpRoomName room;
    };
    // Each room is tried one level below the one it needs and exactly on it: room 2 needs level 5,
    // so level 4 is locked and level 5 is open.
    const Case cases[] = {
        {1, 0, true, BpRoomName::DepartmentA},      {2, 1, false, BpRoomName::DepartmentB},
        {3, 1, true, BpRoomName::DepartmentB},      {4, 2, false, BpRoomName::DepartmentC},
        {5, 2, true, BpRoomName::DepartmentC},      {6, 3, false, BpRoomName::ZurezorChallenge},
        {7, 3, true, BpRoomName::ZurezorChallenge}, {0, 0, false, BpRoomName::DepartmentA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", room " + std::to_string(c.index));
        // Lobby is the room of no case, so neither a pick left from the case before nor a wrong
        // one can pass for the expected result.
        Game().BpRoom = BpRoomName::Lobby;
        At(c.level, c.index);
        EXPECT_EQ(Displayed("LockScreen"), !c.unlocked);
        EXPECT_EQ(Visible("ItemScreen"), c.unlocked);
        // Requests and analytics pile up over the cases, so a refused press is checked against the
        // counts just before it.
        const size_t requests = Requests().size();
        const size_t logged = Analytics().size();
        // Pressed whether the document shows it or not, as a stale tree or automation may.
        auto* pick = dynamic_cast<Engine::UI::Button*>(E("RoomPickButton"));
        ASSERT_NE(pick, nullptr);
        pick->clicked.Invoke();
        if (c.unlocked) {
            EXPECT_EQ(Game().BpRoom, c.room);
            EXPECT_EQ(Requests().back(), "BpSpInit");
            EXPECT_EQ(Analytics().back(), "pick_room(name=" + std::string(Engine::ToString(c.room)) + ")");
        } else {
            EXPECT_EQ(Game().BpRoom, BpRoomName::Lobby);
            EXPECT_EQ(Requests().size(), requests);
            EXPECT_EQ(Analytics().size(), logged);
            EXPECT_EQ(Shaking(), std::set<std::string>{"LockScreen"});
            // The level the room needs, 1 + 2 x index: room 3 asks for level 7.
            EXPECT_EQ(Text("LockLevel"), "Reach level " + std::to_string(1 + 2 * c.index));
        }
        // Lets the shake run out, or it would still be found when the next locked case compares
        // the whole set.
        Step(40);
    }
}

TEST_F(BpRoomsTest, TheShowcaseWalksTheRoomsOfTheNewLevelAndHoldsEveryPress) {
    Game().SetExp(LEVEL_EXP[5]);
    // Experience 900 against a previous 600 is the step from level 4 to 5 that starts the
    // showcase.
    Game().PrevExp = LEVEL_EXP[4];
    Game().SetBpRoomIndex(0);
    Show();
    EXPECT_TRUE(screen->IsShowcaseGoing());
    Tap("Next");
    Tap("RoomPickButton");
    EXPECT_EQ(Game().BpRoomIndex(), 0) << "pressed during the showcase";
    EXPECT_TRUE(Requests().empty());

    Step(15);
    EXPECT_EQ(Shaking(), std::set<std::string>{"LevelContainer"});
    std::vector<int> visited;
    // The limit of 240 frames ends the loop even if the showcase never does. An index is noted
    // when it differs from the last one, so the list shows the path and not the frames.
    for (int frame = 0; frame < 60 * 4 && screen->IsShowcaseGoing(); ++frame) {
        Step();
        if (visited.empty() || visited.back() != Game().BpRoomIndex()) visited.push_back(Game().BpRoomIndex());
    }
    EXPECT_FALSE(screen->IsShowcaseGoing());
    // Level 5 opens room 2, since 1 + 2 x 2 = 5. The walk goes there straight from 0 without a
    // stop at room 1, which level 3 had already opened.
    EXPECT_EQ(visited, (std::vector<int>{0, 2}));
    // The one event is the showcase's own move; the Next pressed while it ran added none.
    EXPECT_EQ(IndexSets(), 1);
    EXPECT_EQ(Text("RoomName"), "Department C");

    // A level-up to an even level opens no room: only the level display shakes.
    Game().SetExp(LEVEL_EXP[6]);
    Game().PrevExp = LEVEL_EXP[5];
    Game().SetBpRoomIndex(1);
    Show();
    for (int frame = 0; frame < 60 * 2 && screen->IsShowcaseGoing(); ++frame) Step();
    EXPECT_FALSE(screen->IsShowcaseGoing());
    EXPECT_EQ(Game().BpRoomIndex(), 1);
    // Still the event of the first showcase, as the recorder was not cleared in between.
    EXPECT_EQ(IndexSets(), 1);
}
