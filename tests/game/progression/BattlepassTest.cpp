// The battle pass's writers and what it unlocks: the experience of a run and the conversion of an
// old profile (with the analytics and the "progress" trace they give), the range a bar shows, the
// mechanic toggle, and the purchases and picks every screen between rides goes through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/Core/GameState.h"
#include "game/progression/Battlepass/BattlepassController.h"
#include "game/progression/Battlepass/BpMechanicToggle.h"
#include "game/progression/Battlepass/ProgressTrace.h"
#include "game/progression/Battlepass/Unlocks.h"
#include "game/progression/Stats/StatsController.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/support/Analytics.h"

using Battlepass::BattlepassController;
using Core::GameState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Types::CharacterName;
using Types::Skin;

namespace {

// Checks how experience is earned, migrated and turned into levels, and how characters and skins
// are bought and picked, on a profile that is really saved. The fixture collects two side
// channels: analytics events from the funnel and "progress" trace records parsed from JSON.
// Analytics() and Progress() flatten them to short strings, so a test can compare the whole
// sequence, including what must not appear. Tests set up the game state, call the static
// controller or Unlocks functions, then read the state back, in places after Restart() to prove it
// was saved. This constant is the variant number that selects the second, shorter level table.
constexpr int NEW_CURVE = 1002;

class BattlepassTest : public Testing::ProfileFixture {
protected:
    // The order matters: the base fixture comes first, then the game state and the funnel, and the
    // trace category is registered before it is enabled.
    void SetUp() override {
        ProfileFixture::SetUp();
        game = MakeGameState();
        analytics = Testing::AddAnalytics(*Engine::GameObject::Create("Services"));
        Battlepass::ProgressTrace::Register();
        Engine::Trace::Enable(Battlepass::ProgressTrace::CATEGORY);
        Engine::Trace::SetOutput([this](std::string_view line) {
            // The ordered JSON type keeps the fields as written. The default one sorts keys, which
            // would change the texts Progress() builds.
            const nlohmann::ordered_json record = nlohmann::ordered_json::parse(line);
            // The output receives trace lines of whatever category is on, so others are dropped
            // here.
            if (record["cat"] == "progress") progress.push_back(record);
        });
    }

    // The analytics sent so far: "name" or "name(param=value)".
    std::vector<std::string> Analytics() const {
        std::vector<std::string> texts;
        for (const auto& e : analytics->Events()) {
            texts.push_back(e.param.empty() ? e.name : e.name + "(" + e.param + "=" + e.value + ")");
        }
        return texts;
    }
    // The progress records so far as "event key=value ..." in the order of their fields.
    std::vector<std::string> Progress() const {
        std::vector<std::string> texts;
        for (const nlohmann::ordered_json& record : progress) {
            std::string text = record["event"];
            for (const auto& [key, value] : record.items()) {
                // Frame and time would tie the expected texts to timing, the category is the same
                // for each record, and the event name already leads the text.
                if (key == "frame" || key == "time" || key == "cat" || key == "event") continue;
                // dump() would put quotes around a string value, so strings are taken out directly
                // and only other types are dumped.
                text += " " + key + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
            }
            texts.push_back(text);
        }
        return texts;
    }
    // Plays the end of a run: the stats are overwritten, not added to, so the gain comes from
    // these arguments alone. PrevExp is left as it was, and a test moves it itself.
    void Run(int sessions, int neuth, int mind, int floors) {
        game->SetSpSessionsCount(sessions);
        Stats::StatsController::Set(Types::Stats::NeuthCollected, neuth);
        Stats::StatsController::Set(Types::Stats::MindCollected, mind);
        Stats::StatsController::Set(Types::Stats::Floors, floors);
        BattlepassController::SetExp();
    }

    // Restart() returns a new state, so a test that restarts must assign the result here before
    // using the pointer again.
    GameState* game = nullptr;
    External::LogsController* analytics = nullptr;
    std::vector<nlohmann::ordered_json> progress;
};

}  // namespace

TEST_F(BattlepassTest, ARunIsWorthOilAndMindGrownByTheFloorsAndTheFirstRunsAFixedFifty) {
    struct Case {
        const char* what;
        int sessions, neuth, mind, floors;
        int exp;
    };
    // The expected values fit oil plus one and a half times mind, grown by a tenth per floor,
    // compounded, with the fraction dropped: (100 + 15) × 1.331 = 153.07 gives 153, and 3 mind
    // alone make 4.5, giving 4. Up to the first session the result is 50 whatever was gathered.
    // Negative counts end at 0 and huge ones at MAX_RUN_EXP instead of overflowing.
    const Case cases[] = {
        {"no run started yet", 0, 900, 90, 9, 50},
        {"the first run", 1, 0, 0, 0, 50},
        {"nothing gathered", 2, 0, 0, 5, 0},
        {"the worked example", 5, 100, 10, 3, 153},
        {"oil alone, one floor", 3, 10, 0, 1, 11},
        {"mind alone, no floor", 3, 0, 3, 0, 4},
        {"a count that cannot be", 3, -500, 0, 1, 0},
        {"a count past any level", 3, 1'000'000'000, 1'000'000'000, 40, BattlepassController::MAX_RUN_EXP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BattlepassController::RunExp(c.sessions, c.neuth, c.mind, c.floors), c.exp);
    }
}

TEST_F(BattlepassTest, SetExpAddsTheRunToTheSavedExperienceAndLogsEachLevelAbovePrevExp) {
    game->SetExp(40);
    game->PrevExp = 40;
    Run(4, 20, 0, 0);  // 60: level 1
    EXPECT_EQ(game->Exp(), 60);
    // A second run before PrevExp moves up reports the same level again.
    Run(4, 1, 0, 0);
    // This run crossed no threshold, yet PrevExp is still 40, below level 1, so the level is
    // reported to analytics a second time.
    EXPECT_EQ(game->Exp(), 61);
    game->PrevExp = 61;
    Run(4, 0, 0, 0);
    // Analytics compares with PrevExp and so has the level twice, while the trace has one level
    // record because only the step from 40 to 60 changed the level. A run worth nothing still
    // leaves an exp record with gain 0.
    EXPECT_THAT(Analytics(), ElementsAre("level_gain(level=1)", "level_gain(level=1)"));
    EXPECT_THAT(Progress(), ElementsAre("exp route=run gain=20 exp=60", "level from=0 to=1",
                                        "exp route=run gain=1 exp=61", "exp route=run gain=0 exp=61"));

    // Saved: a new process on the profile starts where this one left off.
    game = Restart();
    // Read from the restarted state, so the value can only come from the saved profile.
    EXPECT_EQ(game->Exp(), 61);
    EXPECT_EQ(BattlepassController::GetLevel(), 1);
}

TEST_F(BattlepassTest, TheRangeIsTheProgressWithinTheLevelAndFullAtTheLast) {
    struct Case {
        int var, exp;
        int gathered, width;
    };
    // Each pair is the progress since the level's threshold and the distance to the next. In
    // variant 43, 120 lies between 100 and 300, giving 20 of 200. At the last level both numbers
    // become the final threshold, 8000 or 4600, so the bar is full and extra experience does not
    // show.
    const Case cases[] = {
        {43, 0, 0, 50},
        {43, 120, 20, 200},
        {43, 7999, 1999, 2000},
        {43, 8000, 8000, 8000},
        {43, 99999, 8000, 8000},
        {NEW_CURVE, 120, 20, 100},
        {NEW_CURVE, 4600, 4600, 4600},
        {NEW_CURVE, 9000, 4600, 4600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.var) + ", experience " + std::to_string(c.exp));
        game->SetVar(c.var);
        game->SetExp(c.exp);
        EXPECT_EQ(BattlepassController::GetExpRange(), std::make_pair(c.gathered, c.width));
        // The two tables differ in thresholds but not in their number of levels.
        EXPECT_EQ(BattlepassController::GetLastLevel(), 11);
    }
}

TEST_F(BattlepassTest, AnOldProfileGetsTheThresholdOfItsHighestOwnedRewardOnce) {
    struct Case {
        const char* what;
        int var;
        GameState::BoolMap characters, skins;
        int exp;
    };
    // The exp column is what migration adds. The same character can be worth different amounts, as
    // Snappy is 300 on one curve and 200 on the other, and with several rewards owned only the
    // highest threshold counts, not the sum.
    const Case cases[] = {
        {"only the free characters", 43, {{"Suk", true}}, {}, 0},
        {"Suk does not count", 43, {{"Suk", true}, {"Rollie", true}}, {}, 0},
        {"Snappy, old curve", 43, {{"Suk", true}, {"Snappy", true}}, {}, 300},
        {"Snappy, new curve", NEW_CURVE, {{"Suk", true}, {"Snappy", true}}, {}, 200},
        {"the highest owned counts", 43, {{"Eg", true}, {"Sam", true}, {"Snappy", true}}, {}, 3000},
        {"a skin of the table", 43, {}, {{"GlitterBallie", true}}, 2000},
        {"a skin not in the table", 43, {}, {{"None", true}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting the engine does not clear the saved profile, so each value a case depends on
        // is set again below.
        ResetEngine();
        game = MakeGameState();
        game->SetVar(c.var);
        game->SetExpBeenMigrated(false);  // the cases share the profile
        // Starting from 5 instead of 0 shows that the threshold is added to the experience and
        // does not replace it.
        game->SetExp(5);
        game->SetCharactersUnlocked(c.characters);
        game->SetSkinsUnlocked(c.skins);
        BattlepassController::MigrateExp();
        EXPECT_EQ(game->Exp(), 5 + c.exp);
        EXPECT_TRUE(game->ExpBeenMigrated());
        // Once only, whatever is bought afterwards.
        game->SetCharactersUnlocked({{"Celestia", true}});
        // The unlocked characters have changed since the first call, so it is the migrated flag
        // that keeps this one from adding anything.
        BattlepassController::MigrateExp();
        EXPECT_EQ(game->Exp(), 5 + c.exp);
        game = Restart();
        EXPECT_TRUE(game->ExpBeenMigrated());
        EXPECT_EQ(game->Exp(), 5 + c.exp);
    }
}

TEST_F(BattlepassTest, MigrationIsLoggedAndTraced) {
    game->SetCharactersUnlocked({{"Eg", true}});
    BattlepassController::MigrateExp();
    // The repeated call must leave neither an analytics event nor a trace record.
    BattlepassController::MigrateExp();
    EXPECT_THAT(Analytics(), ElementsAre("migrate_exp"));
    // Eg's threshold of 100 moves the profile to level 2. That shows in the trace, while analytics
    // gets only the migration event and no level_gain.
    EXPECT_THAT(Progress(), ElementsAre("exp route=migration gain=100 exp=100", "level from=0 to=2"));
}

TEST_F(BattlepassTest, AMechanicsObjectStaysOnlyOnceItsLevelIsReached) {
    struct Case {
        Types::BpMechanic mechanic;
        int exp;
        bool stays;
    };
    // Each mechanic is tried one point below its threshold and exactly on it, so the threshold
    // itself already counts as reached.
    const Case cases[] = {
        {Types::BpMechanic::Vending, 99, false},  {Types::BpMechanic::Vending, 100, true},
        {Types::BpMechanic::Switch, 99, false},   {Types::BpMechanic::Switch, 100, true},
        {Types::BpMechanic::Rabubas, 899, false}, {Types::BpMechanic::Rabubas, 900, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::ToString(c.mechanic)) + " at " + std::to_string(c.exp));
        game->SetExp(c.exp);
        // Created inactive so that Mechanic can be set before the component wakes. On an active
        // object the toggle could decide with the default value.
        Engine::GameObject* object = Engine::GameObject::Create("Mechanic", nullptr, false);
        object->AddComponent<Battlepass::BpMechanicToggle>()->Mechanic = c.mechanic;
        const Engine::Ref<Engine::GameObject> kept(object);
        object->SetActive(true);
        // The toggle's removal of its object is complete only after a step.
        Step();
        EXPECT_EQ(kept.IsAlive(), c.stays);
        // Clears the survivor before the next case. The check comes first because the raw pointer
        // dangles once the object has removed itself.
        if (kept.IsAlive()) Engine::Destroy(object);
    }
}

TEST_F(BattlepassTest, ACharacterIsSoldOnceAndOnlyForTheWholePrice) {
    game->SetOil(100);
    game->SetMind(50);
    game->SetCoins(3);
    // Oil short: nothing moves.
    ExpectLogError("Chordy is not affordable");
    // The price is oil, mind, coins. Oil is one short while mind would suffice, so this also shows
    // that no part of the price is taken when another part is missing.
    EXPECT_FALSE(Battlepass::Unlocks::BuyCharacter(*game, CharacterName::Chordy, {101, 50, 0}, "oil_mind"));
    EXPECT_EQ(game->Oil(), 100);
    EXPECT_EQ(game->Mind(), 50);
    EXPECT_THAT(game->CharactersUnlocked, IsEmpty());

    // A balance exactly equal to the price is enough.
    EXPECT_TRUE(Battlepass::Unlocks::BuyCharacter(*game, CharacterName::Chordy, {100, 50, 0}, "oil_mind"));
    EXPECT_EQ(game->Oil(), 0);
    EXPECT_EQ(game->Mind(), 0);
    EXPECT_TRUE(game->CharactersUnlocked.count("Chordy"));
    // Owned: not sold again, even for coins it could pay.
    EXPECT_FALSE(Battlepass::Unlocks::BuyCharacter(*game, CharacterName::Chordy, {0, 0, 3}, "coins"));
    EXPECT_EQ(game->Coins(), 3);

    EXPECT_TRUE(Battlepass::Unlocks::BuySkin(*game, Skin::TonyCat, 3, "coins"));
    EXPECT_EQ(game->Coins(), 0);
    // A price of 0 is always affordable, so this refusal can only come from the skin being owned
    // already.
    EXPECT_FALSE(Battlepass::Unlocks::BuySkin(*game, Skin::TonyCat, 0, "coins"));
    // Only the two completed sales are traced; the three refusals leave no record.
    EXPECT_THAT(Progress(), ElementsAre("unlock kind=character name=Chordy route=oil_mind oil=100 mind=50 coins=0",
                                        "unlock kind=skin name=TonyCat route=coins coins=3"));

    // All of it reached the device together.
    auto disk = Engine::PreferenceStore::OpenReadOnly(StoreFile());
    ASSERT_TRUE(disk.IsOk());
    // The default of -1 tells a saved 0 apart from a key that was never written.
    EXPECT_EQ(disk.Value().GetInt("Oil", -1), 0);
    EXPECT_EQ(disk.Value().GetInt("Mind", -1), 0);
    EXPECT_NE(disk.Value().GetString("CharactersUnlocked", "").find("Chordy"), std::string::npos);
    EXPECT_NE(disk.Value().GetString("SkinsUnlocked", "").find("TonyCat"), std::string::npos);
}

TEST_F(BattlepassTest, ALockedCharacterIsNeverPickedNorRidden) {
    game->Character = CharacterName::Rollie;
    game->CurrentSkin = 1;
    // This form of Pick also takes a skin. A refusal must leave both the character and the skin as
    // they were.
    EXPECT_FALSE(Battlepass::Unlocks::Pick(*game, CharacterName::Celestia, 0, "test"));
    EXPECT_EQ(game->Character, CharacterName::Rollie);
    EXPECT_EQ(game->CurrentSkin, 1);

    EXPECT_TRUE(Battlepass::Unlocks::Pick(*game, CharacterName::Suk, "test"));
    EXPECT_EQ(game->Character, CharacterName::Suk);
    EXPECT_EQ(game->CurrentSkin, 1) << "a character's pick keeps the skin";
    // Suk can be picked and ridden without having been unlocked in this test, as a free character.
    EXPECT_EQ(Battlepass::Unlocks::Rideable(*game), CharacterName::Suk);

    // Writing the field directly goes around the check in Pick, so Rideable has to catch the
    // locked character and fall back to Rollie.
    game->Character = CharacterName::Celestia;  // as a stale choice would leave it
    EXPECT_EQ(Battlepass::Unlocks::Rideable(*game), CharacterName::Rollie);
    // Both picks are traced, the refused one under its own event name, while the Rideable calls
    // add nothing.
    EXPECT_THAT(Progress(),
                ElementsAre("pick_refused character=Celestia from=test", "pick character=Suk skin=1 from=test"));
}
