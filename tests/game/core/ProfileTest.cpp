// The saved profile: every key's default, form and round trip, the load entry by entry, the old
// profile kept aside before its unreadable entries are taken out, the lock on the profile, the
// read-only dump, saves written behind, the notice of saves that fail, and saves lost at the end.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string_view>
#include <thread>

#include "engine/platform/Json.h"
#include "engine/platform/ProfileLock.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/PersistenceController.h"
#include "game/core/Core/ProfileValues.h"
#include "game/core/UI/UIController.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/engine/platform/ShimVfs.h"
#include "tests/game/core/ProfileTestSupport.h"
#include "tests/game/world/LobbyTestSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/RawConnection.h"

using Core::GameState;
using Core::PersistenceController;
using Engine::LogLevel;
using Types::Store;

namespace {

// Text() gives a value as the tests compare it in memory, and Stored() below gives it as the entry
// in the store must read. The two differ for booleans: true is "true" here and "1" there.
std::string Text(int value) { return std::to_string(value); }
std::string Text(std::int64_t value) { return std::to_string(value); }
std::string Text(bool value) { return value ? "true" : "false"; }
// Picked for the maps, and also for an integer type other than int and std::int64_t, since an
// exact template match beats a conversion to one of the overloads above.
template <typename Map>
std::string Text(const Map& map) {
    return Engine::Json::ToText(map);
}

std::string Stored(int value) { return std::to_string(value); }
std::string Stored(std::int64_t value) { return std::to_string(value); }
// There is no Stored() for maps. MapCase() is handed their JSON as a literal instead.
std::string Stored(bool value) { return value ? "1" : "0"; }

// One saved value: its default on a first start, a value to save, and the entry that must hold it.
struct KeyCase {
    // The key also gives the entry's name in the store, through Name().
    Store key;
    // Both this and `saved` are in the form of Text(), so one string comparison serves integers,
    // booleans and maps alike.
    std::string initial;
    std::string saved;
    std::string stored;  // the entry as JSON: integers as such, booleans 1 or 0, maps as objects
    // Goes through the setter, since assigning a field alone would save nothing.
    std::function<void(GameState&)> set;
    std::function<std::string(const GameState&)> read;
};

// V is deduced from the getter, the setter and both values, and they must agree. That is why the
// 64-bit OfferTimestamp case spells out std::int64_t for its numbers. For example,
// IsPrettyGraphics with true and false yields initial "true", saved "false" and stored "0". The
// lambdas capture by value because the case outlives this call.
template <typename V>
KeyCase Scalar(Store key, V (GameState::*get)() const, void (GameState::*set)(V), V initial, V value) {
    return {key,
            Text(initial),
            Text(value),
            Stored(value),
            [set, value](GameState& g) { (g.*set)(value); },
            [get](const GameState& g) { return Text((g.*get)()); }};
}

// A map starts empty, so the default is fixed at "{}". The stored text is written out by the
// caller rather than computed from `value`, which checks the JSON in the store against a literal
// and not against the serializer's own output.
template <typename Map>
KeyCase MapCase(Store key, Map GameState::*field, void (GameState::*set)(const Map&), Map value, std::string stored) {
    return {key,
            "{}",
            Text(value),
            std::move(stored),
            [field, set, value](GameState& g) {
                // Owners change the map in place and pass it whole.
                g.*field = value;
                (g.*set)(g.*field);
            },
            [field](const GameState& g) { return Text(g.*field); }};
}

// One case for each key that GameState keeps. A saved value must differ from its default, or the
// round trip would pass with nothing saved. The integer values also differ from one another, so
// two keys that were swapped would show up. Adding a Store key means adding a case here or naming
// it in NOT_GAME_STATE_KEYS, or the first test fails.
std::vector<KeyCase> EveryKey() {
    using G = GameState;
    using BoolMap = G::BoolMap;
    using IntMap = G::IntMap;
    return {
        Scalar(Store::Var, &G::Var, &G::SetVar, 0, 44),
        Scalar(Store::Oil, &G::Oil, &G::SetOil, 0, 1002),
        MapCase(Store::CharactersUnlocked, &G::CharactersUnlocked, &G::SetCharactersUnlocked,
                BoolMap{{"Eg", true}, {"Suk", false}}, R"({"Eg":true,"Suk":false})"),
        Scalar(Store::Batteries, &G::Batteries, &G::SetBatteries, 0, 1004),
        Scalar(Store::Mind, &G::Mind, &G::SetMind, 0, 1005),
        Scalar(Store::Coins, &G::Coins, &G::SetCoins, 0, 1009),
        MapCase(Store::Counters, &G::Counters, &G::SetCounters, IntMap{{"AGrade", 12}, {"Evade", -2}},
                R"({"AGrade":12,"Evade":-2})"),
        Scalar(Store::DailyTaskId, &G::DailyTaskId, &G::SetDailyTaskId, -1, 1012),
        MapCase(Store::DailyCounters, &G::DailyCounters, &G::SetDailyCounters, IntMap{{"FloorFinished", 2}},
                R"({"FloorFinished":2})"),
        Scalar(Store::IsDailyTaskCompleted, &G::IsDailyTaskCompleted, &G::SetIsDailyTaskCompleted, false, true),
        Scalar(Store::Stars, &G::Stars, &G::SetStars, 0, 1015),
        MapCase(Store::SkinsUnlocked, &G::SkinsUnlocked, &G::SetSkinsUnlocked, BoolMap{{"TonyCat", true}},
                R"({"TonyCat":true})"),
        Scalar(Store::IsOfferTaken, &G::IsOfferTaken, &G::SetIsOfferTaken, false, true),
        // A second in 2100: past what 32 bits hold.
        Scalar(Store::OfferTimestamp, &G::OfferTimestamp, &G::SetOfferTimestamp, std::int64_t{0},
               std::int64_t{4102444800}),
        Scalar(Store::OfferAdsCount, &G::OfferAdsCount, &G::SetOfferAdsCount, -1, 1019),
        MapCase(Store::TutorialStages, &G::TutorialStages, &G::SetTutorialStages, BoolMap{{"GoToMachine", true}},
                R"({"GoToMachine":true})"),
        Scalar(Store::IsVoluntaryTutorialEnabled, &G::IsVoluntaryTutorialEnabled, &G::SetIsVoluntaryTutorialEnabled,
               false, true),
        Scalar(Store::TutorialPassed, &G::TutorialPassed, &G::SetTutorialPassed, false, true),
        Scalar(Store::IsPrettyGraphics, &G::IsPrettyGraphics, &G::SetIsPrettyGraphics, true, false),
        Scalar(Store::IsSettingsSet, &G::IsSettingsSet, &G::SetIsSettingsSet, false, true),
        Scalar(Store::IsIntroCinematicShown, &G::IsIntroCinematicShown, &G::SetIsIntroCinematicShown, false, true),
        Scalar(Store::IsPrologueShown, &G::IsPrologueShown, &G::SetIsPrologueShown, false, true),
        Scalar(Store::IsTutorialV3Passed, &G::IsTutorialV3Passed, &G::SetIsTutorialV3Passed, false, true),
        Scalar(Store::IsLobbyHintShown, &G::IsLobbyHintShown, &G::SetIsLobbyHintShown, false, true),
        MapCase(Store::Flags, &G::Flags, &G::SetFlags, BoolMap{{"JoystickHintShown", true}},
                R"({"JoystickHintShown":true})"),
        Scalar(Store::SpSessionsCount, &G::SpSessionsCount, &G::SetSpSessionsCount, 0, 1030),
        Scalar(Store::Exp, &G::Exp, &G::SetExp, 0, 1031),
        Scalar(Store::BpIndex, &G::BpIndex, &G::SetBpIndex, 0, 1032),
        Scalar(Store::ExpBeenMigrated, &G::ExpBeenMigrated, &G::SetExpBeenMigrated, false, true),
        Scalar(Store::BpRoomsIndex, &G::BpRoomIndex, &G::SetBpRoomIndex, 0, 1034),
        Scalar(Store::LobbyFloor, &G::LobbyFloor, &G::SetLobbyFloor, 0, 1035),
        MapCase(Store::RoomAnnounced, &G::RoomAnnounced, &G::SetRoomAnnounced, BoolMap{{"Aqua", true}},
                R"({"Aqua":true})"),
        MapCase(Store::UnlockedRabubas, &G::UnlockedRabubas, &G::SetUnlockedRabubas, BoolMap{{"Pink", true}},
                R"({"Pink":true})"),
        Scalar(Store::PickedRabuba, &G::PickedRabuba, &G::SetPickedRabuba, 0, 3),
    };
}

// Keys that GameState does not keep: nothing is stored under two, the leaderboard owns three.
const std::set<Store> NOT_GAME_STATE_KEYS = {Store::LevelIndex, Store::ArtTimestamp, Store::Leaderboard,
                                             Store::LeaderboardTimestamp, Store::HasLeaderboard};

// Entries are stored under the enumerator's own name, so renaming a Store value would orphan what
// is already saved under the old name.
std::string Name(Store key) { return std::string(Engine::ToString(key)); }

// Adds hand-written store files to the shared fixture, for entries of kinds that the store's own
// setters for integers and strings cannot produce.
class ProfileTest : public Testing::ProfileFixture {
protected:
    // A store file written from scratch by hand: the store's table, but one that also takes NULL,
    // with the given rows as SQL values.
    void WriteStoreFile(const std::vector<std::pair<std::string, std::string>>& rows) {
        // The store is closed before its files go. The whole directory is emptied, so copies kept
        // aside by an earlier case do not count in the next one. The store stays closed on return,
        // and the caller decides whether to restart on the file or to dump it.
        CloseStore();
        for (const auto& entry : std::filesystem::directory_iterator(Directory())) {
            std::filesystem::remove_all(entry.path());
        }
        // This connection ends with the function, so it holds no lock on the file when the caller
        // opens it.
        Testing::RawConnection file(StoreFile());
        // The value column has no declared type, so SQLite converts nothing on insert: '7' stays
        // text and 2.5 stays a REAL.
        file.Exec("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value)");
        for (const auto& [key, value] : rows) {
            // The value is pasted in as SQL, so callers quote text themselves: 40 makes an
            // integer, '40' a string.
            file.Exec("INSERT INTO preferences VALUES ('" + key + "', " + value + ")");
        }
    }
};

}  // namespace

// Sets every key away from its default on one GameState, checks the stored form in a dump, then
// reads everything back through a second GameState.
TEST_F(ProfileTest, EveryKeyStartsAtItsDefaultIsFlushedUnderItsNameAndSurvivesARestart) {
    const std::vector<KeyCase> cases = EveryKey();
    std::set<Store> covered;
    for (const KeyCase& c : cases) covered.insert(c.key);
    for (Store key : Engine::EnumValues<Store>()) {
        // The two sides are booleans, so this demands that a key is in exactly one of the two
        // sets. A key in both fails just as one in neither does.
        EXPECT_NE(covered.count(key) > 0, NOT_GAME_STATE_KEYS.count(key) > 0) << Name(key);
    }

    GameState* first = MakeGameState();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(Name(c.key));
        EXPECT_EQ(c.read(*first), c.initial) << "first start";
        c.set(*first);
        EXPECT_EQ(c.read(*first), c.saved) << "in memory at once";
        // Two groups of keys are let off here: those saved by the writer thread, and those that
        // wait for the next save. Both have tests of their own further down.
        if (!Core::IsWrittenBehind(c.key) && !Core::IsSavedWithTheNext(c.key)) {
            EXPECT_FALSE(Raw().HasUnsavedChanges()) << "flushed before the setter returns";
        }
    }
    auto dump = PersistenceController::Dump();
    ASSERT_TRUE(dump.IsOk()) << dump.Error();
    for (const KeyCase& c : cases) {
        // Checked before indexing, so a missing entry fails with its name.
        ASSERT_NE(dump.Value().Find(Name(c.key)), nullptr) << Name(c.key);
        EXPECT_EQ(Engine::Json::ToText(dump.Value()[Name(c.key)]), c.stored) << Name(c.key);
    }

    GameState* second = Restart();
    for (const KeyCase& c : cases) EXPECT_EQ(c.read(*second), c.saved) << Name(c.key) << " after a restart";
    // 1031 is the value the Exp case saved. PrevExp has no key of its own and has to start level
    // with Exp.
    EXPECT_EQ(second->PrevExp, 1031) << "loaded together with Exp";
}

// The test for true is "greater than zero", not "not zero": 2 loads as true, while -3 loads as
// false.
TEST_F(ProfileTest, BooleansAreTrueOnlyAboveZero) {
    const std::pair<std::int64_t, bool> cases[] = {{2, true}, {1, true}, {0, false}, {-3, false}};
    for (auto [stored, expected] : cases) {
        // Written past the setter, which takes a bool and so could not store 2 or -3.
        Raw().SetInt("IsOfferTaken", stored);
        SaveRaw();
        EXPECT_EQ(Restart()->IsOfferTaken(), expected) << stored;
    }
}

TEST_F(ProfileTest, MapEntriesWithoutAValueLoadAsEmptyMaps) {
    // These texts count as an empty map and not as unreadable entries, so no copy of the profile
    // is owed afterwards. A text cut off halfway, as in the next test, is treated differently.
    for (const char* text : {"", "null", "{}"}) {
        Raw().SetString("Counters", text);
        // A witness that the load went through: Oil defaults to 0, so reading 5 shows that the
        // rest of the profile was not dropped.
        Raw().SetInt("Oil", 5);
        SaveRaw();
        GameState* gameState = Restart();
        EXPECT_TRUE(gameState->Counters.empty()) << '"' << text << '"';
        EXPECT_EQ(gameState->Oil(), 5) << "not a failed load: \"" << text << '"';
        EXPECT_FALSE(PersistenceController::IsPreservationPending());
    }
}

// Each case puts one bad entry among five good ones and checks three things: the bad one falls
// back to its default, the good ones load, and the store still holds what it held before the load.
TEST_F(ProfileTest, AnUnreadableEntryAloneTakesItsDefaultAndTheLoadWritesNothingBack) {
    struct Corrupt {
        const char* key;
        // A case sets either this or `text`. The check after the load dereferences the number
        // whenever there is no text, so a case with neither would be undefined behaviour.
        std::optional<std::int64_t> number;
        const char* text;
        std::function<std::string(const GameState&)> read;  // the value as loaded
        std::string initial;                                // its default
    };
    const auto counters = [](const GameState& g) { return Text(g.Counters); };
    // The shape of a map is checked down to its members: {"Rollie":1} is refused for a map of
    // booleans although a lone boolean is stored as 1. Integers must also fit their target, so
    // 5000000000 is refused for Coins, which is an int.
    const Corrupt cases[] = {
        {"Counters", {}, "{\"AGrade\":", counters, "{}"},           // not JSON
        {"Counters", {}, "[1,2]", counters, "{}"},                  // JSON of another shape
        {"Counters", {}, "{\"AGrade\":\"many\"}", counters, "{}"},  // a member of the wrong type
        {"CharactersUnlocked",
         {},
         "{\"Rollie\":1}",
         [](const GameState& g) { return Text(g.CharactersUnlocked); },
         "{}"},
        {"SkinsUnlocked", 1, nullptr, [](const GameState& g) { return Text(g.SkinsUnlocked); },
         "{}"},  // an integer where JSON text belongs
        {"Oil", {}, "500", [](const GameState& g) { return Text(g.Oil()); }, "0"},  // text where an integer belongs
        {"Coins", 5000000000, nullptr, [](const GameState& g) { return Text(g.Coins()); }, "0"},  // beyond int
        {"OfferTimestamp", {}, "soon", [](const GameState& g) { return Text(g.OfferTimestamp()); }, "0"},
        {"OfferAdsCount", {}, "many", [](const GameState& g) { return Text(g.OfferAdsCount()); }, "-1"},
    };
    for (const Corrupt& c : cases) {
        SCOPED_TRACE(c.key);
        // The cases share one store, so the bad entry of the previous case has to go first.
        Raw().DeleteAll();
        // These five differ from their defaults (0, 0, true, -1 and an empty map), so a load that
        // gave up and reset everything would be caught. None of the cases uses one of these keys
        // for its bad entry.
        Raw().SetInt("Mind", 500);
        Raw().SetInt("Exp", 40);
        Raw().SetInt("IsPrettyGraphics", 0);
        Raw().SetInt("DailyTaskId", 4);
        Raw().SetString("Flags", R"({"GotSpOneMachine":true})");
        if (c.number) Raw().SetInt(c.key, *c.number);
        if (c.text) Raw().SetString(c.key, c.text);
        SaveRaw();

        Testing::LogRecorder log;
        // Announced before the restart, because the load itself logs the error. With a single bad
        // entry, its key comes first in the list.
        ExpectLogError("Profile: some saved entries could not be read (" + std::string(c.key));
        GameState* gameState = Restart();
        EXPECT_EQ(c.read(*gameState), c.initial) << "the unreadable entry takes its default";
        EXPECT_EQ(gameState->Mind(), 500) << "every readable entry keeps its value";
        EXPECT_EQ(gameState->Exp(), 40);
        EXPECT_EQ(gameState->PrevExp, 40);
        EXPECT_FALSE(gameState->IsPrettyGraphics());
        EXPECT_EQ(gameState->DailyTaskId(), 4);
        EXPECT_EQ(Text(gameState->Flags), R"({"GotSpOneMachine":true})");
        EXPECT_NE(log.Find(LogLevel::Error, c.key), "") << "the log names the unreadable entry";

        // Read from the store itself and not through GameState, which by now holds the default in
        // memory.
        EXPECT_EQ(Raw().GetInt("Mind", 0), 500) << "nothing is written back by the load";
        EXPECT_EQ(Raw().GetString("Flags", ""), R"({"GotSpOneMachine":true})");
        if (c.text) {
            EXPECT_EQ(Raw().GetString(c.key, ""), c.text);
        } else {
            EXPECT_EQ(Raw().GetInt(c.key, 0), *c.number);
        }
        // The load just notes that a copy is owed. Making it waits for the first write, so a start
        // that changes nothing leaves the directory as it was.
        EXPECT_TRUE(PersistenceController::IsPreservationPending());
        EXPECT_TRUE(PreservedCopies().empty()) << "no copy until something is written";
    }
}

// The first change after such a load takes three steps whose order matters: the profile is copied
// aside, the unreadable entries are removed, and the change is written. The copy must come first,
// since afterwards the damaged entry and the old value of Coins are gone from the store.
TEST_F(ProfileTest, FirstWriteAfterAPartlyUnreadableLoadKeepsTheStoreAsideAndTakesOutOnlyTheUnreadable) {
    Raw().SetInt("Mind", 500);
    Raw().SetInt("Coins", 7);
    Raw().SetString("Counters", "{broken");
    // Two entries that GameState does not load. They must survive both in the store and in the
    // copy, so the clean-up may not drop everything it does not recognise.
    Raw().SetString("Leaderboard", R"([{"place":1}])");
    Raw().SetString("NotAProfileKey", "kept too");
    SaveRaw();
    ExpectLogError("Profile: some saved entries could not be read (Counters: not valid JSON");
    GameState* gameState = Restart();

    Testing::LogRecorder log;
    gameState->SetCoins(1);
    const std::vector<std::filesystem::path> copies = PreservedCopies();
    ASSERT_EQ(copies.size(), 1u);
    // Warnings are searched by the copy's path, so the checks below look at the one line that
    // tells the player where it is and what restoring it means.
    const std::string line = log.Find(LogLevel::Warning, copies[0].string());
    EXPECT_NE(line, "") << "the log says where the old profile went";
    EXPECT_NE(line.find(StoreFile().string()), std::string::npos) << "and what putting it back does: " << line;
    EXPECT_NE(line.find("still unreadable"), std::string::npos) << line;
    EXPECT_NE(line.find("drops every change made since"), std::string::npos) << line;
    EXPECT_EQ(PersistenceController::PreservedCopy(), copies[0]);

    EXPECT_EQ(Raw().GetInt("Coins", 0), 1) << "the write itself goes ahead";
    EXPECT_FALSE(Raw().HasKey("Counters")) << "the unreadable entry is taken out";
    EXPECT_EQ(Raw().GetInt("Mind", 0), 500) << "readable entries stay";
    EXPECT_EQ(Raw().GetString("Leaderboard", ""), R"([{"place":1}])") << "so do entries the game does not read";
    EXPECT_EQ(Raw().GetString("NotAProfileKey", ""), "kept too");
    // A second write after the same load must find the debt paid and make no further copy.
    gameState->SetMind(3);
    EXPECT_EQ(PreservedCopies().size(), 1u) << "one copy per failed load";

    {
        // The copy is an ordinary store that can be opened by itself. The block closes it again
        // before the restart.
        auto copy = Engine::PreferenceStore::Open(copies[0]);
        ASSERT_TRUE(copy.IsOk()) << copy.Error();
        EXPECT_EQ(copy.Value().GetInt("Mind", 0), 500);
        // The copy has 7 where the store now has 1, which shows that it was taken before the
        // change was written.
        EXPECT_EQ(copy.Value().GetInt("Coins", 0), 7);
        EXPECT_EQ(copy.Value().GetString("Counters", ""), "{broken") << "unreadable entries are kept as they were";
        EXPECT_EQ(copy.Value().GetString("Leaderboard", ""), R"([{"place":1}])");
        EXPECT_EQ(copy.Value().GetString("NotAProfileKey", ""), "kept too");
    }

    // Cleared so that the search below sees the second start alone.
    log.Clear();
    gameState = Restart();
    EXPECT_FALSE(PersistenceController::IsPreservationPending());
    EXPECT_EQ(log.Find(LogLevel::Error, "could not be read"), "");
    EXPECT_EQ(gameState->Coins(), 1);
    EXPECT_EQ(gameState->Mind(), 3);
    EXPECT_TRUE(gameState->Counters.empty());
}

// Takes each kind of damage through a full cycle: a load, the first write with its copy, a restart
// that finds nothing wrong, another write and restart without a second copy, and a dump of the
// repaired file.
TEST_F(ProfileTest, EachKindOfUnreadableEntryCostsOnlyThatEntryAndIsKeptAsideOnce) {
    // 65 levels are already more than the reader accepts. The 100,000 levels further down check
    // that such an entry is refused like the others instead of exhausting the stack.
    const std::string deep65 = std::string(65, '[') + std::string(65, ']');
    const std::string deep100k = std::string(100000, '[') + std::string(100000, ']');
    struct Bad {
        const char* what;
        const char* key;
        std::string value;  // as SQL
        // quote() returns a value as an SQL literal, which keeps its type visible: text comes back
        // in quotes, a BLOB as X'00FF', a missing value as NULL. Comparing plain values would not
        // tell '7' from 7.
        std::string inCopy = "quote(value)";
        // Defaults to the literal the entry was written from, so it must stay declared after
        // `value`, which is initialized first.
        std::string copied = value;  // what `inCopy` gives in the copy
    };
    // The two huge entries are compared by length. For the 50 MB one, hex() turns 26214400 zero
    // bytes into 52428800 digits, then the 13 characters before the name and the 4 after it add
    // 17. For the deep one, 100000 opening and 100000 closing brackets make 200000.
    const Bad cases[] = {
        {"text where an integer belongs", "Oil", "'plenty'"},
        {"an integer where a map belongs", "SkinsUnlocked", "1"},
        {"a map that is not JSON", "Counters", R"('{"AGrade":')"},
        {"JSON nested too deep", "Flags", "'" + deep65 + "'"},
        {"a value out of the range of int", "Coins", "5000000000"},
        {"a REAL entry", "Mind", "2.5"},
        {"a BLOB entry", "Stars", "X'00FF'"},
        {"a NULL entry", "Flags", "NULL"},
        {"a quoted number", "BpIndex", "'7'"},
        {"a 50 MB entry", "Counters", R"('{"AGrade":1,"' || replace(hex(zeroblob(26214400)), '0', 'a') || '":2}')",
         "length(value)", std::to_string(52428800 + 17)},
        {"100,000 levels deep", "TutorialStages", "'" + deep100k + "'", "length(value)", "200000"},
    };
    ExpectLogError("Profile: some saved entries could not be read");
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        // The key is the table's primary key, so a bad entry may not reuse Exp, Var or
        // CharactersUnlocked. The call also empties the directory, which is why each case can
        // expect exactly one copy.
        WriteStoreFile({{"Exp", "40"}, {"Var", "43"}, {"CharactersUnlocked", R"('{"Eg":true}')"}, {c.key, c.value}});
        Testing::LogRecorder log;
        GameState* gameState = Restart();
        EXPECT_EQ(gameState->Exp(), 40) << "entry by entry";
        EXPECT_NE(log.Find(LogLevel::Error, c.key), "") << "the log names the unreadable entry";

        // LobbyFloor is neither among the rows above nor a damaged key in the table, so the checks
        // on the other entries stay independent of this write.
        gameState->SetLobbyFloor(5);
        ASSERT_EQ(PreservedCopies().size(), 1u);
        {
            // Opened as plain SQLite, because the entry may be a kind that the store's typed
            // getters do not return.
            Testing::RawConnection copy(PreservedCopies()[0]);
            EXPECT_EQ(copy.Query("SELECT " + c.inCopy + " FROM preferences WHERE key = '" + c.key + "'"), c.copied)
                << "the copy holds the entry as it was, whatever its kind";
            EXPECT_EQ(copy.Query("SELECT quote(value) FROM preferences WHERE key = 'Exp'"), "40");
        }

        log.Clear();
        gameState = Restart();
        EXPECT_EQ(log.Find(LogLevel::Error, "could not be read"), "") << "the next start reads the profile";
        EXPECT_FALSE(PersistenceController::IsPreservationPending());
        EXPECT_EQ(gameState->LobbyFloor(), 5) << "the change is kept";
        EXPECT_EQ(gameState->Exp(), 40) << "untouched readable entries keep their values";
        EXPECT_EQ(gameState->Var(), 43);
        EXPECT_EQ(Text(gameState->CharactersUnlocked), R"({"Eg":true})");
        // One more write and start, since a debt wrongly kept from the first load would show here
        // as a second copy.
        gameState->SetLobbyFloor(6);
        EXPECT_EQ(Restart()->LobbyFloor(), 6);
        EXPECT_EQ(PreservedCopies().size(), 1u) << "one copy, not one per start";

        // A dump by file is refused while a game has the store open. It also refuses a profile
        // with unreadable entries, so its success confirms the repair.
        CloseStore();
        auto dump = GameState::DumpProfile(StoreFile());
        ASSERT_TRUE(dump.IsOk()) << dump.Error();
        EXPECT_NE(dump.Value().find(R"("LobbyFloor":6)"), std::string::npos) << dump.Value();
        OpenStore();
    }
}

// Death-test style: a child makes the first change over a profile with an unreadable entry and is
// killed on the way, where the file layer that `arm` sets up says.
class ProfileDeathTest : public ProfileTest {
protected:
    // The exit code tells whether the kill happened: the hooks set by `arm` end the child with 0,
    // while a child that gets through SetCoins() ends with 1 and fails the test. On return the
    // store is closed, and the next Restart() finds the files as the child left them.
    void KillTheFirstChange(const std::function<void(Engine::Testing::ShimVfs&)>& arm) {
        Raw().SetInt("Mind", 500);
        Raw().SetString("Counters", "{broken");
        SaveRaw();
        ExpectLogError("Profile: some saved entries could not be read");
        // The child opens the profile itself and takes the lock, which this process must not hold
        // meanwhile; the file layer goes under the store before it is opened.
        CloseStore();
        // The statement runs in a child process, so the parent's state is untouched by it. The
        // child leaves without running destructors, which therefore cannot close the store or
        // finish a write, much as in a real kill.
        EXPECT_EXIT(
            {
                Engine::Testing::ShimVfs files;
                arm(files);
                ResetEngine();
                MakeGameState()->SetCoins(1);
                std::_Exit(1);
            },
            ::testing::ExitedWithCode(0), "");
    }
};

TEST_F(ProfileDeathTest, AKillDuringTheCopyAsideLeavesNoCopyThatLooksWhole) {
    KillTheFirstChange([](Engine::Testing::ShimVfs& files) {
        // Stops the child at its first write to a file with the copy's marker in its name, when
        // the copy exists but cannot be complete.
        files.OnWrite = [](const char* name) {
            if (std::strstr(name, ".unreadable-") != nullptr) ::_exit(0);
        };
    });
    EXPECT_TRUE(PreservedCopies().empty()) << "only a partial file may be left, under a name of its own";

    // The interrupted attempt must not block a new one: the profile is still damaged, so the next
    // change makes the copy from the start.
    GameState* gameState = Restart();
    gameState->SetCoins(1);
    const std::vector<std::filesystem::path> copies = PreservedCopies();
    ASSERT_EQ(copies.size(), 1u);
    auto copy = Engine::PreferenceStore::Open(copies[0]);
    ASSERT_TRUE(copy.IsOk()) << copy.Error();
    EXPECT_EQ(copy.Value().GetInt("Mind", 0), 500);
}

// Covers the gap between two steps that are not one transaction: the copy is whole, but the store
// still holds the damaged entry, so the next load owes a copy again.
TEST_F(ProfileDeathTest, AKillBetweenTheCopyAndTakingOutTheUnreadableMakesNoSecondCopy) {
    KillTheFirstChange([](Engine::Testing::ShimVfs& files) {
        // Shared ownership, since both hooks use the flag after this function has returned.
        auto copied = std::make_shared<bool>(false);
        // Once a file with the copy's marker has been opened the flag stays set, whatever is
        // opened later. Returning SQLITE_OK lets the open go ahead.
        files.OnOpen = [copied](const char* name) {
            *copied = *copied || std::strstr(name, ".unreadable-") != nullptr;
            return SQLITE_OK;
        };
        // The first write to the profile's log after the copy is the one that takes the
        // unreadable entries out.
        files.OnWrite = [copied](const char* name) {
            // Both conditions are needed. Writes to the profile's log before the copy must pass,
            // or the child would die too early, and so must the writes that fill the copy itself.
            if (*copied && std::string_view(name).ends_with("profile.db-wal")) ::_exit(0);
        };
    });
    ASSERT_EQ(PreservedCopies().size(), 1u) << "the copy was made whole before the kill";

    GameState* gameState = Restart();
    EXPECT_TRUE(PersistenceController::IsPreservationPending()) << "the entry is still unreadable";
    gameState->SetCoins(2);
    // The count stays at one because the copy from before the kill is recognised. Otherwise
    // repeated crashes at this point would pile up copies.
    EXPECT_EQ(PreservedCopies().size(), 1u) << "the copy already there is used again";
    EXPECT_FALSE(Raw().HasKey("Counters"));
    EXPECT_EQ(Restart()->Mind(), 500);
}

// The lock belongs to the directory that was opened, not to its path. Once another directory
// stands at that path, a save could reach files that this process has not locked, so the save is
// refused.
TEST_F(ProfileTest, SavesStopWhenTheProfileDirectoryIsNoLongerTheOneLocked) {
    GameState* gameState = MakeGameState();
    gameState->SetCoins(3);
    // A sibling and not a child, so it lies outside the fixture's directory and has to be removed
    // by hand below.
    const std::filesystem::path moved = Directory().string() + "-moved";
    std::filesystem::rename(Directory(), moved);
    // With an empty directory at the old path, a check that merely looks for the path would notice
    // nothing.
    std::filesystem::create_directories(Directory());
    ExpectLogError("was moved, deleted or replaced since this game locked it");
    Testing::LogRecorder log;
    gameState->SetCoins(4);
    // The refused write stays pending, which is why the close further down has a loss to report.
    EXPECT_NE(log.Find(LogLevel::Error, "Coins could not be saved yet"), "");
    EXPECT_EQ(Engine::PreferenceStore::OpenReadOnly(moved / "profile.db").Value().GetInt("Coins", 0), 3)
        << "nothing more is written to the directory that was locked";
    EXPECT_FALSE(std::filesystem::exists(StoreFile())) << "nor to the one in its place";
    Engine::Status closed = PersistenceController::Close();
    EXPECT_FALSE(closed.IsOk()) << "the change that was refused is reported lost";
    std::filesystem::remove_all(moved);
    // Puts a store back at the path, now in the new directory.
    OpenStore();
}

// The directory of the link is free while the directory of its target is held. Locking the former
// alone would let two games write one file, so a profile that is a symbolic link is refused
// outright, for playing and for dumping.
TEST_F(ProfileTest, AProfileThatLinksIntoAHeldDirectoryIsRefused) {
    Engine::Testing::TempDirectory held;
    Engine::Result<Engine::ProfileLock> other = Engine::ProfileLock::Acquire(held.Path());
    ASSERT_TRUE(other.IsOk()) << other.Error();
    {
        // Creates a real store behind the link and closes it again, so the lock is the only thing
        // held there.
        Engine::Result<Engine::PreferenceStore> theirs = Engine::PreferenceStore::Open(held.Path() / "profile.db");
        ASSERT_TRUE(theirs.IsOk()) << theirs.Error();
    }
    CloseStore();
    std::filesystem::remove(StoreFile());
    std::filesystem::create_symlink(held.Path() / "profile.db", StoreFile());
    Engine::Status opened = PersistenceController::Open(StoreFile());
    ASSERT_FALSE(opened.IsOk());
    EXPECT_NE(opened.Error().find("symbolic link"), std::string::npos) << opened.Error();
    EXPECT_FALSE(PersistenceController::IsOpen());
    auto dump = GameState::DumpProfile(StoreFile());
    ASSERT_FALSE(dump.IsOk());
    EXPECT_NE(dump.Error().find("symbolic link"), std::string::npos) << dump.Error();
    // Removes the link itself and not the file it points to.
    std::filesystem::remove(StoreFile());
    OpenStore();
}

TEST_F(ProfileTest, ThePlayerIsToldOnceWhenProgressCannotBeSaved) {
    // Two screens are enough: Play to be covered, and the dialog that carries the notice.
    UI::UIController* screens = Testing::BareScreens({Types::UIName::Play, Types::UIName::Dialog});
    screens->Render(Types::UIName::Play);
    GameState* gameState = MakeGameState();
    ExpectLogError("could not be saved yet");
    ExpectLogError("database is locked");
    {
        Testing::RawConnection other(StoreFile());
        // BEGIN IMMEDIATE takes SQLite's write lock at once, so the game's saves fail with
        // "database is locked" until the rollback.
        other.Exec("BEGIN IMMEDIATE");
        gameState->SetCoins(3);
        const UI::UIComponent* shown = screens->Shown();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->UIName, Types::UIName::Dialog);
        EXPECT_NE(shown->Context.String("DialogLine").find("cannot be saved"), std::string::npos);
        // With the dialog gone, a second notice would be visible as the top screen. The next
        // failing save must leave Play there.
        screens->Pop();
        gameState->SetCoins(4);
        EXPECT_EQ(screens->Shown()->UIName, Types::UIName::Play) << "once is enough";
        other.Exec("ROLLBACK");
    }
    // The lock is free again, so this save goes through and 5 replaces the two values that failed.
    gameState->SetCoins(5);
    EXPECT_EQ(Restart()->Coins(), 5);
}

// Holds back the device's syncs to tell the two kinds of save apart. Those written behind return
// at once while the writer thread waits, whereas the saves that do wait are given a thread that
// lets the syncs go.
TEST_F(ProfileTest, AFloorsStartWritesBehindInOrderAndTheCloseWaitsForThem) {
    {
        // Under the store while it is open, and gone before it is opened again.
        Engine::Testing::ShimVfs files;
        // Reopened so that the connection runs over the file layer just installed.
        CloseStore();
        OpenStore();
        GameState* gameState = MakeGameState();
        files.HoldSyncs();
        // Both keys here are written behind. If a setter waited for the sync itself, nobody would
        // release it, and AnySyncGaveUp() would report that below.
        gameState->SetSpSessionsCount(1);
        gameState->RoomAnnounced["Aqua"] = true;
        gameState->SetRoomAnnounced(gameState->RoomAnnounced);
        ASSERT_TRUE(files.WaitForHeldSyncs(1)) << "the writer thread is flushing";
        EXPECT_FALSE(files.AnySyncGaveUp()) << "the start's frames did not wait on the device";
        // Needed because SetCoins() saves before it returns and so would wait for a sync that this
        // thread could no longer release.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            files.LetSyncsGo();
        });
        // Queued while the first write of the same key is still held. The check for 2 after the
        // restart shows that the older value did not overwrite it.
        gameState->SetSpSessionsCount(2);
        gameState->SetCoins(7);
        EXPECT_TRUE(PersistenceController::Close().IsOk()) << "the close waits for the writer";
        // Joined before the block ends, because the thread uses `files`.
        release.join();
        EXPECT_FALSE(files.AnySyncGaveUp());
    }
    OpenStore();
    GameState* gameState = Restart();
    EXPECT_EQ(gameState->SpSessionsCount(), 2) << "the later write went out after the earlier";
    EXPECT_EQ(Text(gameState->RoomAnnounced), R"({"Aqua":true})");
    EXPECT_EQ(gameState->Coins(), 7);
}

// BpIndex is changed in the store without a save of its own, so that browsing costs no flush. The
// next save takes it along, and failing that the close does.
TEST_F(ProfileTest, TheBrowsedPassIndexGoesOutWithTheNextSaveOrTheClose) {
    GameState* gameState = MakeGameState();
    gameState->SetBpIndex(4);
    EXPECT_TRUE(Raw().HasUnsavedChanges()) << "no save of its own";
    gameState->SetCoins(3);
    EXPECT_FALSE(Raw().HasUnsavedChanges()) << "out with the coins";
    EXPECT_EQ(Restart()->BpIndex(), 4);

    // The restart put a new GameState in place, so the current one is asked for instead of the
    // earlier pointer.
    Core::GameState::Current()->SetBpIndex(9);
    ASSERT_TRUE(PersistenceController::Close().IsOk());
    EXPECT_EQ(Restart()->BpIndex(), 9) << "saved by the close";
}

// When the copy cannot be made, keeping the old profile wins over saving: changes collect in
// memory, the store stays as it was, and each later write tries the copy again.
TEST_F(ProfileTest, WritesWaitInMemoryWhileTheOldProfileCannotBeKeptAside) {
    Raw().SetInt("Coins", 7);
    Raw().SetString("Counters", "{broken");
    SaveRaw();
    ExpectLogError("Profile: some saved entries could not be read (Counters: not valid JSON");
    // No copy can be made beside the profile while the file layer refuses it; the store still works.
    Engine::Testing::ShimVfs files;
    // The hook captures this by reference, so clearing it later lets copies through without
    // installing another hook.
    bool refuseCopies = true;
    // Opening the profile's own files still succeeds. SQLITE_CANTOPEN is given just for names with
    // the copy's marker.
    files.OnOpen = [&](const char* name) {
        return refuseCopies && std::strstr(name, ".unreadable-") != nullptr ? SQLITE_CANTOPEN : SQLITE_OK;
    };
    GameState* gameState = Restart();

    Testing::LogRecorder log;
    ExpectLogError("is not saved yet, so that the old profile stays as it is");
    gameState->SetCoins(9);
    // A second waiting key, to show that the writes are collected and not merely the latest one
    // kept.
    gameState->SetMind(4);
    EXPECT_EQ(gameState->Coins(), 9) << "the game goes on with the value";
    EXPECT_EQ(Raw().GetInt("Coins", 0), 7) << "but the old profile is not touched";
    EXPECT_NE(log.Find(LogLevel::Error, "Coins is not saved yet"), "");
    EXPECT_TRUE(PersistenceController::IsPreservationPending());
    EXPECT_TRUE(PreservedCopies().empty());

    refuseCopies = false;
    // This one write settles everything: the copy is made, Counters is taken out, and Coins 9 and
    // Mind 4 go out along with Stars 2.
    gameState->SetStars(2);
    EXPECT_EQ(PreservedCopies().size(), 1u) << "the next write tries again";
    EXPECT_EQ(Raw().GetInt("Coins", 0), 9) << "and brings the writes that waited";
    EXPECT_EQ(Raw().GetInt("Mind", 0), 4);
    EXPECT_EQ(Raw().GetInt("Stars", 0), 2);
    EXPECT_FALSE(Raw().HasKey("Counters"));
    EXPECT_TRUE(PersistenceController::Close().IsOk());
}

// Goes through three endings: a save that failed but was made good later, one that still fails at
// the close, and writes that were waiting for a copy aside. Close() succeeds in the first, since
// what counts is what is still unsaved at the end and not whether an error ever occurred.
TEST_F(ProfileTest, CloseFailsWhenChangesNeverReachedTheDevice) {
    ExpectLogError("Coins could not be saved yet");
    ExpectLogError("database is locked");
    ExpectLogError("Profile: some saved entries could not be read");
    ExpectLogError("never saved");
    Testing::LogRecorder log;
    GameState* gameState = MakeGameState();
    {
        // Another writer holds the file, so every save fails while it lasts.
        Testing::RawConnection other(StoreFile());
        other.Exec("BEGIN IMMEDIATE");
        gameState->SetCoins(3);
        EXPECT_NE(log.Find(LogLevel::Error, "Coins could not be saved yet"), "");
        other.Exec("ROLLBACK");
    }
    // The lock is gone by now, so this save also settles the failure before it.
    gameState->SetCoins(4);
    EXPECT_TRUE(PersistenceController::Close().IsOk()) << "a save that failed once and then went out";

    gameState = Restart();
    {
        Testing::RawConnection other(StoreFile());
        other.Exec("BEGIN IMMEDIATE");
        gameState->SetCoins(5);
        // The other connection still holds the write lock, so the close cannot get the change out
        // either. Its result carries SQLite's reason, and the same text goes to the log.
        Engine::Status closed = PersistenceController::Close();
        ASSERT_FALSE(closed.IsOk());
        EXPECT_NE(closed.Error().find("database is locked"), std::string::npos) << closed.Error();
        EXPECT_NE(log.Find(LogLevel::Error, closed.Error()), "") << "and says so in the log";
        other.Exec("ROLLBACK");
    }

    OpenStore();
    Raw().SetString("Counters", "{broken");
    SaveRaw();
    gameState = Restart();
    // With the directory gone no copy can be made, so the change below stays in memory up to the
    // close.
    std::filesystem::remove_all(Directory());
    gameState->SetCoins(6);
    Engine::Status closed = PersistenceController::Close();
    ASSERT_FALSE(closed.IsOk()) << "writes that waited for a copy that was never made are lost";
    EXPECT_NE(closed.Error().find("never saved"), std::string::npos) << closed.Error();
}

// Follows the lock through its life: taken with the store, kept when the same file is opened
// again, moved when another profile is opened, and released by the close.
TEST_F(ProfileTest, TheProfileDirectoryIsHeldWhileItsStoreIsOpen) {
    const std::string pid = std::to_string(::getpid());
    // Refused even within the same process, with the holder's process number in the message. Here
    // that is this test's own.
    Engine::Result<Engine::ProfileLock> refused = Engine::ProfileLock::Acquire(Directory());
    ASSERT_FALSE(refused.IsOk());
    EXPECT_NE(refused.Error().find("process " + pid), std::string::npos) << refused.Error();
    EXPECT_TRUE(PersistenceController::Open(StoreFile()).IsOk()) << "opening again keeps this process's lock";

    Engine::Testing::TempDirectory other;
    {
        Engine::Result<Engine::ProfileLock> held = Engine::ProfileLock::Acquire(other.Path());
        ASSERT_TRUE(held.IsOk()) << held.Error();
        // The lock is tried before the store is touched and before the current one is given up. A
        // refusal therefore creates no file in the other directory and leaves the open profile in
        // use.
        Engine::Status opened = PersistenceController::Open(other.Path() / "profile.db");
        ASSERT_FALSE(opened.IsOk());
        EXPECT_NE(opened.Error().find("in use by another copy of the game"), std::string::npos) << opened.Error();
        EXPECT_FALSE(std::filesystem::exists(other.Path() / "profile.db")) << "the store is not even opened";
        ASSERT_TRUE(PersistenceController::IsOpen());
        EXPECT_EQ(PersistenceController::Preferences()->File(), StoreFile()) << "the store in use stays";
    }
    // The lock on the other directory ended with the block above, so the move can succeed now.
    ASSERT_TRUE(PersistenceController::Open(other.Path() / "profile.db").IsOk());
    // The lock taken for this check lasts no longer than the statement, so it does not get in the
    // way later.
    EXPECT_TRUE(Engine::ProfileLock::Acquire(Directory()).IsOk()) << "moving to another profile lets the old one go";
    CloseStore();
    EXPECT_TRUE(Engine::ProfileLock::Acquire(other.Path()).IsOk()) << "and closing lets go of the last";
}

// A map name that the game does not know is no damage: the entry loads with a warning, and the
// name stays in the map so that the next save does not erase it.
TEST_F(ProfileTest, NamesThatAreNoValueAreKeptAndWrittenBack) {
    Raw().SetString("CharactersUnlocked", R"({"Eg":true,"Zed":true})");
    Raw().SetInt("Oil", 5);
    SaveRaw();
    Testing::LogRecorder log;
    GameState* gameState = Restart();
    EXPECT_EQ(gameState->Oil(), 5) << "not a failed load";
    EXPECT_NE(log.Find(LogLevel::Warning, "Zed"), "");
    gameState->CharactersUnlocked["Suk"] = true;
    gameState->SetCharactersUnlocked(gameState->CharactersUnlocked);
    // Zed is still there after a save that was made to add Suk.
    EXPECT_EQ(Raw().GetString("CharactersUnlocked", ""), R"({"Eg":true,"Suk":true,"Zed":true})");
}

TEST_F(ProfileTest, DumpShowsTheStoredEntriesAndRefusesAnUnreadableProfile) {
    GameState* gameState = MakeGameState();
    gameState->SetVar(44);
    gameState->Counters["AGrade"] = 1;
    gameState->SetCounters(gameState->Counters);
    gameState->SetIsPrettyGraphics(false);
    // Leaderboard is not kept by GameState, so it is put in directly. The dump has to show it too.
    Raw().SetString("Leaderboard", R"([{"place":1}])");
    SaveRaw();
    auto dump = GameState::DumpProfile(StoreFile());
    ASSERT_FALSE(dump.IsOk()) << "not while a game has the store";
    CloseStore();
    dump = GameState::DumpProfile(StoreFile());
    ASSERT_TRUE(dump.IsOk()) << dump.Error();
    // Values appear in their stored form, so false reads as 0. Keys that were never set are
    // absent, which also shows that a first start does not write the defaults out. The order is
    // the dump's own: Leaderboard was saved last and comes second.
    EXPECT_EQ(dump.Value(), R"({"Var":44,"Leaderboard":[{"place":1}],"Counters":{"AGrade":1},"IsPrettyGraphics":0})");
    EXPECT_FALSE(PersistenceController::IsOpen()) << "the dump lets its store go";

    // A dump is stricter than a load. One bad entry makes it fail with the key's name instead of
    // leaving the entry out, even for Leaderboard, which GameState does not read.
    for (auto [key, value] : {std::pair<const char*, const char*>{"Counters", "'{broken'"}, {"Leaderboard", "2.5"}}) {
        SCOPED_TRACE(key);
        WriteStoreFile({{"Var", "44"}, {key, value}});
        dump = GameState::DumpProfile(StoreFile());
        ASSERT_FALSE(dump.IsOk());
        EXPECT_NE(dump.Error().find(key), std::string::npos) << dump.Error();
        // Reading a profile for a dump must change nothing beside it, so no copy is made here.
        EXPECT_TRUE(PreservedCopies().empty());
    }
    OpenStore();
}

// A missing store does not stop the game. Setters still change the value in memory, and each
// refused save is logged under its key.
TEST_F(ProfileTest, WithoutAStoreValuesLiveInMemoryAndEveryWriteSaysItIsLost) {
    CloseStore();
    Testing::LogRecorder log;
    GameState* gameState = MakeGameState();
    EXPECT_NE(log.Find(LogLevel::Warning, "no preference store"), "");
    ExpectLogError("Profile: no preference store is open; Coins is not saved");
    gameState->SetCoins(3);
    EXPECT_EQ(gameState->Coins(), 3);
    EXPECT_NE(log.Find(LogLevel::Error, "Coins is not saved"), "");
    const std::filesystem::path missing = Directory() / "absent.db";
    auto dump = GameState::DumpProfile(missing);
    ASSERT_FALSE(dump.IsOk());
    EXPECT_NE(dump.Error().find(missing.string()), std::string::npos) << dump.Error();
    // A plain SQLite open would create the missing file, and the dump must not leave an empty
    // profile behind.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// The real boot on an unreadable profile, twice: the variant drawn on the first start is what the
// second start loads.
class ProfileBootTest : public Testing::GameHarness {};

TEST_F(ProfileBootTest, AnUnreadableProfileIsReplacedOnceAndTheDrawnVariantStays) {
    {
        // Written before the boot and closed with the block, so the game finds an existing profile
        // with one damaged entry and one good one.
        Testing::RawConnection file(ProfileDirectory() / "profile.db");
        file.Exec("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
        file.Exec("INSERT INTO preferences VALUES ('Counters', '{broken'), ('Coins', 70)");
    }
    ExpectLogError("Profile: some saved entries could not be read");
    Boot();
    // Var defaults to 0, so any other value means that the variant has been drawn.
    ASSERT_TRUE(FramesUntil([] { return GameState::Current() && Game().Var() != 0; }));
    const int drawn = Game().Var();

    // Recording starts after the first boot, whose error is expected. What it catches belongs to
    // the second start.
    Testing::LogRecorder log;
    Reopen();
    ASSERT_TRUE(FramesUntil([] { return GameState::Current() && Game().Var() != 0; }));
    // Had the first boot failed to save over the damaged profile, the second would draw again and
    // could come to another variant.
    EXPECT_EQ(Game().Var(), drawn);
    EXPECT_EQ(log.Find(LogLevel::Error, "could not be read"), "");
    EXPECT_EQ(Testing::PreservedCopies(ProfileDirectory() / "profile.db").size(), 1u);
}
