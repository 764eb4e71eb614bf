// The floor's three exits: who may take them, their labels, the next floor's door-and-cards sequence,
// banking the run's oil (early for an ad, doubled for an ad) and that each exit counts the floor and
// banks once per floor however often the character walks in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/templates/Exits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TextLabel.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/External/AdsController.h"
#include "game/world/Level/DoubleReturnTrigger.h"
#include "game/world/Level/NextLevelTrigger.h"
#include "game/world/Level/ReturnTrigger.h"
#include "tests/game/world/ExitTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::TextLabel;
using Types::Counter;
using Types::State;

namespace {

enum class Exit { Next, Return, Double };

// All amounts below follow from the state set here: 100 oil banked and 15 unbanked on floor 3, so
// a plain return ends at 115 and a doubled one at 130.
class ExitsTest : public Testing::ExitFixture {
protected:
    void SetUp() override {
        ExitFixture::SetUp();
        GameObject::Create("Jobs")->AddComponent<Common::Jobs>();
        ads = GameObject::Create("Ads")->AddComponent<External::AdsController>();
        // With the reward held back, an ad stays pending until the test calls CompleteRewardedAd,
        // which lets a test look at the state before the payout and choose whether it pays.
        ads->RewardAtOnce = false;
        ads->Init();
        player->SetTag("Player");
        // The exit volume is 2 wide and so reaches x = 1; parked at x = 10, the character does not
        // enter an exit merely because it is created.
        player->transform().SetPosition(AWAY);
        body = player->AddComponent<Engine::BoxCollider>(Engine::Vector3{0.5f, 1.8f, 0.5f});
        game->RoomIndex = 2;  // floor 3
        game->UnsafeOil = 15;
        game->SetOil(100);
    }

    // The fields are written before the event, since the exits already standing read them when it
    // arrives. A floor with no machines is set as 0 of 0 and counts as unfinished.
    void SetMachines(int finished, int total) {
        game->TotalMachines = total;
        game->FinishedMachines = finished;
        EventEmitter::EmitFinishedMachinesSet();
    }

    // An exit volume at the origin with every display and label set.
    Level::ExitTrigger* MakeExit(Exit kind, const std::function<void(Level::ReturnTrigger&)>& setup = nullptr) {
        // The volume comes back inactive, so the exit does not wake until its displays, labels and
        // options are all in place.
        GameObject* go = ExitVolume();
        Level::ExitTrigger* exit = nullptr;
        switch (kind) {
            case Exit::Next: {
                auto* next = go->AddComponent<Level::NextLevelTrigger>();
                next->Display = Display(*go, "Display");
                next->Text = Label(*go, "Text");
                exit = next;
                break;
            }
            case Exit::Return: {
                auto* back = go->AddComponent<Level::ReturnTrigger>();
                // Shows lists the children in the order they were created, so the expected lists
                // depend on this order: both displays first, then both labels.
                back->ReturnDisplay = Display(*go, "ReturnDisplay");
                back->EarlyReturnDisplay = Display(*go, "EarlyReturnDisplay");
                back->ReturnText = Label(*go, "ReturnText");
                back->EarlyReturnText = Label(*go, "EarlyReturnText");
                // Runs before activation, so that EarlyReturnEnabled is already set when the exit
                // starts. The other two kinds ignore the callback.
                if (setup) setup(*back);
                exit = back;
                break;
            }
            case Exit::Double: {
                auto* twice = go->AddComponent<Level::DoubleReturnTrigger>();
                twice->ReturnDisplay = Display(*go, "ReturnDisplay");
                twice->FloorDisplay = Display(*go, "FloorDisplay");
                twice->ReturnText = Label(*go, "ReturnText");
                twice->FloorText = Label(*go, "FloorText");
                exit = twice;
                break;
            }
        }
        go->SetActive(true);
        Frames(2);  // started, and the return exit's queued refresh has run
        return exit;
    }

    External::AdsController* ads = nullptr;
    Engine::BoxCollider* body = nullptr;
};

TEST_F(ExitsTest, LabelsFollowTheMachinesTheOilAndTheFloor) {
    struct Case {
        const char* what;
        Exit exit;
        int finished, total;
        bool early;
        std::vector<std::string> shows;
    };
    // The numbers come from the state in SetUp: room index 2 reads as floor 3 and leads to floor
    // 4, and the doubled return offers 2 x 15 = 30. With early return off the board is hidden but
    // its label still has its text, because Shows judges labels by text and not by whether they
    // are active.
    const Case cases[] = {
        {"next, unfinished", Exit::Next, 2, 3, true, {}},
        {"next, no machines", Exit::Next, 0, 0, true, {}},
        {"next, finished", Exit::Next, 3, 3, true, {"Display", "Text=Go to floor 4"}},
        {"return, unfinished", Exit::Return, 2, 3, true, {"EarlyReturnDisplay", "EarlyReturnText=Save 15"}},
        {"return, unfinished, no early return", Exit::Return, 2, 3, false, {"EarlyReturnText=Save 15"}},
        {"return, no machines", Exit::Return, 0, 0, true, {"EarlyReturnDisplay", "EarlyReturnText=Save 15"}},
        {"return, finished", Exit::Return, 3, 3, true, {"ReturnDisplay", "ReturnText=Save 15"}},
        {"double, unfinished", Exit::Double, 2, 3, true, {"FloorDisplay", "FloorText=Floor 3"}},
        {"double, finished", Exit::Double, 3, 3, true, {"ReturnDisplay", "ReturnText=Save 30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written without the event, so the exit has to read the machine counts itself as it
        // starts.
        game->TotalMachines = c.total;
        game->FinishedMachines = c.finished;
        Level::ExitTrigger* exit = MakeExit(c.exit, [&](Level::ReturnTrigger& r) { r.EarlyReturnEnabled = c.early; });
        EXPECT_EQ(Shows(*exit), c.shows) << "as it starts";
        Engine::Destroy(&exit->gameObject());
        Frames(1);
    }

    // Refreshed by the bus: the last machine finishing opens every exit.
    game->TotalMachines = 3;
    game->FinishedMachines = 2;
    Level::ExitTrigger* exits[] = {MakeExit(Exit::Next), MakeExit(Exit::Return), MakeExit(Exit::Double)};
    game->FinishedMachines = 3;
    // The oil changes without an event of its own; the machine event that follows must make the
    // labels pick up both changes.
    game->UnsafeOil = 40;
    EventEmitter::EmitMachineFinish();
    EXPECT_EQ(Shows(*exits[0]), (std::vector<std::string>{"Display", "Text=Go to floor 4"}));
    // The refresh rewrites only the text belonging to the board now shown. The early label
    // therefore keeps its old 15 while the return label moves to 40, and the doubled one to 2 x 40
    // = 80.
    EXPECT_EQ(Shows(*exits[1]),
              (std::vector<std::string>{"ReturnDisplay", "ReturnText=Save 40", "EarlyReturnText=Save 15"}));
    EXPECT_EQ(Shows(*exits[2]), (std::vector<std::string>{"ReturnDisplay", "ReturnText=Save 80", "FloorText=Floor 3"}));
}

TEST_F(ExitsTest, TheDoubledReturnBanksTwiceTheUnbankedOilWhenTheAdPaysThenGoesToTheLeaderboardCheck) {
    SetMachines(3, 3);
    Level::ExitTrigger* exit = MakeExit(Exit::Double);
    EXPECT_EQ(Shows(*exit), (std::vector<std::string>{"ReturnDisplay", "ReturnText=Save 30"}));
    game->Room = Types::Rooms::Museum;
    Testing::BusRecorder bus(EventEmitter::OnTryIncCharacterFloorCounter, EventEmitter::OnTryIncRoomFinishedCounter,
                             EventEmitter::OnStateChange);
    std::vector<std::string> lines;
    Engine::Trace::Enable("world");
    Engine::Trace::SetOutput([&lines](std::string_view line) { lines.emplace_back(line); });
    WalkIn();
    EXPECT_EQ(game->Oil(), 100) << "nothing before the ad pays";
    EXPECT_EQ(Analytics(), std::vector<std::string>{"ad_request_rewarded"});

    game->UnsafeOil = 15;  // the values of the moment the ad pays out count
    ads->CompleteRewardedAd(true);
    EXPECT_EQ(game->Oil(), 130);
    // The animation fields keep the two parts of the new balance apart: the doubled 30 that was
    // added and the 100 held before it.
    EXPECT_EQ(game->AnimationUnsafeOil, 30);
    EXPECT_EQ(game->AnimationHomeOil, 100);
    EXPECT_EQ(game->UnsafeOil, 15) << "cleared only when the next run starts";
    EXPECT_EQ(Core::CountersController::Get(Counter::MaxFloorFinished), 3);
    EXPECT_EQ(bus.Texts(),
              (std::vector<std::string>{"OnTryIncCharacterFloorCounter(Rollie, 3)", "OnTryIncRoomFinishedCounter(3)",
                                        "OnStateChange(ScoreboardInit)"}))
        << "the floor finished counts for its room (Museum) too";
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"ad_request_rewarded", "win_return_ad room=3"}));
    // One line comes from walking in, with nothing banked yet, and one from the payout. In the
    // second, "oil" is the amount added and "banked" the balance after it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("event":"exit_entry","exit":"Exit","floor":3,"finished":true,"banked":false)"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(R"("event":"bank","exit":"Exit","oil":30,"banked":130,"state":"ScoreboardInit")"),
              std::string::npos)
        << lines[1];
    // Kept for last because Restart starts the game afresh, and its result is not stored in the
    // fixture's game pointer.
    EXPECT_EQ(Restart()->Oil(), 130) << "saved at once";
}

TEST_F(ExitsTest, AReturnBanksWhenFinishedOrEarlyForAPaidAdAndNeverForAnUnpaidOne) {
    struct Case {
        const char* what;
        Exit exit;
        int finished;
        bool early;
        bool paid;  // the ad, where one is shown
        int oil;
        std::vector<std::string> bus, analytics;
    };
    const Case cases[] = {
        {"finished",
         Exit::Return,
         3,
         true,
         false,
         115,
         {"OnTryIncCharacterFloorCounter(Rollie, 3)", "OnStateChange(SaveOil)"},
         {"win_return room=3"}},
        {"early, paid",
         Exit::Return,
         2,
         true,
         true,
         115,
         {"OnStateChange(SaveOil)"},
         {"ad_request_rewarded", "early_win_return room=3"}},
        {"early, unpaid", Exit::Return, 2, true, false, 100, {}, {"ad_request_rewarded"}},
        {"early return off", Exit::Return, 2, false, true, 100, {}, {}},
        {"no machines: only the early return",
         Exit::Return,
         0,
         true,
         true,
         115,
         {"OnStateChange(SaveOil)"},
         {"ad_request_rewarded", "early_win_return room=3"}},
        {"double, unpaid", Exit::Double, 3, true, false, 100, {}, {"ad_request_rewarded"}},
        {"double, unfinished", Exit::Double, 2, true, true, 100, {}, {}},
        {"next, unfinished", Exit::Next, 2, true, true, 100, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->SetOil(100);
        // The analytics log keeps growing over the cases, so its length is noted here and only the
        // entries after it are compared.
        const size_t logged = Analytics().size();
        SetMachines(c.finished, c.finished == 0 ? 0 : 3);
        Level::ExitTrigger* exit = MakeExit(c.exit, [&](Level::ReturnTrigger& r) { r.EarlyReturnEnabled = c.early; });
        // The door event is recorded too, so that an unfinished next-floor exit is seen not to
        // start its sequence at all.
        Testing::BusRecorder bus(EventEmitter::OnTryIncCharacterFloorCounter, EventEmitter::OnStateChange,
                                 EventEmitter::OnDoorClose);
        WalkIn();
        // Called for every case, even where no ad was requested. With early return off the ad is
        // marked paid, yet the oil must stay at 100.
        ads->CompleteRewardedAd(c.paid);
        // At 0.02 s a frame this is 1.2 s, longer than the one-second wait of the next-floor exit,
        // so a delayed state change would still be caught.
        Frames(60);
        EXPECT_EQ(game->Oil(), c.oil);
        EXPECT_EQ(bus.Texts(), c.bus);
        const std::vector<std::string> all = Analytics();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(logged), all.end()), c.analytics);
        WalkOut();
        Engine::Destroy(&exit->gameObject());
        Frames(1);
    }
}

TEST_F(ExitsTest, OnlyTheControlledCharacterIsAccepted) {
    SetMachines(3, 3);
    // A finished return banks without an ad, so a visitor wrongly accepted would show at once as
    // 115 instead of 100.
    MakeExit(Exit::Return);
    struct Visitor {
        const char* what;
        const char* tag;
        bool controlled;
    };
    // Acceptance takes both the Player tag and a place in the controlled character registry. The
    // first visitor lacks the registration, the second lacks both and the third lacks the tag.
    for (const Visitor& v :
         {Visitor{"another player's character", "Player", false}, Visitor{"a prop tagged otherwise", "Item", false},
          Visitor{"the controlled character untagged", "Untagged", true}}) {
        SCOPED_TRACE(v.what);
        GameObject* visitor = GameObject::Create("Visitor");
        visitor->SetTag(v.tag);
        visitor->transform().SetPosition({0, 0, 0});
        visitor->AddComponent<Engine::BoxCollider>(Engine::Vector3{0.5f, 0.5f, 0.5f});
        if (v.controlled) Registries::ControlledCharacterRegistry::Add(visitor);
        Frames(2);
        EXPECT_EQ(game->Oil(), 100);
        Engine::Destroy(visitor);
        Frames(1);
    }
}

// A character has several colliders, walks in and out, and an ad may pay out after an entry banked.
TEST_F(ExitsTest, EachExitCountsTheFloorAndBanksOncePerFloorHoweverOftenItIsEntered) {
    struct Case {
        const char* what;
        Exit exit;
        int finished;
        int oil;  // after the first floor
        std::vector<std::string> once;
    };
    const Case cases[] = {
        {"return", Exit::Return, 3, 115, {"OnTryIncCharacterFloorCounter(Rollie, 3)", "OnStateChange(SaveOil)"}},
        {"early return", Exit::Return, 2, 115, {"OnStateChange(SaveOil)"}},
        {"doubled return",
         Exit::Double,
         3,
         130,
         {"OnTryIncCharacterFloorCounter(Rollie, 3)", "OnStateChange(ScoreboardInit)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->SetOil(100);
        // The round before ended on room index 3, so the floor has to be put back for the counters
        // to read 3 again.
        game->RoomIndex = 2;
        SetMachines(c.finished, 3);
        Level::ExitTrigger* exit = MakeExit(c.exit);
        // A second collider on the same character makes one walk reach the trigger volume twice,
        // which must still count as a single entry for banking.
        auto* feet = player->AddComponent<Engine::SphereCollider>(0.3f);
        Testing::BusRecorder bus(EventEmitter::OnTryIncCharacterFloorCounter, EventEmitter::OnStateChange);
        for (int entry = 0; entry < 3; ++entry) {
            WalkIn();
            ads->CompleteRewardedAd(true);
            WalkOut();
        }
        EXPECT_EQ(game->Oil(), c.oil);
        EXPECT_EQ(bus.Texts(), c.once);

        // The next floor begins: the exit serves it too.
        game->RoomIndex = 3;
        // The same exit object is used on, so this event is what lets it bank again; the room
        // index is changed first so that it is current when the exit hears of it.
        EventEmitter::EmitFloorChanged();
        WalkIn();
        ads->CompleteRewardedAd(true);
        WalkOut();
        EXPECT_GT(game->Oil(), c.oil) << "banked again on the next floor";
        Engine::Destroy(feet);
        Engine::Destroy(&exit->gameObject());
        Frames(1);
    }
}

TEST_F(ExitsTest, TheNextFloorExitClosesTheDoorThenASecondLaterAsksForTheCards) {
    SetMachines(3, 3);
    MakeExit(Exit::Next);
    Testing::BusRecorder bus(EventEmitter::OnDoorClose, EventEmitter::OnTryIncCharacterFloorCounter,
                             EventEmitter::OnStateChange);
    WalkIn();
    WalkOut();
    // Each entry runs its own timer. The first falls due during the 30 frames below, when the
    // second has run only about 0.6 s, which is why just one Cards request is expected there.
    Frames(20);  // 0.4 s later, in again
    WalkIn();
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnDoorClose()", "OnDoorClose()"}));
    Frames(30);  // just past a second after the first entry
    EXPECT_EQ(bus.Texts(),
              (std::vector<std::string>{"OnDoorClose()", "OnDoorClose()", "OnTryIncCharacterFloorCounter(Rollie, 3)",
                                        "OnStateChange(Cards)"}));
    Frames(25);
    // Five events in all: two door closings, one floor count and two requests for the cards. The
    // analytics entry, unlike the floor count, is written by both sequences.
    EXPECT_EQ(bus.Texts().size(), 5u);
    EXPECT_EQ(bus.Texts().back(), "OnStateChange(Cards)") << "the second sequence asks again; the floor counts once";
    EXPECT_EQ(Analytics(), (std::vector<std::string>(2, "win_next_room room=3")));

    // The debug key goes on at once, finished or not.
    SetMachines(0, 3);
    EventEmitter::EmitDebugNextLevel();
    Frames(60);
    // Two more events than the five before, although the machines were just set to 0 of 3 and
    // nobody walked in.
    EXPECT_EQ(bus.Texts().size(), 7u);
}

// The authored exits: each template carries its exit with every board and label, and the
// character's controller reaches the volume from the floor.
TEST_F(ExitsTest, TheExitTemplatesShowTheirBoardsAndTakeTheCharacterWalkingIn) {
    Content::RegisterExitTemplates();
    struct Case {
        const char* name;
        std::vector<std::string> unfinished, finished;  // boards shown, with their labels
    };
    const Case cases[] = {
        {Content::NEXT_LEVEL_EXIT_TEMPLATE, {}, {"Display Go to floor 4"}},
        {Content::RETURN_EXIT_TEMPLATE, {"EarlyReturnDisplay Save 15"}, {"ReturnDisplay Save 15"}},
        {Content::DOUBLE_RETURN_EXIT_TEMPLATE, {"FloorDisplay Floor 3"}, {"ReturnDisplay Save 30"}},
    };
    // Unlike the exits made by hand, these templates keep each label inside its board, so the
    // label is looked up among the board's children. Children without a label are passed over, as
    // they are no boards.
    auto boards = [](GameObject& exit) {
        std::vector<std::string> shown;
        for (Engine::Transform* child : exit.transform().children()) {
            GameObject& board = child->gameObject();
            auto* label = board.GetComponentInChildren<TextLabel>();
            if (label && board.activeSelf()) shown.push_back(board.name() + " " + label->text());
        }
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMachines(2, 3);
        GameObject* exit = Engine::Templates::Instantiate(c.name);
        Frames(2);
        EXPECT_EQ(boards(*exit), c.unfinished);
        SetMachines(3, 3);
        // No frame runs after SetMachines, so the boards must have switched while the event was
        // being handled.
        EXPECT_EQ(boards(*exit), c.finished);
        Testing::BusRecorder bus(EventEmitter::OnTryIncCharacterFloorCounter);
        WalkIn();
        ads->CompleteRewardedAd(true);
        // The next-floor exit counts the floor only after its one-second wait, so the three exits
        // can share one expectation only once that has passed.
        Frames(60);
        EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnTryIncCharacterFloorCounter(Rollie, 3)"});
        // The character leaves before the next template is placed; otherwise the new exit would
        // appear around it and be entered before its unfinished boards were checked.
        WalkOut();
        Engine::Destroy(exit);
        Frames(1);
    }
}

}  // namespace
