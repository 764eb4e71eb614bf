// The saved profile: every key's default, form and round trip, the all-or-nothing load, and the old
// profile kept aside before anything overwrites it.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

#include "engine/platform/Json.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/PersistenceController.h"
#include "tests/game/core/ProfileTestSupport.h"

using Core::GameState;
using Core::PersistenceController;
using Engine::LogLevel;
using Types::Store;

namespace {

std::string Text(int value) { return std::to_string(value); }
std::string Text(std::int64_t value) { return std::to_string(value); }
std::string Text(bool value) { return value ? "true" : "false"; }
template <typename Map>
std::string Text(const Map& map) {
    return Engine::Json::ToText(map);
}

std::string Stored(int value) { return std::to_string(value); }
std::string Stored(std::int64_t value) { return std::to_string(value); }
std::string Stored(bool value) { return value ? "1" : "0"; }

// One saved value: its default on a first start, a value to save, and the entry that must hold it.
struct KeyCase {
    Store key;
    std::string initial;
    std::string saved;
    std::string stored;  // the entry as JSON: integers as such, booleans 1 or 0, maps as objects
    std::function<void(GameState&)> set;
    std::function<std::string(const GameState&)> read;
};

template <typename V>
KeyCase Scalar(Store key, V (GameState::*get)() const, void (GameState::*set)(V), V initial, V value) {
    return {key, Text(initial), Text(value), Stored(value), [set, value](GameState& g) { (g.*set)(value); },
            [get](const GameState& g) { return Text((g.*get)()); }};
}

template <typename Map>
KeyCase MapCase(Store key, Map GameState::*field, void (GameState::*set)(const Map&), Map value,
                std::string stored) {
    return {key, "{}", Text(value), std::move(stored),
            [field, set, value](GameState& g) {
                // Owners change the map in place and pass it whole.
                g.*field = value;
                (g.*set)(g.*field);
            },
            [field](const GameState& g) { return Text(g.*field); }};
}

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

std::string Name(Store key) { return std::string(Engine::ToString(key)); }

class ProfileTest : public Testing::ProfileFixture {};

}  // namespace

TEST_F(ProfileTest, EveryKeyStartsAtItsDefaultIsFlushedUnderItsNameAndSurvivesARestart) {
    const std::vector<KeyCase> cases = EveryKey();
    std::set<Store> covered;
    for (const KeyCase& c : cases) covered.insert(c.key);
    for (Store key : Engine::EnumValues<Store>()) {
        EXPECT_NE(covered.count(key) > 0, NOT_GAME_STATE_KEYS.count(key) > 0) << Name(key);
    }

    GameState* first = MakeGameState();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(Name(c.key));
        EXPECT_EQ(c.read(*first), c.initial) << "first start";
        c.set(*first);
        EXPECT_EQ(c.read(*first), c.saved) << "in memory at once";
        EXPECT_FALSE(Raw().HasUnsavedChanges()) << "flushed before the setter returns";
    }
    auto dump = PersistenceController::Dump();
    ASSERT_TRUE(dump.IsOk()) << dump.Error();
    for (const KeyCase& c : cases) {
        ASSERT_TRUE(dump.Value().contains(Name(c.key))) << Name(c.key);
        EXPECT_EQ(Engine::Json::ToText(dump.Value()[Name(c.key)]), c.stored) << Name(c.key);
    }

    GameState* second = Restart();
    for (const KeyCase& c : cases) EXPECT_EQ(c.read(*second), c.saved) << Name(c.key) << " after a restart";
    EXPECT_EQ(second->PrevExp, 1031) << "loaded together with Exp";
}

TEST_F(ProfileTest, BooleansAreTrueOnlyAboveZero) {
    const std::pair<std::int64_t, bool> cases[] = {{2, true}, {1, true}, {0, false}, {-3, false}};
    for (auto [stored, expected] : cases) {
        Raw().SetInt("IsOfferTaken", stored);
        SaveRaw();
        EXPECT_EQ(Restart()->IsOfferTaken(), expected) << stored;
    }
}

TEST_F(ProfileTest, MapEntriesWithoutAValueLoadAsEmptyMaps) {
    for (const char* text : {"", "null", "{}"}) {
        Raw().SetString("Counters", text);
        Raw().SetInt("Oil", 5);
        SaveRaw();
        GameState* gameState = Restart();
        EXPECT_TRUE(gameState->Counters.empty()) << '"' << text << '"';
        EXPECT_EQ(gameState->Oil(), 5) << "not a failed load: \"" << text << '"';
        EXPECT_FALSE(PersistenceController::IsPreservationPending());
    }
}

TEST_F(ProfileTest, AnyUnreadableEntryGivesEveryValueItsDefaultAndLeavesTheStoreAsItWas) {
    struct Corrupt {
        const char* key;
        std::optional<std::int64_t> number;
        const char* text;
    };
    const Corrupt cases[] = {
        {"Counters", {}, "{\"AGrade\":"},           // not JSON
        {"Counters", {}, "[1,2]"},                  // JSON of another shape
        {"Counters", {}, "{\"AGrade\":\"many\"}"},  // a member of the wrong type
        {"CharactersUnlocked", {}, "{\"Rollie\":1}"},
        {"SkinsUnlocked", 1, nullptr},   // an integer where JSON text belongs
        {"Oil", {}, "500"},              // text where an integer belongs
        {"Coins", 5000000000, nullptr},  // beyond the range of int
        {"OfferTimestamp", {}, "soon"},
    };
    for (const Corrupt& c : cases) {
        SCOPED_TRACE(c.key);
        Raw().DeleteAll();
        Raw().SetInt("Mind", 500);
        Raw().SetInt("Exp", 40);
        Raw().SetInt("IsPrettyGraphics", 0);
        Raw().SetInt("DailyTaskId", 4);
        Raw().SetString("Flags", R"({"GotSpOneMachine":true})");
        if (c.number) Raw().SetInt(c.key, *c.number);
        if (c.text) Raw().SetString(c.key, c.text);
        SaveRaw();

        Testing::LogRecorder log;
        ExpectLogError("Profile: the saved profile could not be read (" + std::string(c.key));
        GameState* gameState = Restart();
        EXPECT_EQ(gameState->Mind(), 0);
        EXPECT_EQ(gameState->Exp(), 0);
        EXPECT_EQ(gameState->PrevExp, 0);
        EXPECT_TRUE(gameState->IsPrettyGraphics());
        EXPECT_EQ(gameState->DailyTaskId(), -1);
        EXPECT_TRUE(gameState->Flags.empty());
        EXPECT_NE(log.Find(LogLevel::Error, c.key), "") << "the log names the unreadable entry";

        EXPECT_EQ(Raw().GetInt("Mind", 0), 500) << "nothing is written back by the load";
        EXPECT_EQ(Raw().GetString("Flags", ""), R"({"GotSpOneMachine":true})");
        if (c.text) {
            EXPECT_EQ(Raw().GetString(c.key, ""), c.text);
        } else {
            EXPECT_EQ(Raw().GetInt(c.key, 0), *c.number);
        }
        EXPECT_TRUE(PersistenceController::IsPreservationPending());
        EXPECT_TRUE(PreservedCopies().empty()) << "no copy until something is written";
    }
}

TEST_F(ProfileTest, FirstWriteAfterAFailedLoadKeepsTheWholeOldProfileAside) {
    Raw().SetInt("Mind", 500);
    Raw().SetInt("Coins", 7);
    Raw().SetString("Counters", "{broken");
    Raw().SetString("Leaderboard", R"([{"place":1}])");
    SaveRaw();
    ExpectLogError("Profile: the saved profile could not be read (Counters: not valid JSON");
    GameState* gameState = Restart();

    Testing::LogRecorder log;
    gameState->SetCoins(1);
    const std::vector<std::filesystem::path> copies = PreservedCopies();
    ASSERT_EQ(copies.size(), 1u);
    const std::string line = log.Find(LogLevel::Warning, copies[0].string());
    EXPECT_NE(line, "") << "the log says where the old profile went";
    EXPECT_NE(line.find(StoreFile().string()), std::string::npos) << "and how to put it back: " << line;
    EXPECT_EQ(PersistenceController::PreservedCopy(), copies[0]);

    EXPECT_EQ(Raw().GetInt("Coins", 0), 1) << "the write itself goes ahead";
    EXPECT_EQ(Raw().GetInt("Mind", 0), 500) << "other entries wait for their own write";
    gameState->SetMind(3);
    EXPECT_EQ(PreservedCopies().size(), 1u) << "one copy per failed load";

    {
        auto copy = Engine::PreferenceStore::Open(copies[0]);
        ASSERT_TRUE(copy.IsOk()) << copy.Error();
        EXPECT_EQ(copy.Value().GetInt("Mind", 0), 500);
        EXPECT_EQ(copy.Value().GetInt("Coins", 0), 7);
        EXPECT_EQ(copy.Value().GetString("Counters", ""), "{broken") << "unreadable entries are kept as they were";
        EXPECT_EQ(copy.Value().GetString("Leaderboard", ""), R"([{"place":1}])");
    }

    // The broken entry is still there, so the next start fails again and keeps the profile as it
    // stands then, with this session's writes.
    gameState = Restart();
    gameState->SetOil(2);
    EXPECT_EQ(PreservedCopies().size(), 2u);
}

TEST_F(ProfileTest, WritesAreRefusedWhileTheOldProfileCannotBeKeptAside) {
    Raw().SetInt("Coins", 7);
    Raw().SetString("Counters", "{broken");
    SaveRaw();
    ExpectLogError("Profile: the saved profile could not be read (Counters: not valid JSON");
    GameState* gameState = Restart();

    // With its directory gone, no copy can be made beside the profile; the open store still works.
    std::filesystem::remove_all(Directory());
    Testing::LogRecorder log;
    ExpectLogError("Coins is not saved, so that the old profile stays as it is");
    gameState->SetCoins(9);
    EXPECT_EQ(gameState->Coins(), 9) << "the game goes on with the value";
    EXPECT_EQ(Raw().GetInt("Coins", 0), 7) << "but the old profile is not touched";
    EXPECT_NE(log.Find(LogLevel::Error, "Coins is not saved"), "");
    EXPECT_TRUE(PersistenceController::IsPreservationPending());

    std::filesystem::create_directories(Directory());
    gameState->SetCoins(10);
    EXPECT_EQ(PreservedCopies().size(), 1u) << "the next write tries again";
    EXPECT_EQ(Raw().GetInt("Coins", 0), 10);
}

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
    EXPECT_EQ(Raw().GetString("CharactersUnlocked", ""), R"({"Eg":true,"Suk":true,"Zed":true})");
}

TEST_F(ProfileTest, DumpShowsTheStoredEntriesAndRefusesAnUnreadableProfile) {
    GameState* gameState = MakeGameState();
    gameState->SetVar(44);
    gameState->Counters["AGrade"] = 1;
    gameState->SetCounters(gameState->Counters);
    gameState->SetIsPrettyGraphics(false);
    Raw().SetString("Leaderboard", R"([{"place":1}])");
    SaveRaw();
    auto dump = GameState::DumpProfile();
    ASSERT_TRUE(dump.IsOk()) << dump.Error();
    EXPECT_EQ(dump.Value(), R"({"Var":44,"Leaderboard":[{"place":1}],"Counters":{"AGrade":1},"IsPrettyGraphics":0})");

    Raw().SetString("Counters", "{broken");
    SaveRaw();
    dump = GameState::DumpProfile();
    ASSERT_FALSE(dump.IsOk());
    EXPECT_NE(dump.Error().find("Counters"), std::string::npos) << dump.Error();
}

TEST_F(ProfileTest, WithoutAStoreValuesLiveInMemoryAndEveryWriteSaysItIsLost) {
    PersistenceController::Close();
    Testing::LogRecorder log;
    GameState* gameState = MakeGameState();
    EXPECT_NE(log.Find(LogLevel::Warning, "no preference store"), "");
    ExpectLogError("Profile: no preference store is open; Coins is not saved");
    gameState->SetCoins(3);
    EXPECT_EQ(gameState->Coins(), 3);
    EXPECT_NE(log.Find(LogLevel::Error, "Coins is not saved"), "");
    EXPECT_FALSE(GameState::DumpProfile().IsOk());
}
