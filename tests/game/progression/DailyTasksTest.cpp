// The daily task: drawn from the UTC date alone (the same date gives the same task in every run),
// within the tables' ranges and only naming characters the player owns; the profile moved on to a
// new day's task; counted from the bus per type; and shown with its texts and pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Picture.h"
#include "game/core/Common/Helper.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Daily/DailyCountersController.h"
#include "game/progression/Daily/DailyTaskController.h"
#include "game/progression/Daily/DailyTaskListener.h"
#include "game/progression/Daily/DailyTaskRenderer.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/game/progression/DailyTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Daily::DailyCounter;
using Daily::DailyCountersController;
using Daily::DailyTaskController;
using Daily::DailyTaskRenderer;
using Daily::DailyTasks;
using Task = DailyTasks::TaskParams;
using Type = DailyTasks::Type;
using Types::AlteredName;
using Types::CharacterName;
using Types::Items;

namespace {

// Drives a live daily-task controller with a pinned clock and checks what it draws, what it writes
// to the profile and what the screens show. TaskOn sets the date and reads the task, and the first
// read of a new date also clears the profile's counters and claim, so a test that needs progress
// sets it after the read. Counters, the completion check and the texts are static calls that work
// on the current profile. The days of March 2027 pinned in the first test serve the later ones as
// known tasks: day 4 a floor, day 8 an altered, day 14 an item, days 18 and 19 a room.
class DailyTasksTest : public Testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The profile is made before the controller, because reading a task stores its id in the
        // profile.
        game = MakeGameState();
        controller = Engine::GameObject::Create("DailyTask")->AddComponent<DailyTaskController>();
        Step();
    }

    // The task of the date, read as every screen reads it.
    Task TaskOn(std::int64_t unixSeconds) {
        // The clock has to be set first, since the task follows from the date at the moment of the
        // read. It stays pinned there until the next call, so later static calls see the same day.
        Common::Timestamp::SetClockForTests(unixSeconds);
        return controller->GetTask(DailyTaskController::OFFSET);
    }

    // A new controller, as a new scene or a restart makes it: nothing drawn yet.
    void FreshController() {
        // From here until the reassignment below, the old pointer must not be used. The profile is
        // left alone, so its saved task id and counters outlive the controller.
        Engine::Destroy(&controller->gameObject());
        Step();
        controller = Engine::GameObject::Create("DailyTask")->AddComponent<DailyTaskController>();
        Step();
    }

    // Call this before the first read of a date whose floor task is pinned: the characters a
    // player owns decide which ones can be drawn, so a smaller set could give another task. The
    // keys are the enumerators' names as text.
    void OwnEveryCandidate() {
        for (CharacterName c : DailyTasks::Characters)
            game->CharactersUnlocked[std::string(Engine::ToString(c))] = true;
    }

    // Replaced by the result of Restart() in tests that restart, so no copy of the old pointer may
    // be kept across one.
    Core::GameState* game = nullptr;
    DailyTaskController* controller = nullptr;
};

}  // namespace

TEST_F(DailyTasksTest, TheSameDateGivesTheSameTaskInEveryRunFromMidnightToMidnight) {
    OwnEveryCandidate();
    struct Case {
        unsigned day;
        // The braces below fill Id, Type, Floor, Character, Altered, Item, Room, Count and Stars
        // in that order. The first row therefore reads: finish floor 4 as Suk, 4 times, for 2
        // stars.
        Task task;
    };
    // Pinned: a change of the generator or of the order of its draws changes every player's task.
    const Case cases[] = {
        {1, {1418802807, Type::FinishFloorAsCharacterNTimes, 4, CharacterName::Suk, {}, {}, 0, 4, 2}},
        {2, {1687549029, Type::EvadeAlteredNTimes, 0, {}, AlteredName::Vexlo, {}, 0, 3, 1}},
        {4, {619824046, Type::FinishFloorAsCharacterNTimes, 3, CharacterName::Ballie, {}, {}, 0, 3, 1}},
        {8, {1614576103, Type::EvadeAlteredNTimes, 0, {}, AlteredName::Eg, {}, 0, 5, 2}},
        {10, {123834309, Type::FinishFloorAsCharacterNTimes, 5, CharacterName::Pigi, {}, {}, 0, 4, 2}},
        {14, {613757064, Type::CollectNItems, 0, {}, {}, Items::Alarm, 0, 9, 1}},
        {18, {796147858, Type::FinishRoomNTimes, 0, {}, {}, {}, 5, 6, 1}},
        {19, {526450553, Type::FinishRoomNTimes, 0, {}, {}, {}, 1, 6, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("2027-03-" + std::to_string(c.day));
        // From the second case on, the controller still holds the task of the previous case's day,
        // so this read also shows that a new date replaces it.
        EXPECT_EQ(TaskOn(Testing::UnixSeconds(2027, 3, c.day)), c.task);
        // The last second before the next midnight still belongs to the same day.
        EXPECT_EQ(TaskOn(Testing::UnixSeconds(2027, 3, c.day, DailyTaskController::DAY - 1)), c.task);
        // A fresh controller, as after a restart, draws it again without its cache.
        FreshController();
        EXPECT_EQ(TaskOn(Testing::UnixSeconds(2027, 3, c.day, 43200)), c.task);
    }
}

// The dates are fixed, so the sample of 3000 days is the same in every run and the demand that
// each value turns up does not depend on luck.
TEST_F(DailyTasksTest, OverYearsOfDaysEveryTaskStaysInItsRangesAndEveryValueIsDrawn) {
    OwnEveryCandidate();
    std::set<Type> types;
    std::set<CharacterName> characters;
    std::set<AlteredName> altereds;
    std::set<Items> items;
    std::set<int> rooms, stars, floors;
    for (int day = 0; day < 3000; ++day) {
        const Task task = TaskOn(Testing::UnixSeconds(2026, 1, 1) + std::int64_t{day} * DailyTaskController::DAY);
        SCOPED_TRACE(day);
        types.insert(task.Type);
        stars.insert(task.Stars);
        // Works by elimination: the fields in use are checked or collected, then cleared in this
        // copy, and whatever is left must equal an empty task.
        Task unused = task;  // the fields its type uses put back to 0
        unused.Id = 0;
        unused.Type = {};
        unused.Count = 0;
        unused.Stars = 0;
        switch (task.Type) {
            case Type::FinishFloorAsCharacterNTimes:
                characters.insert(task.Character);
                floors.insert(task.Floor);
                // The count's range depends on the type: 3 to 4 for floors, 3 to 5 for altereds, 9
                // to 11 for items and 4 to 7 for rooms.
                EXPECT_TRUE(task.Count == 3 || task.Count == 4) << task.Count;
                unused.Floor = 0;
                unused.Character = {};
                break;
            case Type::EvadeAlteredNTimes:
                altereds.insert(task.Altered);
                EXPECT_TRUE(task.Count >= 3 && task.Count <= 5) << task.Count;
                unused.Altered = {};
                break;
            case Type::CollectNItems:
                items.insert(task.Item);
                EXPECT_TRUE(task.Count >= 9 && task.Count <= 11) << task.Count;
                unused.Item = {};
                break;
            case Type::FinishRoomNTimes:
                rooms.insert(task.Room);
                EXPECT_TRUE(task.Count >= 4 && task.Count <= 7) << task.Count;
                unused.Room = 0;
                break;
        }
        // Catches a value left over from another type. An evade task that also carried room 5, for
        // example, would still have Room set here and fail.
        EXPECT_EQ(unused, Task{});
    }
    EXPECT_EQ(types.size(), 4u);
    // Only the sizes are compared, which works as long as the table lists no character twice; a
    // repeated entry would make the table larger than the set. The altereds and items below rely
    // on the same rule.
    EXPECT_EQ(characters.size(), DailyTasks::Characters.size());
    EXPECT_EQ(altereds.size(), DailyTasks::Altereds.size());
    EXPECT_EQ(items.size(), DailyTasks::Items.size());
    EXPECT_EQ(rooms, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(floors, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(stars, (std::set<int>{1, 2}));
}

TEST_F(DailyTasksTest, ATaskNeverAsksForACharacterThePlayerDoesNotOwn) {
    // With nothing bought, any character a task names must still count as unlocked, but no floor
    // task is required to come up.
    const std::vector<std::vector<CharacterName>> bought = {
        {}, {CharacterName::Ballie}, {CharacterName::Roro, CharacterName::Pigi, CharacterName::Sam}};
    for (const auto& extra : bought) {
        // Drops the previous round's purchases; otherwise Ballie would still be owned in the third
        // round and the check would be looser than it looks.
        game->CharactersUnlocked.clear();
        for (CharacterName c : extra) game->CharactersUnlocked[std::string(Engine::ToString(c))] = true;
        // Drawn afresh for this profile.
        FreshController();
        std::set<CharacterName> asked;
        for (int day = 0; day < 400; ++day) {
            const Task task = TaskOn(Testing::UnixSeconds(2026, 1, 1) + std::int64_t{day} * DailyTaskController::DAY);
            // Tasks of other types leave Character at its zero value, which says nothing about
            // ownership.
            if (task.Type != Type::FinishFloorAsCharacterNTimes) continue;
            EXPECT_TRUE(Common::Helper::IsCharacterUnlocked(*game, task.Character))
                << Engine::ToString(task.Character) << " on day " << day;
            asked.insert(task.Character);
        }
        // The opposite direction: without it, a draw that ignored purchases altogether would pass
        // the check above.
        for (CharacterName c : extra) EXPECT_TRUE(asked.contains(c)) << "a bought character is asked for too";
    }
}

TEST_F(DailyTasksTest, TheFirstReadOfANewDayWipesTheProgressAndTheClaimAndReadsWithinTheDayKeepThem) {
    const Task first = TaskOn(Testing::UnixSeconds(2027, 3, 1, 10));
    // Reading the task is what stores its id; the test makes no other call for it.
    EXPECT_EQ(game->DailyTaskId(), first.Id);
    // Two counters and the claim are set, so that both the keeping and the wiping are seen on more
    // than one value.
    DailyCountersController::Set(DailyCounter::FloorFinished, 2);
    DailyCountersController::Inc(DailyCounter::AlteredEvaded);
    game->SetIsDailyTaskCompleted(true);

    EXPECT_EQ(TaskOn(Testing::UnixSeconds(2027, 3, 1, DailyTaskController::DAY - 1)), first);
    EXPECT_EQ(DailyCountersController::Get(DailyCounter::FloorFinished), 2);
    EXPECT_EQ(DailyCountersController::Get(DailyCounter::AlteredEvaded), 1);
    EXPECT_TRUE(game->IsDailyTaskCompleted());

    // Restarted within the day, the saved progress is still the day's.
    game = Restart();
    controller = Engine::GameObject::Create("DailyTask")->AddComponent<DailyTaskController>();
    Step();
    // The new controller has nothing cached, so it must recognise the day from the id in the
    // profile; if it took its first draw for a new task, the 2 would be lost.
    EXPECT_EQ(TaskOn(Testing::UnixSeconds(2027, 3, 1, 20)), first);
    EXPECT_EQ(DailyCountersController::Get(DailyCounter::FloorFinished), 2);
    EXPECT_TRUE(game->IsDailyTaskCompleted());

    // Midnight exactly is already the new day.
    const Task next = TaskOn(Testing::UnixSeconds(2027, 3, 2));
    EXPECT_NE(next.Id, first.Id);
    EXPECT_EQ(game->DailyTaskId(), next.Id);
    // The map itself must be empty, not merely hold zeros.
    EXPECT_TRUE(game->DailyCounters.empty());
    EXPECT_FALSE(game->IsDailyTaskCompleted());
    // No controller is made after this restart, so the values below come from the saved profile
    // and not from a second wipe.
    game = Restart();
    EXPECT_EQ(game->DailyTaskId(), next.Id) << "saved";
    EXPECT_TRUE(game->DailyCounters.empty());
}

TEST_F(DailyTasksTest, EachTypeCountsOnlyTheEventsThatMatchItsTask) {
    OwnEveryCandidate();
    // The listener is what turns bus events into counts; the controller alone is not asked to.
    Engine::GameObject::Create("DailyTaskListener")->AddComponent<Daily::DailyTaskListener>();
    Step();
    struct Case {
        unsigned day;  // of March 2027, whose task the events meet
        // Held as a function so that the event goes out only after the day's task is drawn and the
        // counters are cleared.
        std::function<void()> raise;
        // Counts added by one event, 1 for a match and 0 otherwise.
        int counted;
    };
    using E = EventEmitter;
    // Day 4: floor 3 as Ballie; day 8: evade Eg; day 14: collect Alarm; day 18: finish room 5.
    const Case cases[] = {
        {4, [] { E::EmitTryIncCharacterFloorCounter(CharacterName::Ballie, 3); }, 1},
        {4, [] { E::EmitTryIncCharacterFloorCounter(CharacterName::Ballie, 4); }, 0},
        {4, [] { E::EmitTryIncCharacterFloorCounter(CharacterName::Rollie, 3); }, 0},
        {4, [] { E::EmitTryIncRoomFinishedCounter(3); }, 0},
        {8, [] { E::EmitTryIncAlteredEvadeCounter(AlteredName::Eg); }, 1},
        {8, [] { E::EmitTryIncAlteredEvadeCounter(AlteredName::Suk); }, 0},
        {8, [] { E::EmitTryIncItemCollectedCounter(Items::Alarm); }, 0},
        {14, [] { E::EmitTryIncItemCollectedCounter(Items::Alarm); }, 1},
        {14, [] { E::EmitTryIncItemCollectedCounter(Items::Beans); }, 0},
        {18, [] { E::EmitTryIncRoomFinishedCounter(5); }, 1},
        {18, [] { E::EmitTryIncRoomFinishedCounter(1); }, 0},
        {18, [] { E::EmitTryIncCharacterFloorCounter(CharacterName::Ballie, 3); }, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        const Task task = TaskOn(Testing::UnixSeconds(2027, 3, c.day));
        // Several cases share a day, and a second read within a day keeps the counters. Without
        // this, the second case of day 4 would start from the 2 the first one left.
        game->SetDailyCounters({});
        // Made anew for each case, so it holds only the show events this case causes.
        Testing::BusRecorder shows(E::OnDailyCounterShow);
        // Raised twice to tell adding from setting: a match must end at 2, not at 1.
        c.raise();
        c.raise();
        const DailyCounter counter = DailyTaskController::CounterOf(task.Type);
        EXPECT_EQ(DailyCountersController::Get(counter), 2 * c.counted);
        EXPECT_EQ(shows.Texts().size(), static_cast<size_t>(2 * c.counted));
        int total = 0;
        // The sum over the whole map finds a count that landed elsewhere. On day 4 the event for
        // room 3 shares its number with the task's floor 3, yet must move neither the floor
        // counter nor the room counter.
        for (const auto& [name, value] : game->DailyCounters) total += value;
        EXPECT_EQ(total, 2 * c.counted) << "no other counter moves";
    }
}

TEST_F(DailyTasksTest, TheTaskIsCompleteAtItsCountAndAboveAndOnceClaimedWhateverTheCounters) {
    const Task task = TaskOn(Testing::UnixSeconds(2027, 3, 8));  // evade Eg 5 times
    // The counters below are chosen around 5: one short at 4, exactly met at 5 and above at 9.
    // Another count would make them meaningless, so the test stops here.
    ASSERT_EQ(task.Count, 5);
    struct Case {
        int counter;
        bool claimed;
        bool complete;
    };
    const Case cases[] = {{0, false, false}, {4, false, false}, {5, false, true},
                          {9, false, true},  {0, true, true},   {4, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.counter) + (c.claimed ? " claimed" : ""));
        DailyCountersController::Set(DailyCounter::AlteredEvaded, c.counter);
        // Written in every case, since a claim left from the case before would by itself make the
        // task complete.
        game->SetIsDailyTaskCompleted(c.claimed);
        EXPECT_EQ(DailyTaskController::IsCurrentTaskCompleted(task), c.complete);
    }
    DailyCountersController::Set(DailyCounter::FloorFinished, 9);
    // The last case left the claim set, which would hide the result of the counters.
    game->SetIsDailyTaskCompleted(false);
    DailyCountersController::Set(DailyCounter::AlteredEvaded, 0);
    EXPECT_FALSE(DailyTaskController::IsCurrentTaskCompleted(task)) << "only the counter of its own type counts";
}

TEST_F(DailyTasksTest, TheTextsShowTheTaskItsProgressItsRewardAndTheTimeLeftInTheDay) {
    OwnEveryCandidate();
    struct Case {
        unsigned day;
        int counter;
        const char* sentence;
        const char* progress;
        const char* reward;
        const char* debug;
    };
    // The sentence ends where the picture takes over, so it names the floor but not the character
    // or the room. Progress is not capped at the goal: 7 evades of 5 read as 7/5.
    const Case cases[] = {
        {4, 0, "Finish floor 3 as", "0/3", "Get 1", "FinishFloorAsCharacterNTimes"},
        {8, 7, "Evade", "7/5", "Get 2", "EvadeAlteredNTimes"},
        {14, 2, "Collect", "2/9", "Get 1", "CollectNItems"},
        {18, 1, "Finish room", "1/6", "Get 1", "FinishRoomNTimes"},
    };
    for (const Case& c : cases) {
        const Task task = TaskOn(Testing::UnixSeconds(2027, 3, c.day));
        // Set after the read, because each case is a new day and its first read wipes the
        // counters.
        DailyCountersController::Set(DailyTaskController::CounterOf(task.Type), c.counter);
        EXPECT_EQ(DailyTaskRenderer::RenderTaskString(task), c.sentence);
        EXPECT_EQ(DailyTaskRenderer::RenderTaskCounter(task), c.progress);
        EXPECT_EQ(DailyTaskRenderer::RenderStarLabel(task), c.reward);
        EXPECT_EQ(DailyTaskRenderer::RenderTaskDebug(task), c.debug);
    }
    struct Clock {
        std::int64_t intoDay;
        int remaining;
        const char* timer;
    };
    // The time left is 86400 minus the seconds since midnight: 12:34:56 is 45296 seconds, which
    // leaves 41104, or 11:25:04. A full day is shown as 00:00:00 because the hours wrap at 24.
    for (const Clock& c : {Clock{0, 86400, "Time remaining 00:00:00"}, Clock{1, 86399, "Time remaining 23:59:59"},
                           Clock{86399, 1, "Time remaining 00:00:01"},
                           Clock{12 * 3600 + 34 * 60 + 56, 41104, "Time remaining 11:25:04"}}) {
        Common::Timestamp::SetClockForTests(Testing::UnixSeconds(2027, 3, 1, c.intoDay));
        EXPECT_EQ(DailyTaskController::GetRemainingSeconds(), c.remaining);
        EXPECT_EQ(DailyTaskRenderer::RenderTaskTimer(), c.timer);
    }
}

TEST_F(DailyTasksTest, TheIconIsThePictureOfWhatTheTaskNames) {
    OwnEveryCandidate();
    // Each call makes a separate picture, so comparing pointers tells which one was chosen.
    auto picture = [] { return Engine::UI::Picture::FromVector({64, 64}, nullptr); };
    auto* renderer = Engine::GameObject::Create("Renderer")->AddComponent<DailyTaskRenderer>();
    const auto ballie = picture(), eg = picture(), alarm = picture(), room5 = picture();
    // Names and pictures are paired by position. The wanted character, item and room stand second
    // in their lists, so a lookup that just took the first picture would fail.
    renderer->CharactersSpritesNames = {CharacterName::Rollie, CharacterName::Ballie};
    renderer->CharactersSprites = {picture(), ballie};
    renderer->AlteredsSpritesNames = {AlteredName::Eg};
    renderer->AlteredsSprites = {eg};
    renderer->ItemsSpritesNames = {Items::Beans, Items::Alarm};
    renderer->ItemsSprites = {picture(), alarm};
    // Only 4 and 5 get a picture; 6 has no partner.
    renderer->RoomsSpritesIndices = {4, 5, 6};
    renderer->RoomsSprites = {picture(), room5};  // one short: logged, the pairs given still count
    // Announced before the step, since the lists are checked while it runs.
    ExpectLogError("3 rooms but 2 pictures");
    Step();
    ASSERT_EQ(DailyTaskRenderer::Current(), renderer);
    EXPECT_EQ(renderer->RenderTaskIcon(TaskOn(Testing::UnixSeconds(2027, 3, 4))), ballie);
    EXPECT_EQ(renderer->RenderTaskIcon(TaskOn(Testing::UnixSeconds(2027, 3, 8))), eg);
    EXPECT_EQ(renderer->RenderTaskIcon(TaskOn(Testing::UnixSeconds(2027, 3, 14))), alarm);
    EXPECT_EQ(renderer->RenderTaskIcon(TaskOn(Testing::UnixSeconds(2027, 3, 18))), room5);
    ExpectLogError("no picture for room 1");
    // Day 19 asks for room 1, which is not among the listed rooms.
    EXPECT_EQ(renderer->RenderTaskIcon(TaskOn(Testing::UnixSeconds(2027, 3, 19))), nullptr);
}
