// The floor controller: the start jobs one a frame and what each raises, the theme choice, the object
// and altered counts, where altered characters stand and which kinds open a floor, the re-entry timeout,
// clean-ups that leave nothing behind, the player character, a peer without access, the announcement
// once per profile and the world trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/core/Common/Jobs.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Registries/SpawnableRegistry.h"
#include "game/world/Level/ILevelState.h"
#include "game/world/Level/ISpawnable.h"
#include "tests/game/world/LevelTestSupport.h"
#include "tests/support/BusRecorder.h"

using Core::EventEmitter;
using Engine::GameObject;
using Engine::Vector3;
using Level::LevelController;
using Types::AlteredName;
using Types::Cards;
using Types::Rooms;

namespace {

// The tests share one pattern: MakeController sets up a controller, Init or StartFloor runs it,
// and the outcome is read from live objects, the controller's state and the trace lines. The trace
// keeps growing until a test clears it, so a check on one floor or frame clears it first.
class LevelControllerTest : public Testing::FloorFixture {
protected:
    // Every floor of the first run plays the fourth theme; under variant 44 on the small floor that is
    // always the same four rooms.
    void FirstRunSmallFloor() {
        // A session count of 1 is what marks the first run. Variant 44 gives that run's floors two
        // layers where another variant gives four, so these settings must be in place before the
        // floor starts.
        game->SetSpSessionsCount(1);
        game->SetVar(44);
    }
    // Objects a floor spawns, by template.
    static int FloorObjects() {
        // The names are listed by hand, so a template missing here would go unnoticed when left
        // behind by a clean-up. Of the altered characters it counts Vexlo alone, which fits tests
        // that keep the default kinds.
        int count = 0;
        for (const char* name : {"Machine", "ItemBox", "Disc", "TV", "Switch", "Barrel", "AlteredVexlo"}) {
            count += Count(name);
        }
        return count;
    }
    // A field of the spawn lines of altered characters, in the order placed.
    std::vector<std::string> AlteredSpawns(const std::string& key) const {
        // The template prefix picks out the altered characters, since machines, discs and the rest
        // write spawn lines too. Values stay text in trace order; a caller that wants numbers
        // converts them.
        std::vector<std::string> values;
        for (const std::string& line : Traced("spawn")) {
            if (FieldOf(line, "template").starts_with("Altered")) values.push_back(FieldOf(line, key));
        }
        return values;
    }
    // Two objects on one point collapse into a single entry. A set as large as the number of
    // objects therefore proves that each stands on a point of its own.
    static std::set<std::string> Positions(const std::vector<GameObject*>& objects) {
        std::set<std::string> positions;
        for (GameObject* object : objects) {
            positions.insert(Testing::BusRecorder::ArgText(object->transform().position()));
        }
        return positions;
    }
};

// The two cards shape the expected counts: Blizzard adds the barrel job and its nine barrels, TV
// adds one television. With no box or disc card held, the card floor keeps its basic three boxes
// and two discs.
TEST_F(LevelControllerTest, StartJobsRunOnePerFrameInOrderAndTheThemeIsAnnouncedASecondLater) {
    FirstRunSmallFloor();
    game->StackCards = {Cards::Blizzard, Cards::TV};
    GameObject* surfaces = GameObject::Create("Navigation");
    auto* walk = surfaces->AddComponent<Engine::NavMeshSurface>();
    auto* fly = surfaces->AddComponent<Engine::NavMeshSurface>();
    LevelController* controller = MakeController([&](LevelController& c) {
        c.CardsEnabled = true;
        c.MachinesCount = 3;
        c.AlteredsCount = 2;
        c.NavMeshList = {walk, fly};
    });
    // The recorder is made before Init, so an event raised inside Init itself would also be caught
    // and would spoil the expected list.
    Testing::BusRecorder bus(EventEmitter::OnMachineCountSet, EventEmitter::OnFinishedMachinesSet,
                             EventEmitter::OnSound, EventEmitter::OnAnnounceRoom);

    controller->Init();
    EXPECT_TRUE(Traced("job").empty()) << "nothing runs inside Init";
    // Each entry pairs the traced name of a job with what must hold straight after its frame. The
    // order of the array is the order the jobs must run in, so a new job needs its entry in the
    // right place.
    struct Expect {
        const char* job;
        std::function<void()> check;
    };
    auto* state = controller->State.Get();
    const Expect frames[] = {
        {"generate",
         [&] {
             EXPECT_TRUE(state->GetHasLevel());
             EXPECT_EQ(generators[3]->Rooms().size(), 4u);
             // The rooms' points registered in the frame they were built.
             EXPECT_EQ(Registries::MachinePointsRegistry::Current()->MainList.size(), 4u);
         }},
        {"switch", [&] { EXPECT_EQ(Positions(Live("Switch")), std::set<std::string>{"(1, 0, 2)"}); }},
        {"machines",
         [&] {
             EXPECT_EQ(Count("Machine"), 3);
             EXPECT_TRUE(state->GetHasMachines());
             EXPECT_EQ(game->TotalMachines, 3);
         }},
        {"item_boxes", [&] { EXPECT_EQ(Count("ItemBox"), 3); }},
        {"discs", [&] { EXPECT_EQ(Count("Disc"), 2); }},
        {"tvs", [&] { EXPECT_EQ(Count("TV"), 1); }},
        {"barrels",
         [&] {
             EXPECT_EQ(Count("Barrel"), 4) << "nine asked for, four points";
             // All floor objects stand by now and the surface is still empty. Navigation comes as
             // the next job, after the objects and before the altered characters.
             EXPECT_FALSE(walk->hasData());
         }},
        {"navigation",
         [&] {
             EXPECT_TRUE(walk->hasData());
             EXPECT_TRUE(fly->hasData());
             EXPECT_EQ(Count("AlteredVexlo"), 0);
         }},
        {"altereds",
         [&] {
             EXPECT_EQ(Count("AlteredVexlo"), 2);
             EXPECT_TRUE(state->GetHasAltereds());
             // The altered characters being in place doesn't make the floor ready. Only the finish
             // job sets IsInit, so code that waits for readiness must not go by the earlier flags.
             EXPECT_FALSE(controller->IsInit());
         }},
        {"finish", [&] { EXPECT_TRUE(controller->IsInit()); }},
    };
    std::vector<std::string> seen;
    for (const Expect& frame : frames) {
        SCOPED_TRACE(frame.job);
        // Clearing before each frame leaves only that frame's lines. The comparison with a
        // one-element list then fails both when no job ran and when two ran in one frame.
        trace.clear();
        Frames();
        EXPECT_EQ(TracedField("job", "job"), std::vector<std::string>{frame.job});
        frame.check();
        // Each event is stored with the job that raised it, and the recorder is emptied
        // afterwards. The final comparison thus checks the frame of an event as well as its order.
        for (const std::string& text : bus.Texts()) seen.push_back(std::string(frame.job) + ": " + text);
        bus.Clear();
    }
    // The ten job frames took 0.02 s each, 0.2 s in all, so 0.7 s more comes to 0.9 s and the
    // announcement must still be outstanding. The next 0.16 s reaches 1.06 s, just past the full
    // second.
    Seconds(0.7);  // 0.9 s after Init
    EXPECT_TRUE(bus.Texts().empty());
    Seconds(0.16);
    for (const std::string& text : bus.Texts()) seen.push_back("one second on: " + text);
    // The machine count is raised twice, once when the machines are spawned and again at the
    // finish. Listeners must therefore accept a repeat of the event.
    EXPECT_EQ(seen, (std::vector<std::string>{"machines: OnMachineCountSet()", "finish: OnMachineCountSet()",
                                              "finish: OnFinishedMachinesSet()", "finish: OnSound(Elevator)",
                                              "one second on: OnAnnounceRoom(Museum)"}));
    EXPECT_EQ(controller->Current(), controller);
}

TEST_F(LevelControllerTest, TheFirstRunPlaysTheFourthThemeSmallOnlyUnderVariant44) {
    struct Case {
        int var;
        int layers;
    };
    // Two layers for variant 44 and four for 43: the variant changes the size of the floor while
    // the theme stays the same in both cases.
    for (const Case& c : {Case{44, 2}, Case{43, 4}}) {
        SCOPED_TRACE(c.var);
        game->SetSpSessionsCount(1);
        game->SetVar(c.var);
        LevelController* controller = MakeController();
        for (int floor = 0; floor < 2; ++floor) {
            trace.clear();
            StartFloor(*controller);
            // The second floor gets index 3 again although that theme has already been used and
            // the others have not. The first run thus bypasses the least-used choice.
            EXPECT_EQ(controller->GetGenerator(), 3);
            EXPECT_EQ(game->Room, Rooms::Museum);
            // What the generator itself was asked for, and what the floor line says.
            EXPECT_EQ(TracedField("map", "depth"), std::vector<std::string>{std::to_string(c.layers)});
            EXPECT_EQ(TracedField("floor_start", "layers"), std::vector<std::string>{std::to_string(c.layers)});
            controller->Cleanup();
        }
        // The uses add up over both floors. Cleanup must not reset them, because the choice of
        // theme in later runs depends on these numbers.
        EXPECT_EQ(controller->GeneratorUses()[3].second, 2);
        Engine::Destroy(&controller->gameObject());
        Frames();
    }
}

TEST_F(LevelControllerTest, EachFloorsTracedSeedIsItsOwnAndRebuildsThatFloorsMap) {
    game->SetSpSessionsCount(1);  // the same theme on every floor: one generator builds them all
    LevelController* controller = MakeController();
    std::vector<std::string> seeds, maps;
    for (int floor = 0; floor < 2; ++floor) {
        trace.clear();
        StartFloor(*controller);
        // The seed and the map are read before Cleanup while the trace holds this floor alone, so
        // index 0 is the right line for each.
        seeds.push_back(TracedField("floor_start", "seed").at(0));
        maps.push_back(TracedField("map", "cells").at(0));
        controller->Cleanup();
    }
    EXPECT_NE(seeds[0], seeds[1]);
    EXPECT_NE(maps[0], maps[1]);
    // The replay goes straight to the generator, without the controller. It works only if the
    // traced seed is the one the generator started from before its first draw for that floor; a
    // seed noted after a draw would give other cells.
    Generator* generator = generators.at(static_cast<size_t>(controller->GetGenerator()));
    for (size_t floor = 0; floor < seeds.size(); ++floor) {
        SCOPED_TRACE(seeds[floor]);
        // The digits are checked first because std::stoull also accepts a leading minus and wraps
        // the value round. A seed printed as a signed number would otherwise slip through.
        ASSERT_EQ(seeds[floor].find_first_not_of("0123456789"), std::string::npos) << "an unsigned whole number";
        generator->RandomSource() = Engine::Random(std::stoull(seeds[floor]));
        trace.clear();
        generator->Generate(4);
        EXPECT_EQ(TracedField("map", "cells"), std::vector<std::string>{maps[floor]});
        // The replayed map is cleared so that the second seed builds on an empty generator, as it
        // did when the floor was first laid.
        generator->Cleanup();
    }
}

TEST_F(LevelControllerTest, LaterRunsTakeALeastUsedThemeAndDrawAmongTheTied) {
    WithoutRooms();
    // The first run used the fourth theme twice; later runs catch the others up before it comes again.
    game->SetSpSessionsCount(1);
    // The same controller is kept from the first run into the later ones, since it holds the use
    // counts that the choice is made from.
    LevelController* controller = MakeController();
    for (int floor = 0; floor < 2; ++floor) {
        StartFloor(*controller);
        controller->Cleanup();
    }
    game->SetSpSessionsCount(2);
    std::vector<int> picks;
    for (int floor = 0; floor < 10; ++floor) {
        // The counts are copied before the start because StartFloor raises the count of the theme
        // it picks. Compared afterwards, a correct pick could look like one used too often.
        std::vector<int> before;
        for (const auto& [generator, uses] : controller->GeneratorUses()) before.push_back(uses);
        trace.clear();
        StartFloor(*controller);
        const int pick = controller->GetGenerator();
        picks.push_back(pick);
        EXPECT_EQ(before[static_cast<size_t>(pick)], *std::min_element(before.begin(), before.end()))
            << "floor " << floor << " took a theme used more often than another";
        EXPECT_EQ(game->Room, THEMES[pick]);
        EXPECT_EQ(TracedField("floor_start", "layers"), std::vector<std::string>{"4"});
        controller->Cleanup();
    }
    // After the first run the uses stand at 0, 0, 0, 2. The next three floors must then take
    // themes 0, 1 and 2 once each, in whatever order the draw gives; the three after them do so
    // again, and only at 2, 2, 2, 2 does the fourth theme tie.
    EXPECT_EQ(std::set<int>(picks.begin(), picks.begin() + 3), (std::set<int>{0, 1, 2}));

    // Which of the tied themes comes first is the controller's draw.
    std::set<int> firstPicks;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        LevelController* fresh = MakeController();
        // The seed goes in between MakeController and StartFloor, because the draw among the tied
        // themes is made during the start. Twenty seeds have to bring at least three different
        // themes to the front.
        fresh->RandomSource() = Engine::Random(seed);
        StartFloor(*fresh);
        firstPicks.insert(fresh->GetGenerator());
        fresh->Cleanup();
        Engine::Destroy(&fresh->gameObject());
    }
    EXPECT_GE(firstPicks.size(), 3u);
}

TEST_F(LevelControllerTest, ObjectCountsFollowTheCardsOrTheFixedSettings) {
    WithoutRooms();
    struct Case {
        const char* name;
        bool cards;
        std::vector<Cards> stack;
        bool tutorial;
        int sessions;
        int roomIndex;
        int machines, boxes, discs, tvs, barrels;
    };
    // Eight cards of each kind pass both caps: 3 boxes plus 8 would be 11 and 2 discs plus 8 would
    // be 10, and both must stop at 9.
    std::vector<Cards> many(8, Cards::BoxPlus);
    many.insert(many.end(), 8, Cards::DiscPlus);
    // RoomIndex counts from 0, so index 2 is floor 3, the TVStartFloor set below, and index 0 lies
    // before it. On card floors the televisions follow the TV cards instead: with none held, even
    // index 5 gives none.
    const Case cases[] = {
        {"fixed counts on floor 1, before the TV floor", false, {}, false, 3, 0, 4, 2, 3, 0, 0},
        {"fixed counts from the TV floor on", false, {}, false, 3, 2, 4, 2, 3, 2, 0},
        {"fixed counts ignore a blizzard card", false, {Cards::Blizzard, Cards::TV}, false, 3, 0, 4, 2, 3, 0, 0},
        {"tutorial floor in the first run: one machine", false, {}, true, 1, 0, 1, 2, 3, 0, 0},
        {"tutorial floor from the second run on", false, {}, true, 2, 0, 4, 2, 3, 0, 0},
        {"cards: none held", true, {}, false, 3, 5, 4, 3, 2, 0, 0},
        {"cards: two boxes, a disc, two TVs",
         true,
         {Cards::BoxPlus, Cards::TV, Cards::DiscPlus, Cards::BoxPlus, Cards::TV},
         false,
         3,
         0,
         4,
         5,
         3,
         2,
         0},
        {"cards: eight boxes and discs hit the caps", true, many, false, 3, 0, 4, 9, 9, 0, 0},
        {"cards: the blizzard brings barrels", true, {Cards::Blizzard}, false, 3, 0, 4, 3, 2, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a rebuilt world, so objects, cards and points of the previous case
        // can't add to its counts.
        Rebuild();
        WithoutRooms();
        // Twelve points of each kind exceed the largest count in the table, nine. The counts are
        // therefore limited by the rules under test and never by a shortage of points.
        ScenePoints<Level::MachinePoint>(12);
        ScenePoints<Level::ItemBoxPoint>(12);
        ScenePoints<Level::DiscPoint>(12);
        ScenePoints<Level::TVPoint>(12);
        ScenePoints<Level::BarrelPoint>(12);
        game->SetSpSessionsCount(c.sessions);
        game->RoomIndex = c.roomIndex;
        game->StackCards = c.stack;
        // The fixed settings are given on card floors too, with values unlike the card results.
        // Without cards held, 3 boxes and 2 discs rather than the set 2 and 3 show that the
        // settings are ignored there; the machine count holds in both modes.
        LevelController* controller = MakeController([&](LevelController& l) {
            l.CardsEnabled = c.cards;
            l.IsTutorialEnabled = c.tutorial;
            l.MachinesCount = 4;
            l.ItemBoxesCount = 2;
            l.DiscsCount = 3;
            l.TVCount = 2;
            l.TVStartFloor = 3;
            l.AlteredsCount = 0;
        });
        StartFloor(*controller);
        EXPECT_EQ(Count("Machine"), c.machines);
        EXPECT_EQ(game->TotalMachines, c.machines);
        EXPECT_EQ(Count("ItemBox"), c.boxes);
        EXPECT_EQ(Count("Disc"), c.discs);
        EXPECT_EQ(Count("TV"), c.tvs);
        EXPECT_EQ(Count("Barrel"), c.barrels);
        EXPECT_EQ(Traced("job").size(), c.cards ? 10u : 9u) << "the barrel job is queued only with cards";
        // A random subset of the points: each object on a point of its own.
        EXPECT_EQ(Positions(Live("ItemBox")).size(), static_cast<size_t>(c.boxes));
    }
}

// The light switch is a battle-pass reward (from level 2); a floor of fixed counts may still take the
// Blizzard card's barrels when it is set to (the online floor does).
TEST_F(LevelControllerTest, TheSwitchWaitsForItsLevelAndBlizzardBarrelsComeWithTheCardAlone) {
    // The job count is checked apart from the barrel count because they depend on different
    // things. With BlizzardBarrels set and no card held, the barrel job is queued, making 10 jobs,
    // yet it spawns nothing.
    struct Case {
        const char* name;
        // SWITCH_EXP is the experience at which level 2 begins, so one less is the last value of
        // level 1. The pair pins the boundary exactly.
        int exp;
        bool blizzardBarrels;
        std::vector<Cards> stack;
        int switches, barrels;
        size_t jobs;
    };
    const Case cases[] = {
        {"level 1: no switch", SWITCH_EXP - 1, false, {}, 0, 0, 9},
        {"level 2: the switch", SWITCH_EXP, false, {}, 1, 0, 9},
        {"fixed counts ignore the card without the setting", SWITCH_EXP, false, {Cards::Blizzard}, 1, 0, 9},
        {"fixed counts with the setting and no card", SWITCH_EXP, true, {}, 1, 0, 10},
        {"fixed counts with the setting and the card", SWITCH_EXP, true, {Cards::Blizzard}, 1, 9, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        WithoutRooms();
        ScenePoints<Level::BarrelPoint>(12);
        game->SetExp(c.exp);
        game->StackCards = c.stack;
        LevelController* controller =
            MakeController([&](LevelController& l) { l.BlizzardBarrels = c.blizzardBarrels; });
        StartFloor(*controller);
        EXPECT_EQ(Count("Switch"), c.switches);
        // The position is checked only where a switch is expected, since the level 1 case has none
        // standing there to compare.
        if (c.switches) {
            EXPECT_EQ(Positions(Live("Switch")), std::set<std::string>{"(1, 0, 2)"});
        }
        EXPECT_EQ(Count("Barrel"), c.barrels);
        EXPECT_EQ(Traced("job").size(), c.jobs);
    }
}

TEST_F(LevelControllerTest, FewerPointsThanAskedGiveFewerObjectsAndACountOfNoneGivesNone) {
    WithoutRooms();
    // Two points for five machines: comparing the set of positions shows that both points are
    // taken and neither is used twice.
    const std::vector<GameObject*> points = ScenePoints<Level::MachinePoint>(2);
    ScenePoints<Level::DiscPoint>(3);
    LevelController* controller = MakeController([](LevelController& c) {
        c.MachinesCount = 5;
        // A negative count has to act as none. Three disc points are present, so the absence of
        // discs comes from the count and not from missing points.
        c.DiscsCount = -1;
    });
    StartFloor(*controller);
    EXPECT_EQ(Positions(Live("Machine")), Positions(points));
    EXPECT_EQ(game->TotalMachines, 2) << "the total is what was spawned";
    EXPECT_EQ(game->FinishedMachines, 0);
    // Nothing finished out of two is not complete. The answer follows the two totals in the game
    // state, so setting FinishedMachines to 2 is enough to change it.
    EXPECT_FALSE(controller->AllMachinesFinished());
    game->FinishedMachines = 2;
    EXPECT_TRUE(controller->AllMachinesFinished());
    EXPECT_EQ(Count("Disc"), 0);
}

TEST_F(LevelControllerTest, AlteredCountGrowsWithTheFloorsOrTheCardsUpToTheCap) {
    WithoutRooms();
    struct Case {
        bool cards;
        int alteredCards;
        int base;
        int floorsToAdd;
        int floor;  // from 1
        int expected;
    };
    // Without cards the count is the base plus the floor divided by floorsToAdd in whole numbers,
    // at most 9. For base 2 and step 3, floor 5 gives 2 + 1 = 3, floor 20 gives 2 + 6 = 8 and
    // floor 40 would give 15, held at 9. A step of 0 adds nothing and must not be divided by. With
    // cards the floor doesn't matter: 2 + 3 cards is 5, and 2 + 12 is again held at 9.
    const Case cases[] = {
        {false, 0, 2, 3, 1, 2},  {false, 0, 2, 3, 2, 2},  {false, 0, 2, 3, 3, 3},  {false, 0, 2, 3, 5, 3},
        {false, 0, 2, 3, 6, 4},  {false, 0, 2, 3, 20, 8}, {false, 0, 2, 3, 21, 9}, {false, 0, 2, 3, 40, 9},
        {false, 3, 2, 0, 10, 2}, {true, 3, 2, 3, 10, 5},  {true, 0, 2, 3, 10, 2},  {true, 12, 2, 3, 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cards " + std::to_string(c.cards) + " with " + std::to_string(c.alteredCards) + ", floor " +
                     std::to_string(c.floor));
        Rebuild();
        WithoutRooms();
        ScenePoints<Level::SpawnPoint>(12);
        // The table counts floors from 1 and RoomIndex from 0. Dropping the subtraction would move
        // each step of the growth one floor early.
        game->RoomIndex = c.floor - 1;
        game->StackCards.assign(static_cast<size_t>(c.alteredCards), Cards::AlteredPlus);
        LevelController* controller = MakeController([&](LevelController& l) {
            l.CardsEnabled = c.cards;
            l.AlteredsCount = c.base;
            l.FloorsToAddAltereds = c.floorsToAdd;
        });
        StartFloor(*controller);
        EXPECT_EQ(Count("AlteredVexlo"), c.expected);
    }
}

TEST_F(LevelControllerTest, AlteredCharactersStandOnTheFarthestPointsTheNearestOfThemFirst) {
    WithoutRooms();
    struct Case {
        int points;
        int altereds;
        std::vector<double> xs;  // of the altered characters, in the order placed
    };
    // Points at 1..n units from the controller, registered out of order.
    for (const Case& c : {Case{10, 3, {8, 9, 10}}, Case{2, 4, {1, 2, 2, 2}}}) {
        SCOPED_TRACE(c.points);
        Rebuild();
        WithoutRooms();
        for (int i = 0; i < c.points; ++i) {
            // Multiplying by 7 shuffles the distances without repeating one, because 7 shares no
            // factor with 10 or 2. For ten points the order is 1, 8, 5, 2, 9, 6, 3, 10, 7, 4, so a
            // controller that relied on the order of registration would fail.
            const int distance = (i * 7) % c.points + 1;
            GameObject* point = GameObject::Create("Spawn point " + std::to_string(distance));
            // The turn is ten degrees for each unit of distance, so every point has its own
            // rotation. The check below can then work out the expected rotation from where a
            // character stands.
            point->transform().SetPositionAndRotation({static_cast<float>(distance), 0, 0},
                                                      Engine::Quaternion::Euler({0, 10.0f * distance, 0}));
            point->AddComponent<Level::SpawnPoint>();
        }
        LevelController* controller = MakeController([&](LevelController& l) { l.AlteredsCount = c.altereds; });
        StartFloor(*controller);
        std::vector<double> xs;
        for (const std::string& x : AlteredSpawns("x")) xs.push_back(std::stod(x));
        EXPECT_EQ(xs, c.xs);
        for (GameObject* altered : Live("AlteredVexlo")) {
            const float x = altered->transform().position().x;
            EXPECT_TRUE(altered->transform().rotation() == Engine::Quaternion::Euler({0, 10.0f * x, 0}));
        }
    }
}

TEST_F(LevelControllerTest, KindsWithASpawnCheckNeverOpenAFloorButMayFollow) {
    WithoutRooms();
    ScenePoints<Level::SpawnPoint>(5);
    // Vexlo is the one kind here without a spawn check, so it is the only one that may stand
    // first. Adding another unchecked kind to this list would break the expectation on the opening
    // character.
    const std::vector<AlteredName> kinds = {AlteredName::Eg,    AlteredName::Ballie, AlteredName::Chordy,
                                            AlteredName::Razzy, AlteredName::Ssanik, AlteredName::Vexlo};
    LevelController* controller = MakeController([&](LevelController& c) {
        c.AlteredsCount = 5;
        c.AlteredsNames = kinds;
        c.AlteredsTemplates.clear();
        // The templates are filled from the same list as the names, which keeps both in the same
        // order and of the same length.
        for (AlteredName kind : kinds) c.AlteredsTemplates.push_back(AlteredTemplate(kind));
    });
    std::set<std::string> followers;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        // A new seed for each floor varies the draws, while the whole test stays repeatable.
        controller->RandomSource() = Engine::Random(seed);
        trace.clear();
        StartFloor(*controller);
        const std::vector<std::string> placed = AlteredSpawns("kind");
        // This has to stop the test rather than merely report, because taking the front of an
        // empty list below would be undefined behaviour.
        ASSERT_EQ(placed.size(), 5u);
        EXPECT_EQ(placed.front(), "Vexlo") << "seed " << seed;
        // The opening character is left out, so the set holds only those that came later. Reaching
        // four different kinds there takes at least three that carry a check.
        followers.insert(placed.begin() + 1, placed.end());
        controller->Cleanup();
    }
    EXPECT_GE(followers.size(), 4u) << "checked kinds are drawn again until they may come, not left out";
}

// Matches the signature of a spawn check, which is handed a list of kinds, and refuses whatever
// that list holds.
bool Never(std::span<const AlteredName>) { return false; }

TEST_F(LevelControllerTest, DrawingAKindIsCappedWhenNoCheckEverAccepts) {
    // Both names on offer are in the table, so no draw can succeed and only the cap ends the loop.
    // Without a cap this call would never return.
    constexpr LevelController::AlteredChecks refuseAll{{AlteredName::Eg, Never}, {AlteredName::Sam, Never}};
    const std::vector<AlteredName> names = {AlteredName::Eg, AlteredName::Sam};
    Engine::Random random(5);
    ExpectLogError("1000 draws gave no altered kind that its spawn check accepts");
    EXPECT_FALSE(LevelController::DrawAltered(random, names, {}, refuseAll).has_value());
    // Equal seeds give equal sequences, so a second source can count the draws. It is moved on by
    // MAX_ALTERED_DRAWS calls with the range of two names, and the next values agree only if
    // DrawAltered used just as many.
    Engine::Random reference(5);
    for (int i = 0; i < LevelController::MAX_ALTERED_DRAWS; ++i) reference.Next(2);
    EXPECT_EQ(random.Next(), reference.Next()) << "exactly the capped number of draws";

    // An empty list of names has its own message and returns at once with no kind. A draw from a
    // range of zero would have no meaning.
    ExpectLogError("no altered kinds to draw from");
    EXPECT_FALSE(LevelController::DrawAltered(random, {}, {}, refuseAll).has_value());
}

TEST_F(LevelControllerTest, ContentWhoseEveryAlteredKindHasACheckIsRefusedWhenTheControllerWakes) {
    WithoutRooms();
    ScenePoints<Level::SpawnPoint>(3);
    // The expected error is announced before MakeController because the controller reports it
    // while waking, before any floor is started.
    ExpectLogError("every kind in AlteredsNames carries a spawn check");
    LevelController* controller = MakeController([](LevelController& c) {
        c.AlteredsCount = 2;
        c.AlteredsNames = {AlteredName::Eg, AlteredName::Ballie};
        c.AlteredsTemplates = {AlteredTemplate(AlteredName::Eg), AlteredTemplate(AlteredName::Ballie)};
    });
    EXPECT_EQ(Logged().Count("spawn check", Engine::LogLevel::Error), 1) << "told when it wakes";
    StartFloor(*controller);
    // The step counts as done although it placed nobody. The rest of the start goes on, so
    // unusable content costs the characters and not the floor.
    EXPECT_TRUE(controller->State->GetHasAltereds());
    EXPECT_TRUE(AlteredSpawns("kind").empty());
}

TEST_F(LevelControllerTest, AnEmptySpawnPointRegistryPlacesNoAlteredCharacterAndTheFloorStillStarts) {
    WithoutRooms();
    LevelController* controller = MakeController([](LevelController& c) { c.AlteredsCount = 2; });
    // The message carries the number of characters that were asked for, so it changes along with
    // AlteredsCount above.
    ExpectLogError("no altered spawn points on the floor; none of the 2 altered characters placed");
    StartFloor(*controller);
    EXPECT_EQ(Count("AlteredVexlo"), 0);
}

// An empty list of kinds is treated as a choice of the content and only warned about, whereas a
// list in which every kind has a check is reported as an error.
TEST_F(LevelControllerTest, WithNoAlteredKindsAuthoredFloorsPlaceNoneAndSaySoOnceAsAWarning) {
    WithoutRooms();
    ScenePoints<Level::SpawnPoint>(3);
    LevelController* controller = MakeController([](LevelController& c) {
        c.AlteredsCount = 2;
        c.AlteredsNames.clear();
        c.AlteredsTemplates.clear();
    });
    for (int floor = 0; floor < 2; ++floor) {
        StartFloor(*controller);
        EXPECT_TRUE(controller->State->GetHasAltereds()) << "the step still runs";
        EXPECT_TRUE(AlteredSpawns("kind").empty());
        controller->Cleanup();
    }
    EXPECT_EQ(Logged().Count("no altered kinds in AlteredsNames"), 1) << "once, however many floors";
    EXPECT_EQ(Logged().Count("altered", Engine::LogLevel::Error), 0);
}

// A floor whose start would make things cold makes them first, a bounded part a frame and one kind of
// work a frame: the models of templates it spawns, then its theme's pieces, then its rooms'
// navigation; the rooms are laid on the frame after the last, which makes nothing itself, and they
// are the very rooms a prepared floor lays.
TEST_F(LevelControllerTest, AFloorNotPreparedMakesItsModelsPiecesAndNavigationFirstABoundedPartAFrame) {
    struct Case {
        const char* name;
        bool coldModels;  // the machine's and the altered character's templates never built
        // Two and a half budgets of work need three frames, and one unit above a single budget
        // needs two. These cases catch a remainder that is dropped or squeezed into the frame
        // before.
        int work;         // of the pieces, in the generator's units
        int kinds;        // of rooms whose navigation is not built
    };
    const Case cases[] = {
        {"everything cold", true, 5 * LevelController::PREPARE_WORK_PER_FRAME / 2, 5},
        {"pieces alone, a frame's worth and one unit", false, LevelController::PREPARE_WORK_PER_FRAME + 1, 0},
        {"navigation alone", false, 0, 1},
        {"models alone", true, 0, 0},
        {"nothing", false, 0, 0},
    };
    // The rooms (their trace lines) of the first case's floor, laid from the same seed as every other.
    std::vector<std::string> firstRooms;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        game->SetSpSessionsCount(1);
        // Each case gives the generator the same seed after Rebuild. Any difference in the rooms
        // can then come only from the preparation, which must not use up draws of the floor.
        generators[3]->RandomSource() = Engine::Random(7);
        const std::vector<std::string> cold = {"Machine", AlteredTemplate(AlteredName::Vexlo)};
        if (c.coldModels) {
            // Registered anew, they are as a fresh process finds them.
            for (const std::string& name : cold)
                Engine::Templates::Register(name, [](GameObject& root) { root.AddComponent<Level::SpSpawnable>(); });
        }
        // What each frame made: "model", "pieces" or "navigation", and whether it laid the rooms.
        std::vector<std::vector<std::string>> made(1);
        int work = c.work;
        int kinds = c.kinds;
        // Stands in for the drawing of pieces. A budget of zero only asks how much is left, and a
        // positive one does that much. The answer is rounded up to whole thousands, so a single
        // unit still gives 1 and only finished work gives 0.
        generators[3]->PreparePieces = [&](int budget) {
            if (budget > 0 && work > 0) {
                EXPECT_LE(budget, LevelController::PREPARE_WORK_PER_FRAME);
                made.back().push_back("pieces");
                work -= std::min(work, budget);
            }
            return (work + 999) / 1000;
        };
        // Works like the pieces above but counts kinds of rooms: a limit of zero only asks, and
        // the return value is what remains. The planned rooms must already be known here, before
        // they are laid.
        generators[3]->PrepareNavigation = [&](const std::vector<Generator::PlannedRoom>& planned,
                                               Engine::NavMeshSurface&, int maxPieces) {
            EXPECT_FALSE(planned.empty()) << "the rooms the floor will lay";
            if (maxPieces > 0 && kinds > 0) {
                EXPECT_LE(maxPieces, LevelController::PREPARE_NAVIGATION_PER_FRAME);
                made.back().push_back("navigation");
                kinds -= std::min(kinds, maxPieces);
            }
            return kinds;
        };
        auto* surface = GameObject::Create("Navigation")->AddComponent<Engine::NavMeshSurface>();
        LevelController* controller = MakeController([&](LevelController& l) { l.NavMeshList = {surface}; });
        controller->Init();
        int coldLeft = c.coldModels ? 2 : 0;
        // Forty frames are a ceiling that keeps a start that never completes from hanging the
        // test; the assertion after the loop then reports it.
        for (int frame = 0; frame < 40 && !controller->IsInit(); ++frame) {
            trace.clear();
            Frames();
            // The models have no hook to record them, so they are found by counting the templates
            // still cold after each frame and comparing with the frame before.
            const int nowCold = static_cast<int>(std::count_if(
                cold.begin(), cold.end(), [](const std::string& name) { return !Engine::Templates::IsWarm(name); }));
            if (TracedField("job", "job") == std::vector<std::string>{"generate"}) {
                // The frame that lays the rooms must find everything ready. This line shows that
                // no model was made in it, and the next three show that no work of any sort was
                // put off until then.
                EXPECT_EQ(nowCold, coldLeft) << "the rooms were laid in a frame that made a model";
                EXPECT_EQ(nowCold, 0) << "a model was left to the start";
                EXPECT_EQ(work, 0) << "pieces were left to the start";
                EXPECT_EQ(kinds, 0) << "navigation was left to the start";
                made.back().push_back("generate");
                // Each line less its frame and time.
                std::vector<std::string> laid = Traced("room");
                // The frame number and the time depend on how long the preparation took, so they
                // are cut off. What remains, from the event name onwards, must be identical in
                // every case.
                for (std::string& line : laid) line.erase(0, line.find("\"event\""));
                if (firstRooms.empty()) firstRooms = laid;
                EXPECT_EQ(laid, firstRooms) << "the rooms differ from those of another start";
            }
            // A frame is marked once however many templates it warmed. If two were warmed together
            // the order below would hold one model entry too few, so the one-a-frame rule is still
            // checked.
            if (nowCold < coldLeft) made.back().push_back("model");
            coldLeft = nowCold;
            made.emplace_back();
        }
        ASSERT_TRUE(controller->IsInit());
        // From Init on, a frame makes one thing, in order, with no frame idle before the rooms.
        std::vector<std::string> order;
        // The list ends with an entry opened after the last frame, which stands for no frame and
        // is left out. The walk stops at the frame that laid the rooms, as the later jobs are not
        // preparation.
        for (size_t frame = 0; frame + 1 < made.size(); ++frame) {
            if (std::find(made[frame].begin(), made[frame].end(), "generate") != made[frame].end()) {
                EXPECT_EQ(made[frame], std::vector<std::string>{"generate"}) << "frame " << frame;
                break;
            }
            // An empty entry would be an idle frame and two entries would be two kinds of work in
            // one frame. Both break the promise of steady, bounded work, so exactly one is
            // demanded.
            ASSERT_EQ(made[frame].size(), 1u) << "frame " << frame << ": " << ::testing::PrintToString(made[frame]);
            order.push_back(made[frame].front());
        }
        std::vector<std::string> expected(c.coldModels ? 2 : 0, "model");
        // Adding the budget less one before dividing rounds up: two and a half budgets give 3
        // frames, one budget and a unit give 2, and no work gives 0. The navigation frames are
        // worked out in the same way.
        const int pieceFrames =
            (c.work + LevelController::PREPARE_WORK_PER_FRAME - 1) / LevelController::PREPARE_WORK_PER_FRAME;
        expected.insert(expected.end(), static_cast<size_t>(pieceFrames), "pieces");
        expected.insert(expected.end(),
                        static_cast<size_t>((c.kinds + LevelController::PREPARE_NAVIGATION_PER_FRAME - 1) /
                                            LevelController::PREPARE_NAVIGATION_PER_FRAME),
                        "navigation");
        EXPECT_EQ(order, expected);
    }
}

TEST_F(LevelControllerTest, ASecondStartWithinTheTimeoutIsIgnoredAndOnlyTheSimulationTickRunsItDown) {
    WithoutRooms();
    LevelController* controller = MakeController();
    controller->Init();
    Seconds(0.5);
    controller->Init();
    Seconds(0.4);
    // Nine jobs and not eighteen: the second Init came after 0.5 s, inside the timeout, and must
    // not queue the floor again.
    EXPECT_EQ(Traced("job").size(), 9u);
    EXPECT_EQ(TracedField("init", "ignored"), (std::vector<std::string>{"false", "true"}));
    EXPECT_EQ(Common::Jobs::Pending(), 0u);

    // Off the runner the timeout stands still however many frames pass.
    runner->Behaviors.clear();
    controller->Cleanup();
    controller->Init();
    Seconds(2);
    controller->Init();
    EXPECT_EQ(TracedField("init", "ignored").back(), "true");
    // Ticked by hand, the timeout outlasts the first half second and is gone after the next. The
    // Init refused in between must not restart it, or the second half second would not be enough.
    controller->RunnerUpdate(0.5f);
    controller->Init();
    EXPECT_EQ(TracedField("init", "ignored").back(), "true");
    controller->RunnerUpdate(0.5f);
    EXPECT_LE(controller->State->GetTimeout(), 0.0f);
    controller->Init();
    EXPECT_EQ(TracedField("init", "ignored").back(), "false");
}

TEST_F(LevelControllerTest, ACleanUpDuringTheStartOrItsTimeoutLeavesNothingBehind) {
    FirstRunSmallFloor();
    struct Case {
        const char* name;
        // On this floor without cards the first three jobs are the rooms, the switch and the
        // machines, one a frame. Three frames after Init is therefore the frame that spawns the
        // machines.
        int frames;  // after Init
        bool sameFrameAsMachines;
    };
    const Case cases[] = {
        {"in the frame of Init", 0, false},
        {"after the rooms", 1, false},
        {"in the very frame the machines are spawned", 3, true},
        {"after the machines", 4, false},
        {"before the finish", 9, false},
        {"ready, but within the timeout", 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        FirstRunSmallFloor();
        LevelController* controller = MakeController([](LevelController& l) { l.AlteredsCount = 2; });
        Testing::BusRecorder bus(EventEmitter::OnSound, EventEmitter::OnAnnounceRoom);
        controller->Init();
        bool done = false;
        Engine::Subscription hook;
        if (c.sameFrameAsMachines) {
            // End-of-frame hooks run after the job of the frame: the machines exist but have not started.
            hook = Engine::World::Current().OnPhase(Engine::FramePhase::EndOfFrame, [&] {
                // The hook stays subscribed for the rest of the case and runs every frame. The
                // flag limits it to one clean-up; otherwise it would also clear the next floor,
                // started at the end of the case, as soon as its machines appeared.
                if (done || Count("Machine") == 0) return;
                done = true;
                // The machines exist but are not in the registry yet. A clean-up that went by the
                // registry alone would leave them standing, and the object count further down
                // would show it.
                EXPECT_TRUE(Registries::SpawnableRegistry::Current()->MainList.size() == 1) << "only the switch";
                controller->Cleanup();
            });
            Frames(c.frames);
        } else {
            Frames(c.frames);
            controller->Cleanup();
        }
        const size_t jobsBefore = Traced("job").size();
        // Two seconds outlast the remaining jobs, the timeout and the announcement, so anything
        // still scheduled by the cleared floor would have shown itself by now.
        Seconds(2);
        EXPECT_EQ(Traced("job").size(), jobsBefore) << "the floor's remaining jobs did not run";
        EXPECT_EQ(FloorObjects(), 0);
        EXPECT_TRUE(generators[3]->Rooms().empty());
        EXPECT_TRUE(Registries::SpawnableRegistry::Current()->MainList.empty());
        EXPECT_TRUE(Registries::MachinePointsRegistry::Current()->MainList.empty());
        EXPECT_FALSE(controller->IsInit());
        EXPECT_FALSE(controller->State->GetHasLevel());
        EXPECT_EQ(game->TotalMachines, 0);
        // The recorder is not required to be empty, because a floor that reached its finish has
        // already played the elevator sound. Only the announcement is ruled out.
        for (const std::string& text : bus.Texts()) {
            EXPECT_NE(text, "OnAnnounceRoom(Museum)") << "a floor cleared before its announcement announces nothing";
        }
        // The next floor starts at once.
        StartFloor(*controller);
        EXPECT_EQ(Count("Machine"), 2);
    }
}

// A spawnable that leaves the registry's list the moment it is despawned, as a networked one may.
class LeavingSpawnable : public Level::ISpawnable {
public:
    // The removal happens at once, in the middle of the controller's walk through the registry. A
    // walk over the live list would then skip entries or use an iterator that is no longer valid,
    // so the clean-up must cope with a list that shrinks under it.
    void Despawn() override {
        Registries::SpawnableRegistry::RemoveDirect(&gameObject());
        Engine::Destroy(&gameObject());
    }
};

TEST_F(LevelControllerTest, CleanUpDespawnsEveryListedObjectEvenWhenTheyLeaveTheListAsTheyGo) {
    WithoutRooms();
    LevelController* controller = MakeController([](LevelController& c) { c.MachinesCount = 0; });
    // The objects enter the registry before the floor starts and were not spawned by the
    // controller. Clean-up has to take them away because they are listed, whoever made them.
    for (int i = 0; i < 3; ++i) {
        GameObject* object = GameObject::Create("Leaving");
        object->AddComponent<LeavingSpawnable>();
        Registries::SpawnableRegistry::Add(object);
    }
    StartFloor(*controller);
    Seconds(1.1);
    controller->Cleanup();
    EXPECT_EQ(Count("Leaving"), 0);
    EXPECT_EQ(FieldOf(Traced("cleanup").at(0), "despawned"), "4") << "three listed and the switch";

    // Nothing is left to clean, and a floor never started has nothing either.
    controller->Cleanup();
    // The second call writes no trace line of its own, so a repeated clean-up has no effect and
    // callers need not keep track of whether one was done.
    EXPECT_EQ(Traced("cleanup").size(), 1u);
}

TEST_F(LevelControllerTest, OnDespawnTakesAnObjectAwayWhileTheControllerIsEnabled) {
    WithoutRooms();
    ScenePoints<Level::DiscPoint>(2);
    LevelController* controller = MakeController([](LevelController& c) { c.DiscsCount = 2; });
    StartFloor(*controller);
    const std::vector<GameObject*> discs = Live("Disc");
    ASSERT_EQ(discs.size(), 2u);
    EventEmitter::EmitDespawn(discs[0]);
    EXPECT_TRUE(discs[0]->IsDestroying());
    EXPECT_EQ(TracedField("despawn", "kind"), std::vector<std::string>{"Disc"});

    // A disabled controller must stop hearing the event. The second disc is kept alive here and
    // used again below, once the controller listens again.
    controller->SetEnabled(false);
    EventEmitter::EmitDespawn(discs[1]);
    EXPECT_FALSE(discs[1]->IsDestroying());

    // A scene holds a controller for each of its floors, and all of them hear the event: the object
    // is taken away once.
    controller->SetEnabled(true);
    // Now two controllers hear one event. Whichever comes second finds the disc already being
    // destroyed and must leave it, so the trace gains one line for this disc and not two.
    MakeController();
    EventEmitter::EmitDespawn(discs[1]);
    EXPECT_TRUE(discs[1]->IsDestroying());
    EXPECT_EQ(TracedField("despawn", "kind"), (std::vector<std::string>{"Disc", "Disc"}));
}

TEST_F(LevelControllerTest, ThePlayerCharacterStandsAtTheSpawnPointItsIndexWrapsTo) {
    WithoutRooms();
    std::vector<Engine::Ref<GameObject>> points;
    for (int i = 0; i < 3; ++i) {
        GameObject* point = GameObject::Create("Start " + std::to_string(i));
        point->transform().SetPosition({0, 0, static_cast<float>(10 + i)});
        points.emplace_back(point);
    }
    LevelController* controller = MakeController([&](LevelController& c) { c.SpawnPoints = points; });
    struct Case {
        int index;
        float z;
    };
    // With three points, index 4 wraps to 1 and -1 wraps to 2. INT_MIN leaves a remainder of -2,
    // which plus 3 is again 1; it is included because negating it to make it positive would
    // overflow.
    for (const Case& c : {Case{0, 10}, Case{4, 11}, Case{-1, 12}, Case{INT_MIN, 11}}) {
        SCOPED_TRACE(c.index);
        controller->SpawnCharacter(Types::CharacterName::Rollie, c.index);
        ASSERT_NE(controller->Character(), nullptr);
        EXPECT_EQ(controller->Character()->transform().position(), (Vector3{0, 0, c.z}));
        EXPECT_TRUE(controller->Character()->activeSelf());
        // The pointer is kept from before the clean-up so that the object itself can be asked
        // whether it is going, whatever the controller returns afterwards.
        GameObject* character = controller->Character();
        controller->CleanupCharacter();
        EXPECT_TRUE(character->IsDestroying());
    }

    // A floor's clean-up leaves the character to CleanupCharacter.
    controller->SpawnCharacter(Types::CharacterName::Rollie, 0);
    StartFloor(*controller);
    Seconds(1.1);
    controller->Cleanup();
    EXPECT_FALSE(controller->Character()->IsDestroying());

    LevelController* bare = MakeController();
    ExpectLogError("no SpawnPoints to place the player character at");
    // Without points there is no count to wrap the index by, so the controller reports an error
    // and makes no character. Callers must be ready for a null Character.
    bare->SpawnCharacter(Types::CharacterName::Rollie, 0);
    EXPECT_EQ(bare->Character(), nullptr);
}

// The floor state as a peer without authority sees it: the other peer chose the generator.
class PeerLevelState : public Level::SpLevelState {
public:
    // Only the answer about access changes; the map, the flags and the chosen generator work as in
    // the base class. The controller must take its path from this answer alone.
    bool HasAccess() override { return false; }
};

TEST_F(LevelControllerTest, APeerWithoutAccessBuildsTheSharedFloorAndSpawnsNothing) {
    // The floor another peer laid with the second theme, as its shared map arrives.
    generators[1]->Generate(2);
    // The map is copied out before the clean-up and the reset, then put back. The generator is
    // left with map data but no rooms, which is the state in which a peer receives a floor.
    const std::vector<int> shared = generators[1]->State->GetMap();
    generators[1]->Cleanup();
    generators[1]->State->ResetMap();
    generators[1]->State->SetMap(shared);
    Frames();

    GameObject* surfaces = GameObject::Create("Navigation");
    auto* walk = surfaces->AddComponent<Engine::NavMeshSurface>();
    LevelController* controller = MakeController([&](LevelController& c) {
        // The state is added to the controller's own object and swapped in during setup, before
        // Init asks it for access. Its generator index is already 1, so the controller has a
        // choice to follow and must not draw one.
        auto* peer = c.gameObject().AddComponent<PeerLevelState>();
        peer->SetLevelGenerator(1);
        c.State = peer;
        c.NavMeshList = {walk};
    });
    // Machine points are there on purpose: that nothing is spawned at the end comes from the lack
    // of access and not from a lack of places.
    ScenePoints<Level::MachinePoint>(3);
    Testing::BusRecorder bus(EventEmitter::OnMachineCountSet, EventEmitter::OnFinishedMachinesSet,
                             EventEmitter::OnAnnounceRoom);
    controller->Init();
    // Without access no jobs are queued. Init lays the rooms directly and leaves just the
    // navigation for the next frame.
    EXPECT_EQ(generators[1]->Rooms().size(), 4u) << "built at once";
    EXPECT_EQ(Common::Jobs::Pending(), 0u);
    EXPECT_FALSE(walk->hasData());
    Frames();
    EXPECT_TRUE(walk->hasData()) << "after the next fixed step";
    // Both counts are announced although this peer spawned nothing, so whatever shows them is
    // refreshed here as well.
    EXPECT_EQ(bus.Texts(), (std::vector<std::string>{"OnMachineCountSet()", "OnFinishedMachinesSet()"}));
    Seconds(2);
    EXPECT_EQ(bus.Texts().size(), 2u) << "no announcement";
    EXPECT_TRUE(Traced("spawn").empty());
}

TEST_F(LevelControllerTest, EachThemeIsAnnouncedOncePerSavedProfile) {
    FirstRunSmallFloor();
    // One theme is already marked as announced. It must survive when the museum is added, and it
    // is the theme that the last part of the test plays.
    Core::GameState::BoolMap announced = {{"Library", true}};
    game->SetRoomAnnounced(announced);
    LevelController* controller = MakeController();
    Testing::BusRecorder bus(EventEmitter::OnAnnounceRoom);
    StartFloor(*controller);
    Seconds(1);
    controller->Cleanup();
    // The first run plays the same theme on both floors, so this second start is the repeat that
    // must stay silent.
    StartFloor(*controller);
    Seconds(1);
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnAnnounceRoom(Museum)"});

    Rebuild();
    // Read after Rebuild, the map shows that the mark was saved with the profile and not merely
    // kept by the controller.
    EXPECT_EQ(game->RoomAnnounced, (Core::GameState::BoolMap{{"Library", true}, {"Museum", true}}));
    Testing::BusRecorder again(EventEmitter::OnAnnounceRoom);
    // A second session ends the rule that the first run plays the fourth theme. Together with the
    // lists cut to one entry below, this leaves the library as the only theme to pick.
    game->SetSpSessionsCount(2);
    LevelController* next = MakeController([](LevelController& c) {
        c.Generators.resize(1);
        c.Rooms.resize(1);
    });
    StartFloor(*next);
    Seconds(1);
    EXPECT_TRUE(again.Texts().empty()) << "the library was announced in an earlier run";
}

// On slow frames a floor that makes its pieces first can take more than a second to lay its rooms:
// its announcement still names its own theme, a second after its start jobs began, never the theme
// the ride stood in before.
TEST_F(LevelControllerTest, AFloorThatMakesItsPiecesFirstAnnouncesItsOwnThemeASecondAfterItsJobsBegin) {
    FirstRunSmallFloor();
    // Gives the ride an old theme that differs from the floor's own. An announcement that read the
    // theme too early would name the library and be caught.
    game->Room = Rooms::Library;
    // Some 1.6 seconds of drawing at one fixed step a frame.
    int frames = 80;
    // Each call with a budget takes one frame off the 80 and returns what is left, so the rooms
    // have to wait until it reaches zero.
    generators[3]->PreparePieces = [&](int budget) {
        if (budget > 0 && frames > 0) --frames;
        return frames;
    };
    LevelController* controller = MakeController();
    Testing::BusRecorder bus(EventEmitter::OnAnnounceRoom);
    controller->Init();
    // After 1.5 s some 75 of the 80 frames are spent, well beyond one second from Init. Silence
    // here shows that the second is not counted from Init.
    Seconds(1.5);
    EXPECT_TRUE(bus.Texts().empty()) << "announced before the floor had a theme";
    EXPECT_TRUE(Traced("job").empty());
    // Steps on one frame at a time until the first job appears, so the second measured below
    // starts at that very frame. The limit of 40 ends the wait if it never comes.
    for (int i = 0; i < 40 && Traced("job").empty(); ++i) Frames();
    ASSERT_EQ(TracedField("job", "job"), std::vector<std::string>{"generate"});
    Seconds(0.9);
    EXPECT_TRUE(bus.Texts().empty()) << "announced before a second of the floor's own start";
    Seconds(0.2);
    EXPECT_EQ(bus.Texts(), std::vector<std::string>{"OnAnnounceRoom(Museum)"});
}

TEST_F(LevelControllerTest, TheWorldTraceFollowsAFloorFromItsStartToItsCleanUp) {
    FirstRunSmallFloor();
    GameObject* surfaces = GameObject::Create("Navigation");
    auto* walk = surfaces->AddComponent<Engine::NavMeshSurface>();
    LevelController* controller = MakeController([&](LevelController& c) {
        c.NavMeshList = {walk};
        c.AlteredsCount = 1;
    });
    StartFloor(*controller);
    Seconds(1.1);
    controller->Cleanup();
    Frames();

    const std::string start = Traced("floor_start").at(0);
    EXPECT_EQ(FieldOf(start, "theme"), "Museum");
    EXPECT_EQ(FieldOf(start, "layers"), "2");
    EXPECT_EQ(FieldOf(start, "floor"), "1");
    EXPECT_EQ(FieldOf(start, "seed"), std::to_string(generators[3]->RandomSource().Seed()));  // unsigned
    EXPECT_EQ(TracedField("spawn", "kind"), (std::vector<std::string>{"Switch", "Machine", "Machine", "Vexlo"}));
    const std::string navigation = Traced("navigation").at(0);
    EXPECT_EQ(FieldOf(navigation, "surfaces"), "1");
    EXPECT_GT(std::stoi(FieldOf(navigation, "polygons")), 0);
    EXPECT_GE(std::stod(FieldOf(navigation, "ms")), 0.0);
    EXPECT_EQ(Traced("floor_ready").size(), 1u);
    // The switch, two machines and one altered character make four, the same objects as in the
    // spawn lines above.
    EXPECT_EQ(FieldOf(Traced("cleanup").at(0), "despawned"), "4");
    // Sorted before the comparison, so the test fixes which objects are taken away but not the
    // order in which they go.
    std::vector<std::string> despawned = TracedField("despawn", "kind");
    std::sort(despawned.begin(), despawned.end());
    EXPECT_EQ(despawned, (std::vector<std::string>{"Machine", "Machine", "Switch", "Vexlo"}));
    // Each spawn line says where the object stood.
    const std::string spawn = Traced("spawn").at(0);
    EXPECT_EQ(FieldOf(spawn, "x") + "," + FieldOf(spawn, "y") + "," + FieldOf(spawn, "z"), "1,0,2");

    // The order of the whole story.
    std::vector<std::string> story;
    // Repeats of an event in a row become one entry, and the lines of rooms and maps are skipped
    // because their number depends on the layout. The jobs for boxes, discs and televisions spawn
    // nothing here, so they merge with the navigation job into a single entry.
    for (const std::string& line : trace) {
        const std::string event = FieldOf(line, "event");
        if (event == "room" || event == "map") continue;
        if (story.empty() || story.back() != event) story.push_back(event);
    }
    // The start line follows the first job, since the theme and the seed are known only once the
    // rooms are laid. The despawn lines come before the clean-up line, which can then give their
    // total.
    EXPECT_EQ(story,
              (std::vector<std::string>{"init", "job", "floor_start", "job", "spawn", "job", "spawn", "job",
                                        "navigation", "job", "spawn", "job", "floor_ready", "despawn", "cleanup"}));
}

}  // namespace
