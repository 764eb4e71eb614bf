#include "game/core/Core/GameState.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "game/core/Common/Helper.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/PersistenceController.h"
#include "game/core/Types/CharacterName.h"
#include "game/core/Types/Counter.h"
#include "game/core/Types/DailyCounter.h"
#include "game/core/Types/Flags.h"
#include "game/core/Types/Rabuba.h"
#include "game/core/Types/Skin.h"
#include "game/core/Types/TutorialStage.h"

namespace Core {

using Types::Store;

struct GameState::Profile {
    Saved saved;
    BoolMap CharactersUnlocked;
    IntMap Counters;
    IntMap DailyCounters;
    BoolMap SkinsUnlocked;
    BoolMap TutorialStages;
    BoolMap Flags;
    BoolMap RoomAnnounced;
    BoolMap UnlockedRabubas;
};

namespace {

template <typename E>
bool IsNameOf(std::string_view text) {
    return Engine::Parse<E>(text).has_value();
}

template <typename Saved>
struct IntEntry {
    Store key;
    int Saved::*field;
};

template <typename Saved>
struct BoolEntry {
    Store key;
    bool Saved::*field;
};

template <typename Profile, typename Map>
struct MapEntry {
    Store key;
    Map Profile::*field;
    // Which enumeration names the members; others are kept but reported.
    bool (*isName)(std::string_view);
    const char* enumName;
};

// A saved map: no entry, empty text and JSON null are an empty map.
template <typename Map, typename Read>
Engine::Result<Map> ReadMap(Store key, Read read, bool (*isName)(std::string_view), const char* enumName) {
    Engine::Result<std::optional<Map>> loaded = PersistenceController::LoadObj<Map>(key, read);
    if (!loaded.IsOk()) return Engine::Result<Map>::Failure(loaded.Error());
    Map map = loaded.Value().value_or(Map{});
    for (const auto& member : map) {
        if (!isName(member.first)) {
            Engine::Log::Warning("Profile: " + std::string(Engine::ToString(key)) + " holds \"" + member.first +
                                 "\", which is no " + enumName + "; it is kept as it is");
        }
    }
    return Engine::Result<Map>::Success(std::move(map));
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
    return text;
}

}  // namespace

// A copy in a later scene destroys itself at once, so nobody reads its defaults.
void GameState::Awake() { BecomeCurrent(); }

std::map<Types::Items, int> GameState::NewItemsCount() {
    using enum Types::Items;
    return {{Beans, 0}, {HorseMilk, 0}, {Alarm, 0}, {Banana, 0}};
}

// Nothing stored under LevelIndex and ArtTimestamp; the leaderboard's local copy owns Leaderboard,
// LeaderboardTimestamp and HasLeaderboard. The read order does not matter: the load is all or
// nothing.
std::vector<std::string> GameState::ReadProfile(Profile& profile) {
    static constexpr IntEntry<Saved> INTS[] = {
        {Store::Var, &Saved::Var},
        {Store::Oil, &Saved::Oil},
        {Store::Batteries, &Saved::Batteries},
        {Store::Mind, &Saved::Mind},
        {Store::Coins, &Saved::Coins},
        {Store::DailyTaskId, &Saved::DailyTaskId},
        {Store::Stars, &Saved::Stars},
        {Store::OfferAdsCount, &Saved::OfferAdsCount},
        {Store::SpSessionsCount, &Saved::SpSessionsCount},
        {Store::Exp, &Saved::Exp},
        {Store::BpIndex, &Saved::BpIndex},
        {Store::BpRoomsIndex, &Saved::BpRoomIndex},
        {Store::LobbyFloor, &Saved::LobbyFloor},
        {Store::PickedRabuba, &Saved::PickedRabuba},
    };
    static constexpr BoolEntry<Saved> BOOLS[] = {
        {Store::IsDailyTaskCompleted, &Saved::IsDailyTaskCompleted},
        {Store::IsOfferTaken, &Saved::IsOfferTaken},
        {Store::IsVoluntaryTutorialEnabled, &Saved::IsVoluntaryTutorialEnabled},
        {Store::TutorialPassed, &Saved::TutorialPassed},
        {Store::IsPrettyGraphics, &Saved::IsPrettyGraphics},
        {Store::IsSettingsSet, &Saved::IsSettingsSet},
        {Store::IsIntroCinematicShown, &Saved::IsIntroCinematicShown},
        {Store::IsPrologueShown, &Saved::IsPrologueShown},
        {Store::IsTutorialV3Passed, &Saved::IsTutorialV3Passed},
        {Store::IsLobbyHintShown, &Saved::IsLobbyHintShown},
        {Store::ExpBeenMigrated, &Saved::ExpBeenMigrated},
    };
    static constexpr MapEntry<Profile, BoolMap> BOOL_MAPS[] = {
        {Store::CharactersUnlocked, &Profile::CharactersUnlocked, IsNameOf<Types::CharacterName>, "CharacterName"},
        {Store::SkinsUnlocked, &Profile::SkinsUnlocked, IsNameOf<Types::Skin>, "Skin"},
        {Store::TutorialStages, &Profile::TutorialStages, IsNameOf<Tutorial::TutorialStage>, "TutorialStage"},
        {Store::Flags, &Profile::Flags, IsNameOf<Types::Flags>, "Flags"},
        {Store::RoomAnnounced, &Profile::RoomAnnounced, IsNameOf<Types::Rooms>, "Rooms"},
        {Store::UnlockedRabubas, &Profile::UnlockedRabubas, IsNameOf<Types::Rabuba>, "Rabuba"},
    };
    static constexpr MapEntry<Profile, IntMap> INT_MAPS[] = {
        {Store::Counters, &Profile::Counters, IsNameOf<Types::Counter>, "Counter"},
        {Store::DailyCounters, &Profile::DailyCounters, IsNameOf<Daily::DailyCounter>, "DailyCounter"},
    };

    std::vector<std::string> failures;
    const Saved defaults;
    for (const auto& entry : INTS) {
        auto value = PersistenceController::ReadInt(entry.key, defaults.*entry.field, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max());
        if (value.IsOk()) {
            profile.saved.*entry.field = static_cast<int>(value.Value());
        } else {
            failures.push_back(value.Error());
        }
    }
    auto offerTimestamp = PersistenceController::ReadInt(Store::OfferTimestamp, defaults.OfferTimestamp,
                                                         std::numeric_limits<std::int64_t>::min(),
                                                         std::numeric_limits<std::int64_t>::max());
    if (offerTimestamp.IsOk()) {
        profile.saved.OfferTimestamp = offerTimestamp.Value();
    } else {
        failures.push_back(offerTimestamp.Error());
    }
    for (const auto& entry : BOOLS) {
        auto value = PersistenceController::ReadBool(entry.key, defaults.*entry.field);
        if (value.IsOk()) {
            profile.saved.*entry.field = value.Value();
        } else {
            failures.push_back(value.Error());
        }
    }
    for (const auto& entry : BOOL_MAPS) {
        auto map = ReadMap<BoolMap>(entry.key, Engine::Json::ReadBoolMap, entry.isName, entry.enumName);
        if (map.IsOk()) {
            profile.*entry.field = std::move(map).Value();
        } else {
            failures.push_back(map.Error());
        }
    }
    for (const auto& entry : INT_MAPS) {
        auto map = ReadMap<IntMap>(entry.key, Engine::Json::ReadIntMap, entry.isName, entry.enumName);
        if (map.IsOk()) {
            profile.*entry.field = std::move(map).Value();
        } else {
            failures.push_back(map.Error());
        }
    }
    return failures;
}

void GameState::Init() {
    if (!PersistenceController::IsOpen()) {
        Engine::Log::Warning("Profile: no preference store is open; the profile starts empty and is not saved");
    }
    Profile profile;
    std::vector<std::string> failures = ReadProfile(profile);
    if (!failures.empty()) {
        const std::string reason = Joined(failures);
        Engine::Log::Error("Profile: the saved profile could not be read (" + reason +
                           "); every value starts from its default, and the stored entries stay untouched until "
                           "the first change copies them aside and starts the new profile");
        profile = Profile{};
        PersistenceController::PreserveBeforeNextWrite(reason);
    }
    _saved = profile.saved;
    PrevExp = profile.saved.Exp;
    CharactersUnlocked = std::move(profile.CharactersUnlocked);
    Counters = std::move(profile.Counters);
    DailyCounters = std::move(profile.DailyCounters);
    SkinsUnlocked = std::move(profile.SkinsUnlocked);
    TutorialStages = std::move(profile.TutorialStages);
    Flags = std::move(profile.Flags);
    RoomAnnounced = std::move(profile.RoomAnnounced);
    UnlockedRabubas = std::move(profile.UnlockedRabubas);
}

Engine::Result<std::string> GameState::DumpProfile(const std::filesystem::path& storeFile) {
    using DumpResult = Engine::Result<std::string>;
    if (PersistenceController::IsOpen()) {
        return DumpResult::Failure("the profile is not dumped while a preference store is in use");
    }
    Engine::Status opened = PersistenceController::OpenReadOnly(storeFile);
    if (!opened.IsOk()) return DumpResult::Failure(opened.Error());
    Profile profile;
    std::vector<std::string> failures = ReadProfile(profile);
    Engine::Result<Engine::Json::Value> dump = PersistenceController::Dump();
    // Nothing was written, so closing has nothing to lose.
    static_cast<void>(PersistenceController::Close());
    if (!failures.empty()) return DumpResult::Failure("the saved profile cannot be read: " + Joined(failures));
    if (!dump.IsOk()) return DumpResult::Failure("the saved profile cannot be read: " + dump.Error());
    return DumpResult::Success(Engine::Json::ToText(dump.Value()));
}

void GameState::SetInt(Store key, int& field, int value) {
    field = value;
    PersistenceController::SaveInt(key, value);
}

void GameState::SetBool(Store key, bool& field, bool value) {
    field = value;
    PersistenceController::SaveBool(key, value);
}

template <typename Map>
void GameState::SetMap(Store key, Map& field, const Map& value) {
    // Owners usually pass the map itself, changed in place.
    if (&field != &value) field = value;
    PersistenceController::SaveObj(key, field);
}

void GameState::SetVar(int value) { SetInt(Store::Var, _saved.Var, value); }
void GameState::SetOil(int value) { SetInt(Store::Oil, _saved.Oil, value); }
void GameState::SetCharactersUnlocked(const BoolMap& value) {
    SetMap(Store::CharactersUnlocked, CharactersUnlocked, value);
}
void GameState::SetBatteries(int value) { SetInt(Store::Batteries, _saved.Batteries, value); }
void GameState::SetMind(int value) { SetInt(Store::Mind, _saved.Mind, value); }
void GameState::SetCoins(int value) { SetInt(Store::Coins, _saved.Coins, value); }
void GameState::SetCounters(const IntMap& value) { SetMap(Store::Counters, Counters, value); }
void GameState::SetDailyTaskId(int value) { SetInt(Store::DailyTaskId, _saved.DailyTaskId, value); }
void GameState::SetDailyCounters(const IntMap& value) { SetMap(Store::DailyCounters, DailyCounters, value); }
void GameState::SetIsDailyTaskCompleted(bool value) {
    SetBool(Store::IsDailyTaskCompleted, _saved.IsDailyTaskCompleted, value);
}
void GameState::SetStars(int value) { SetInt(Store::Stars, _saved.Stars, value); }
void GameState::SetSkinsUnlocked(const BoolMap& value) { SetMap(Store::SkinsUnlocked, SkinsUnlocked, value); }
void GameState::SetIsOfferTaken(bool value) { SetBool(Store::IsOfferTaken, _saved.IsOfferTaken, value); }
void GameState::SetOfferTimestamp(std::int64_t value) {
    _saved.OfferTimestamp = value;
    PersistenceController::SaveInt(Store::OfferTimestamp, value);
}
void GameState::SetOfferAdsCount(int value) { SetInt(Store::OfferAdsCount, _saved.OfferAdsCount, value); }
void GameState::SetTutorialStages(const BoolMap& value) { SetMap(Store::TutorialStages, TutorialStages, value); }
void GameState::SetIsVoluntaryTutorialEnabled(bool value) {
    SetBool(Store::IsVoluntaryTutorialEnabled, _saved.IsVoluntaryTutorialEnabled, value);
}
void GameState::SetTutorialPassed(bool value) { SetBool(Store::TutorialPassed, _saved.TutorialPassed, value); }
void GameState::SetIsPrettyGraphics(bool value) { SetBool(Store::IsPrettyGraphics, _saved.IsPrettyGraphics, value); }
void GameState::SetIsSettingsSet(bool value) { SetBool(Store::IsSettingsSet, _saved.IsSettingsSet, value); }
void GameState::SetIsIntroCinematicShown(bool value) {
    SetBool(Store::IsIntroCinematicShown, _saved.IsIntroCinematicShown, value);
}
void GameState::SetIsPrologueShown(bool value) { SetBool(Store::IsPrologueShown, _saved.IsPrologueShown, value); }
void GameState::SetIsTutorialV3Passed(bool value) {
    SetBool(Store::IsTutorialV3Passed, _saved.IsTutorialV3Passed, value);
}
void GameState::SetIsLobbyHintShown(bool value) { SetBool(Store::IsLobbyHintShown, _saved.IsLobbyHintShown, value); }
void GameState::SetFlags(const BoolMap& value) { SetMap(Store::Flags, Flags, value); }
void GameState::SetSpSessionsCount(int value) { SetInt(Store::SpSessionsCount, _saved.SpSessionsCount, value); }
void GameState::SetExp(int value) { SetInt(Store::Exp, _saved.Exp, value); }
void GameState::SetBpIndex(int value) { SetInt(Store::BpIndex, _saved.BpIndex, value); }
void GameState::SetExpBeenMigrated(bool value) { SetBool(Store::ExpBeenMigrated, _saved.ExpBeenMigrated, value); }
void GameState::SetBpRoomIndex(int value) { SetInt(Store::BpRoomsIndex, _saved.BpRoomIndex, value); }
void GameState::SetLobbyFloor(int value) { SetInt(Store::LobbyFloor, _saved.LobbyFloor, value); }
void GameState::SetRoomAnnounced(const BoolMap& value) { SetMap(Store::RoomAnnounced, RoomAnnounced, value); }
void GameState::SetUnlockedRabubas(const BoolMap& value) { SetMap(Store::UnlockedRabubas, UnlockedRabubas, value); }
void GameState::SetPickedRabuba(int value) { SetInt(Store::PickedRabuba, _saved.PickedRabuba, value); }

// --- Run values with one owner -------------------------------------------------------------------

namespace {

constexpr const char* RUN_TRACE = "run";

int Saturated(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TraceRun(std::string_view event, std::vector<Engine::TraceField> fields) {
    if (Engine::Trace::Enabled(RUN_TRACE)) Engine::Trace::Emit(RUN_TRACE, event, std::move(fields));
}

// A negative amount would turn a spending into a gift (or a gain into a loss): a caller's fault.
bool Refused(std::string_view operation, int amount) {
    if (amount >= 0) return false;
    Engine::Log::Error("GameState." + std::string(operation) + ": the amount " + std::to_string(amount) +
                       " is negative; pass what is gained or taken, nothing is changed");
    return true;
}

}  // namespace

void GameState::RegisterTrace() {
    Engine::Trace::Register(RUN_TRACE,
                            "the run's shared values as they change: unbanked and banked oil, coins and hearts, "
                            "with the amount and the new value; refused spendings");
}

void GameState::GainOil(int amount) {
    if (Refused("GainOil", amount) || amount == 0) return;
    UnsafeOil = Saturated(static_cast<std::int64_t>(UnsafeOil) + amount);
    TraceRun("oil_gain", {Engine::Field("amount", amount), Engine::Field("unbanked", UnsafeOil)});
    EventEmitter::EmitOilChange();
}

bool GameState::TakeOil(int amount) {
    if (Refused("TakeOil", amount) || UnsafeOil < amount) return false;
    if (amount == 0) return true;
    UnsafeOil -= amount;
    TraceRun("oil_take", {Engine::Field("amount", amount), Engine::Field("unbanked", UnsafeOil)});
    EventEmitter::EmitOilChange();
    return true;
}

bool GameState::SpendOil(int amount) {
    if (Refused("SpendOil", amount)) return false;
    if (UnsafeOil < amount) {
        TraceRun("oil_refused", {Engine::Field("amount", amount), Engine::Field("unbanked", UnsafeOil)});
        return false;
    }
    if (amount == 0) return true;
    UnsafeOil -= amount;
    TraceRun("oil_spend", {Engine::Field("amount", amount), Engine::Field("unbanked", UnsafeOil)});
    EventEmitter::EmitOilChange();
    return true;
}

int GameState::BankShare(int factor) const { return Saturated(static_cast<std::int64_t>(factor) * UnsafeOil); }

int GameState::BankOil(int factor) {
    if (Refused("BankOil", factor)) return 0;
    const int share = BankShare(factor);
    AnimationUnsafeOil = share;
    AnimationHomeOil = Oil();
    // Saved even when nothing is added: the banking is the moment the profile holds the run.
    SetOil(Saturated(static_cast<std::int64_t>(Oil()) + share));
    TraceRun("oil_bank",
             {Engine::Field("factor", factor), Engine::Field("amount", share), Engine::Field("banked", Oil())});
    if (share != 0) EventEmitter::EmitOilChange();
    return share;
}

void GameState::LoseOil() {
    AnimationUnsafeOil = UnsafeOil;
    AnimationHomeOil = Oil();
    TraceRun("oil_lose", {Engine::Field("amount", UnsafeOil), Engine::Field("banked", Oil())});
}

bool GameState::SpendCoins(int amount) {
    if (Refused("SpendCoins", amount)) return false;
    if (Coins() < amount) {
        TraceRun("coins_refused", {Engine::Field("amount", amount), Engine::Field("coins", Coins())});
        return false;
    }
    if (amount == 0) return true;
    SetCoins(Coins() - amount);
    TraceRun("coins_spend", {Engine::Field("amount", amount), Engine::Field("coins", Coins())});
    EventEmitter::EmitCoinsUpdate();
    return true;
}

void GameState::GainCoins(int amount) {
    if (Refused("GainCoins", amount) || amount == 0) return;
    SetCoins(Saturated(static_cast<std::int64_t>(Coins()) + amount));
    TraceRun("coins_gain", {Engine::Field("amount", amount), Engine::Field("coins", Coins())});
    EventEmitter::EmitCoinsUpdate();
}

void GameState::LoseHearts(int count) {
    if (Refused("LoseHearts", count) || count == 0) return;
    Hearts = Saturated(static_cast<std::int64_t>(Hearts) - count);
    TraceRun("hearts_lose", {Engine::Field("count", count), Engine::Field("hearts", Hearts)});
    EventEmitter::EmitHeartsUpdate();
}

bool GameState::RestoreHearts(int count, int most) {
    if (Refused("RestoreHearts", count)) return false;
    const int hearts = std::min(Saturated(static_cast<std::int64_t>(std::max(Hearts, 0)) + count), most);
    if (hearts <= Hearts) return false;
    const int restored = Saturated(static_cast<std::int64_t>(hearts) - Hearts);
    Hearts = hearts;
    TraceRun("hearts_restore", {Engine::Field("count", restored), Engine::Field("hearts", Hearts)});
    EventEmitter::EmitHeartsUpdate();
    return true;
}

void GameState::Reset() {
    Hearts = Common::Helper::GET_HEARTS()[Character];
    SpeedMod = 0;
    TechMod = 0;
    UnsafeOil = 0;
    RoomIndex = 0;
    ItemsCount = NewItemsCount();
    StackCards.clear();
    HandCards.clear();
    Stats.clear();
    RespawnPrice = 0;
    CurrentRespawnPrice = 0;
    HasSubmit = false;
    HasScoreboard = false;
    ResetPartial();
}

void GameState::ResetPartial() {
    Stamina = MAX_STAMINA;
    IsRunning = false;
    IsDowned = false;
    EyeCount = 0;
    PlayerInWater = false;
    HorseMilkActive = 0;
    SlowDebuffActive = 0;
    ChordySpecialDelay = 0;
    RazzySpecialDelay = 0;
    CelestiaSpecialDelay = 0;
    CelestiaHasSave = false;
    IsSnapAvailable = true;
    RoroTime = Attributes::CharactersAttributes::RORO_TIME;
    FreezeTime = Attributes::CharactersAttributes::FREZE_TIME;
    BlizzardActive = false;
    IsLightOn = true;
    TotalMachines = 0;
    FinishedMachines = 0;
    CurrentRespawnPrice = RespawnPrice;
}

void GameState::ResetMp() {
    IsMultiplayer = false;
    IsPrivateSession = false;
    IsJoiningSession = false;
    SessionKey.clear();
    MpExitReason = Types::MpExitReason::None;
}

void GameState::ResetBallLevel() {
    ZurezorLevelStage = Types::ZurezorLevelStage::Stage1;
    ZurezorChallengeFailsCount = 0;
}

Types::State GameState::GetPrevState() const {
    switch (prevState) {
        case Types::State::Lobby:
            return Types::State::LobbyInit;
        case Types::State::Battlepass:
            return Types::State::BattlepassInit;
        case Types::State::BpRooms:
            return Types::State::BpRoomsInit;
        default:
            return prevState;
    }
}

}  // namespace Core
