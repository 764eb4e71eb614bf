// The online floor's exits home: their labels by the floor's machines, unbanked oil and number; who
// may take them and when; the session left as a success once, the doubled return's coin and oil;
// and an exit already occupied when the last machine finishes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextLabel.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/online/Multiplayer/MpDoubleReturnTrigger.h"
#include "game/online/Multiplayer/MpExitBehavior.h"
#include "game/online/Multiplayer/MpReturnTrigger.h"
#include "tests/game/world/ExitTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::TextLabel;
using Multiplayer::MpDoubleReturnTrigger;
using Multiplayer::MpReturnTrigger;
using Types::Counter;

namespace {

// Puts a player in and out of an exit at the origin while the floor's machine counts change, and
// reads what the exit shows and what leaving does. The set-up fixes the floor, the unbanked oil
// and the player's exit behaviour; a test then makes an exit, sets the counts and walks. Counts
// are written to the shared game state first and announced by an event afterwards. Labels,
// recorded events, counters and analytics are the evidence.
class MpReturnExitsTest : public Testing::ExitFixture {
protected:
    void SetUp() override {
        ExitFixture::SetUp();
        player->SetTag("Player");
        // The player begins outside the origin, where the exits are made, so a new exit is not
        // occupied from the start.
        player->transform().SetPosition(AWAY);
        player->AddComponent<Engine::BoxCollider>(Engine::Vector3{0.5f, 1.8f, 0.5f});
        exit = player->AddComponent<Multiplayer::MpExitBehavior>();
        // The index counts from zero while labels, counters and analytics count from one: index 2
        // appears as "Floor 3" and "room=3".
        game->RoomIndex = 2;  // floor 3
        game->UnsafeOil = 15;
        game->SetOil(100);
        game->IsMultiplayer = true;
    }

    // How a peer learns of the floor's count: the listener's authority recounting, the peer that
    // finished the machine, or any other peer, which only sees the shared count arrive.
    enum class News { Recounted, FinishedHere, CountArrived };
    static constexpr News EVERY_NEWS[] = {News::Recounted, News::FinishedHere, News::CountArrived};
    static const char* Named(News news) {
        return news == News::Recounted ? "recounted" : news == News::FinishedHere ? "finished here" : "count arrived";
    }

    // Both counts are stored before the event goes out, so a handler that reads them during the
    // event sees the new values. The three events stand for the three ways a peer can hear of the
    // same count.
    void SetMachines(int finished, int total, News news = News::Recounted) {
        game->TotalMachines = total;
        game->FinishedMachines = finished;
        switch (news) {
            case News::Recounted:
                EventEmitter::EmitFinishedMachinesSet();
                break;
            case News::FinishedHere:
                EventEmitter::EmitMachineFinish();
                break;
            case News::CountArrived:
                EventEmitter::EmitMachineCountSet();
                break;
        }
    }

    // An exit volume at the origin with every display and label set.
    MpReturnTrigger* MakeExit(bool doubled) {
        GameObject* go = ExitVolume();
        MpReturnTrigger* made = nullptr;
        if (doubled) {
            // The floor display and text belong to the derived trigger, so they are set through
            // its own type before it is handled as a plain return trigger.
            auto* twice = go->AddComponent<MpDoubleReturnTrigger>();
            twice->FloorDisplay = Display(*go, "FloorDisplay");
            twice->FloorText = Label(*go, "FloorText");
            made = twice;
        } else {
            made = go->AddComponent<MpReturnTrigger>();
        }
        made->ReturnDisplay = Display(*go, "ReturnDisplay");
        made->ReturnText = Label(*go, "ReturnText");
        // Activated only after the displays and labels are assigned, so that whatever runs on
        // activation finds them.
        go->SetActive(true);
        Frames(1);
        return made;
    }

    // Between the cases of a table: out of the exit, which goes, and an exit behaviour that has taken
    // no exit yet.
    void NextCase(MpReturnTrigger& made) {
        // The order matters: the player leaves before the exit goes, and the frame lets both
        // destroyed objects disappear before a fresh behaviour is added. Without the new
        // behaviour, a player who has left once would take no further exit.
        WalkOut();
        Engine::Destroy(&made.gameObject());
        Engine::Destroy(exit);
        Frames(1);
        exit = player->AddComponent<Multiplayer::MpExitBehavior>();
    }

    // Replaced by NextCase, so a test must read it anew rather than keep a copy of the pointer
    // across cases.
    Multiplayer::MpExitBehavior* exit = nullptr;
};

}  // namespace

TEST_F(MpReturnExitsTest, LabelsFollowTheMachinesTheOilAndTheFloor) {
    struct Case {
        const char* what;
        bool doubled;
        int finished, total;
        std::vector<std::string> shows;
    };
    // With 15 unbanked oil the plain return offers 15 and the double return 2 * 15 = 30. The
    // double return shows its floor display until the floor is finished, then swaps it for the
    // return display and keeps the floor text throughout.
    const Case cases[] = {
        {"return, unfinished", false, 2, 3, {}},
        {"return, no machines: 0 of 0 is no finished floor", false, 0, 0, {}},
        {"return, finished", false, 3, 3, {"ReturnDisplay", "ReturnText=Save 15"}},
        {"double, unfinished", true, 2, 3, {"FloorDisplay", "FloorText=Floor 3"}},
        {"double, no machines", true, 0, 0, {"FloorDisplay", "FloorText=Floor 3"}},
        {"double, finished", true, 3, 3, {"FloorText=Floor 3", "ReturnDisplay", "ReturnText=Save 30"}},
    };
    for (const Case& c : cases) {
        for (News news : EVERY_NEWS) {
            SCOPED_TRACE(std::string(c.what) + ", " + Named(news));
            // Clears the counts left by the previous round; otherwise a finished floor could
            // already be known when the exit is made.
            SetMachines(0, 0);  // a floor beginning
            MpReturnTrigger* made = MakeExit(c.doubled);
            SetMachines(c.finished, c.total, news);
            // Read with no frame in between, so the labels must have changed during the event
            // itself.
            std::vector<std::string> shows = Shows(*made);
            EXPECT_EQ(shows, c.shows);
            Engine::Destroy(&made->gameObject());
            Frames(1);
        }
    }
    // On floor 1 the double return names floor 1.
    game->RoomIndex = 0;
    SetMachines(0, 0);
    MpReturnTrigger* first = MakeExit(true);
    SetMachines(0, 2);
    EXPECT_EQ(Shows(*first), (std::vector<std::string>{"FloorDisplay", "FloorText=Floor 1"}));
}

TEST_F(MpReturnExitsTest, TheReturnLeavesTheSessionAsASuccessOnceAndOnlyOnAFinishedFloor) {
    // One below the floor being played, so finishing floor 3 must raise it to 3.
    Core::CountersController::Set(Counter::MaxFloorFinished, 2);
    MakeExit(false);
    Testing::BusRecorder exits(EventEmitter::OnSessionExit);
    Testing::BusRecorder states(EventEmitter::OnStateChange);
    SetMachines(1, 2);
    WalkIn();
    EXPECT_EQ(exits.Entries().size(), 0u) << "an unfinished floor keeps the player";
    WalkOut();

    SetMachines(2, 2);
    WalkIn();
    ASSERT_EQ(exits.Entries().size(), 1u);
    EXPECT_EQ(game->MpExitReason, Types::MpExitReason::Success);
    ASSERT_EQ(states.Entries().size(), 1u);
    EXPECT_EQ(states.Entries()[0].args.at(0), "Loading");
    EXPECT_EQ(Core::CountersController::Get(Counter::MaxFloorFinished), 3);
    EXPECT_EQ(Analytics(), std::vector<std::string>{"mp_win_return room=3"});
    EXPECT_TRUE(exit->IsLeaving());
    EXPECT_EQ(game->UnsafeOil, 15) << "the main scene banks it";

    // The recorder keeps counting from before, so the total must stay at one after both stepping
    // in again and hearing the finished count again.
    WalkOut();
    WalkIn();
    SetMachines(2, 2);
    EXPECT_EQ(exits.Entries().size(), 1u) << "taken once";
}

TEST_F(MpReturnExitsTest, AHigherFloorCounterIsKept) {
    // Above the floor being finished: 7 must not drop to 3.
    Core::CountersController::Set(Counter::MaxFloorFinished, 7);
    MakeExit(false);
    SetMachines(2, 2);
    WalkIn();
    EXPECT_EQ(Core::CountersController::Get(Counter::MaxFloorFinished), 7);
}

TEST_F(MpReturnExitsTest, TheDoubleReturnTakesACoinAndDoublesTheOilWithoutOneNothingHappens) {
    struct Case {
        int coins;
        bool leaves;
        int coinsAfter, oilAfter;
    };
    // With no coin the player stays and the oil remains 15. One coin leaves 0 and gives 30; four
    // coins leave 3 and also give 30, so a single coin is taken however many there are.
    for (Case c : {Case{0, false, 0, 15}, Case{1, true, 0, 30}, Case{4, true, 3, 30}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins");
        game->SetCoins(c.coins);
        // A case that left has doubled the oil and set the exit reason, so both are put back;
        // otherwise the next doubling would start from 30.
        game->UnsafeOil = 15;
        game->MpExitReason = Types::MpExitReason::None;
        MpReturnTrigger* made = MakeExit(true);
        Testing::BusRecorder exits(EventEmitter::OnSessionExit);
        // The analytics log grows over all the cases, so each case counts only what was added
        // after this point.
        const size_t logged = Analytics().size();
        SetMachines(3, 3);
        WalkIn();
        EXPECT_EQ(exits.Entries().size(), c.leaves ? 1u : 0u);
        EXPECT_EQ(game->Coins(), c.coinsAfter);
        EXPECT_EQ(game->UnsafeOil, c.oilAfter);
        EXPECT_EQ(game->MpExitReason, c.leaves ? Types::MpExitReason::Success : Types::MpExitReason::None);
        EXPECT_EQ(Analytics().size() - logged, c.leaves ? 1u : 0u);
        if (c.leaves) {
            EXPECT_EQ(Analytics().back(), "mp_win_return_ad room=3");
        }
        NextCase(*made);
    }
}

TEST_F(MpReturnExitsTest, StandingInTheExitAsTheLastMachineFinishesTakesIt) {
    for (News news : EVERY_NEWS) {
        SCOPED_TRACE(Named(news));
        MpReturnTrigger* made = MakeExit(false);
        Testing::BusRecorder exits(EventEmitter::OnSessionExit);
        // The player enters while one machine is still open, so the entry itself must not count.
        // The later announcement then has to find the player already inside, by each of the three
        // routes.
        SetMachines(1, 2);
        WalkIn();
        ASSERT_EQ(exits.Entries().size(), 0u);
        SetMachines(2, 2, news);
        EXPECT_EQ(exits.Entries().size(), 1u) << "without stepping out and in again";
        NextCase(*made);
    }
}

TEST_F(MpReturnExitsTest, ACharacterOfAnotherPlayerNeverTakesTheExit) {
    MakeExit(false);
    Testing::BusRecorder exits(EventEmitter::OnSessionExit);
    // The teammate has the same tag, the same collider and an exit behaviour of its own, and
    // stands in the exit on a finished floor. Neither tag nor component can therefore decide who
    // leaves; the test's own player remains away.
    GameObject* other = GameObject::Create("Teammate");
    other->SetTag("Player");
    other->AddComponent<Engine::BoxCollider>(Engine::Vector3{0.5f, 1.8f, 0.5f});
    other->AddComponent<Multiplayer::MpExitBehavior>();
    other->transform().SetPosition({0, 0, 0});
    SetMachines(2, 2);
    Frames(2);
    EXPECT_EQ(exits.Entries().size(), 0u);
}
