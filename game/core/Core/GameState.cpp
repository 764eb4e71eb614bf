/*
 * Loads the saved profile into memory, writes each later change of it back to the store, and
 * guards the values of the current run. PROFILE_VALUES is the single list of saved entries; it is
 * expanded here into the staging fields, the reads, the moves into the members and the setters.
 * Init must run before saved values are used. Run operations share one pattern: refuse a negative
 * amount, change the value, trace it, then raise the bus event, so listeners already see the new
 * value. Reset prepares a whole run and ends in ResetPartial, which covers the shorter-lived part.
 */
#include "game/core/Core/GameState.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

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

// A staging copy of everything saved. Init and DumpProfile can both read into it, and the live
// members stay untouched until the reading is over.
struct GameState::Profile {
    Saved saved;
#define PROFILE_MAP_FIELD(key, map, names) map key;
    PROFILE_VALUES(PROFILE_VALUES_SKIP, PROFILE_MAP_FIELD)
#undef PROFILE_MAP_FIELD
};

namespace {

// Integers are read as 64 bits with the limits of T passed along; the narrowing cast relies on
// ReadInt keeping to those limits.
template <typename T>
Engine::Result<T> ReadScalar(Store key, T initial) {
    if constexpr (std::is_same_v<T, bool>) {
        return PersistenceController::ReadBool(key, initial);
    } else {
        Engine::Result<std::int64_t> number =
            PersistenceController::ReadInt(key, initial, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        if (!number.IsOk()) return Engine::Result<T>::Failure(number.Error());
        return Engine::Result<T>::Success(static_cast<T>(number.Value()));
    }
}

// The enumeration's own name, as a message names it: "Types::Skin" is "Skin".
std::string_view ShortName(std::string_view qualified) {
    // The search from the end finds the second colon of the last "::", so the name starts one
    // character later. Text without a colon comes back whole.
    const std::size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// A saved map: no entry, empty text and JSON null are an empty map. Names that are no value of
// `Names` are kept, and reported.
template <typename Map, typename Names>
Engine::Result<Map> ReadMap(Store key, std::string_view namesName) {
    // Picks the JSON reader from the map type at compile time; a map that is not BoolMap is read
    // as integers.
    constexpr auto read = [] {
        if constexpr (std::is_same_v<Map, GameState::BoolMap>) {
            return Engine::Json::ReadBoolMap;
        } else {
            return Engine::Json::ReadIntMap;
        }
    }();
    Engine::Result<std::optional<Map>> loaded = PersistenceController::LoadObj<Map>(key, read);
    if (!loaded.IsOk()) return Engine::Result<Map>::Failure(loaded.Error());
    Map map = loaded.Value().value_or(Map{});
    for (const auto& member : map) {
        // Only names are checked, not values. An unknown name has to stay in the map because a
        // later change saves the map as a whole, and a name dropped here would then vanish from
        // the store.
        if (!Engine::Parse<Names>(member.first).has_value()) {
            Engine::Log::Warning("Profile: " + std::string(Engine::ToString(key)) + " holds \"" + member.first +
                                 "\", which is no " + std::string(ShortName(namesName)) + "; it is kept as it is");
        }
    }
    return Engine::Result<Map>::Success(std::move(map));
}

// Takes the value read, or leaves the default in place and notes why.
template <typename T>
void Keep(Store key, Engine::Result<T> read, T& field, std::vector<GameState::Unreadable>& unreadable) {
    // The field must already hold its default, since a failed read does not touch it.
    if (read.IsOk()) {
        field = std::move(read).Value();
    } else {
        unreadable.push_back({key, read.Error()});
    }
}

// The separator goes in only once there is text: reasons "a" and "b" give "a; b", and no entries
// give an empty string.
std::string Joined(const std::vector<GameState::Unreadable>& entries) {
    std::string text;
    for (const GameState::Unreadable& entry : entries) text += (text.empty() ? "" : "; ") + entry.reason;
    return text;
}

}  // namespace

// A copy in a later scene destroys itself at once, so nobody reads its defaults.
void GameState::Awake() { BecomeCurrent(); }

// These four keys exist from the start of a run, with nothing held.
std::map<Types::Items, int> GameState::NewItemsCount() {
    using enum Types::Items;
    return {{Beans, 0}, {HorseMilk, 0}, {Alarm, 0}, {Banana, 0}};
}

// Reads the entries one by one and collects the failures instead of stopping, so one damaged entry
// does not cost the others. The caller decides what a failure means: Init goes on with defaults,
// DumpProfile gives up.
std::vector<GameState::Unreadable> GameState::ReadProfile(Profile& profile) {
    std::vector<Unreadable> unreadable;
#define PROFILE_READ_SCALAR(key, name, type, initial) \
    Keep<type>(Store::key, ReadScalar<type>(Store::key, initial), profile.saved.name, unreadable);
#define PROFILE_READ_MAP(key, map, names) \
    Keep<map>(Store::key, ReadMap<map, names>(Store::key, #names), profile.key, unreadable);
    PROFILE_VALUES(PROFILE_READ_SCALAR, PROFILE_READ_MAP)
#undef PROFILE_READ_SCALAR
#undef PROFILE_READ_MAP
    return unreadable;
}

void GameState::Init() {
    if (!PersistenceController::IsOpen()) {
        Engine::Log::Warning("Profile: no preference store is open; the profile starts empty and is not saved");
    }
    Profile profile;
    const std::vector<Unreadable> unreadable = ReadProfile(profile);
    if (!unreadable.empty()) {
        const std::string reason = Joined(unreadable);
        std::vector<Store> keys;
        for (const Unreadable& entry : unreadable) keys.push_back(entry.key);
        Engine::Log::Error("Profile: some saved entries could not be read (" + reason + "); " +
                           std::to_string(unreadable.size()) +
                           (unreadable.size() == 1 ? " value starts" : " values start") +
                           " from its default and every other value is loaded as saved. Before the first change "
                           "the store is copied aside as it is and the unreadable entries are taken out of it");
        // Arranged before Init returns and before any setter has run, so the first write cannot
        // come ahead of the copy.
        PersistenceController::PreserveBeforeNextWrite(reason, std::move(keys));
    }
    // Assigned directly, not through the setters, so loading writes nothing back to the store.
    _saved = profile.saved;
    // Starting level with Exp means that no gain is pending right after loading.
    PrevExp = profile.saved.Exp;
#define PROFILE_TAKE_MAP(key, map, names) key = std::move(profile.key);
    PROFILE_VALUES(PROFILE_VALUES_SKIP, PROFILE_TAKE_MAP)
#undef PROFILE_TAKE_MAP
}

// Works on the one store PersistenceController holds, hence the refusal while it is open: opening
// and closing here would disturb the running game. No GameState is needed or changed.
Engine::Result<std::string> GameState::DumpProfile(const std::filesystem::path& storeFile) {
    using DumpResult = Engine::Result<std::string>;
    if (PersistenceController::IsOpen()) {
        return DumpResult::Failure("the profile is not dumped while a preference store is in use");
    }
    Engine::Status opened = PersistenceController::OpenReadOnly(storeFile);
    if (!opened.IsOk()) return DumpResult::Failure(opened.Error());
    Profile profile;
    const std::vector<Unreadable> unreadable = ReadProfile(profile);
    // Both results are gathered before the close and judged after it, so each return past a
    // successful open leaves the store closed.
    Engine::Result<Engine::Json::Value> dump = PersistenceController::Dump();
    // Nothing was written, so closing has nothing to lose.
    static_cast<void>(PersistenceController::Close());
    if (!unreadable.empty()) return DumpResult::Failure("the saved profile cannot be read: " + Joined(unreadable));
    if (!dump.IsOk()) return DumpResult::Failure("the saved profile cannot be read: " + dump.Error());
    return DumpResult::Success(Engine::Json::ToText(dump.Value()));
}

// Changes the member, then saves it, even when the value is the same. It raises no bus event;
// operations such as SpendCoins do that after calling the setter.
template <typename T>
void GameState::SetScalar(Store key, T& field, T value) {
    field = value;
    if constexpr (std::is_same_v<T, bool>) {
        PersistenceController::SaveBool(key, value);
    } else {
        PersistenceController::SaveInt(key, value);
    }
}

// The address test allows for a caller that edits the public map and passes it back; the save is
// needed in that case too.
template <typename Map>
void GameState::SetMap(Store key, Map& field, const Map& value) {
    // Owners usually pass the map itself, changed in place.
    if (&field != &value) field = value;
    PersistenceController::SaveObj(key, field);
}

// Scalar setters are named after the field and map setters after the store key, which is also the
// map member's name. A new line in PROFILE_VALUES therefore brings its setter along.
#define PROFILE_SETTER(key, name, type, initial) \
    void GameState::Set##name(type value) { SetScalar<type>(Store::key, _saved.name, value); }
#define PROFILE_MAP_SETTER(key, map, names) \
    void GameState::Set##key(const map& value) { SetMap(Store::key, key, value); }
PROFILE_VALUES(PROFILE_SETTER, PROFILE_MAP_SETTER)
#undef PROFILE_SETTER
#undef PROFILE_MAP_SETTER

// --- Run values with one owner -------------------------------------------------------------------

namespace {

constexpr const char* RUN_TRACE = "run";

// Callers must widen before they add or multiply, or the overflow happens ahead of the clamp.
// 2147483647 + 5 arrives as 2147483652 and comes back as 2147483647.
int Saturated(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The test skips only the emission; the caller has built the field list by then.
void TraceRun(std::string_view event, std::vector<Engine::TraceField> fields) {
    if (Engine::Trace::Enabled(RUN_TRACE)) Engine::Trace::Emit(RUN_TRACE, event, std::move(fields));
}

// A negative amount would turn a spending into a gift (or a gain into a loss): a caller's fault.
bool Refused(std::string_view operation, int amount) {
    // Zero passes, so each operation handles it itself: mostly as a success or a no-op without an
    // event.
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

// All or nothing: with 5 unbanked, taking 8 returns false and leaves 5. Unlike SpendOil it leaves
// no oil_refused line when there is too little.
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
    // Spending nothing succeeds, but with no change there is nothing to trace or announce.
    if (amount == 0) return true;
    UnsafeOil -= amount;
    TraceRun("oil_spend", {Engine::Field("amount", amount), Engine::Field("unbanked", UnsafeOil)});
    EventEmitter::EmitOilChange();
    return true;
}

// Multiplied in 64 bits: factor 2 with 1500000000 unbanked makes 3000000000, which is cut to
// 2147483647.
int GameState::BankShare(int factor) const { return Saturated(static_cast<std::int64_t>(factor) * UnsafeOil); }

// UnsafeOil is left as it is, so a second call before Reset would bank the same oil again. A
// factor of 0 banks nothing but still saves.
int GameState::BankOil(int factor) {
    if (Refused("BankOil", factor)) return 0;
    const int share = BankShare(factor);
    AnimationUnsafeOil = share;
    // Must be taken before SetOil, to keep the balance from before the banking. With 100 banked,
    // 30 unbanked and factor 2, the share is 60, AnimationHomeOil is 100 and Oil() becomes 160.
    AnimationHomeOil = Oil();
    // Saved even when nothing is added: the banking is the moment the profile holds the run.
    SetOil(Saturated(static_cast<std::int64_t>(Oil()) + share));
    TraceRun("oil_bank",
             {Engine::Field("factor", factor), Engine::Field("amount", share), Engine::Field("banked", Oil())});
    if (share != 0) EventEmitter::EmitOilChange();
    return share;
}

// Records the figures for the animation and nothing more: neither balance changes here and no
// event is raised. UnsafeOil goes to 0 in Reset.
void GameState::LoseOil() {
    AnimationUnsafeOil = UnsafeOil;
    AnimationHomeOil = Oil();
    TraceRun("oil_lose", {Engine::Field("amount", UnsafeOil), Engine::Field("banked", Oil())});
}

bool GameState::SpendBankedOil(int amount) {
    if (Refused("SpendBankedOil", amount)) return false;
    if (Oil() < amount) {
        TraceRun("oil_refused", {Engine::Field("amount", amount), Engine::Field("banked", Oil())});
        return false;
    }
    if (amount == 0) return true;
    // The setter also saves, so the new balance has gone to PersistenceController before listeners
    // hear of it. SpendCoins and GainCoins keep the same order.
    SetOil(Oil() - amount);
    TraceRun("oil_spend_banked", {Engine::Field("amount", amount), Engine::Field("banked", Oil())});
    EventEmitter::EmitOilChange();
    return true;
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
    // May go below zero: losing 3 with 1 left gives -2. RestoreHearts allows for that.
    Hearts = Saturated(static_cast<std::int64_t>(Hearts) - count);
    TraceRun("hearts_lose", {Engine::Field("count", count), Engine::Field("hearts", Hearts)});
    EventEmitter::EmitHeartsUpdate();
}

bool GameState::RestoreHearts(int count, int most) {
    if (Refused("RestoreHearts", count)) return false;
    // Counts from zero when Hearts is negative, so an overshoot is not paid off first. With Hearts
    // -2, count 1 and most 3 the result is 1, and the trace reports 3 restored.
    const int hearts = std::min(Saturated(static_cast<std::int64_t>(std::max(Hearts, 0)) + count), most);
    // Also covers a value already at or above the cap: 5 hearts with most 3 stay 5 and the call
    // returns false, so this never lowers them.
    if (hearts <= Hearts) return false;
    const int restored = Saturated(static_cast<std::int64_t>(hearts) - Hearts);
    Hearts = hearts;
    TraceRun("hearts_restore", {Engine::Field("count", restored), Engine::Field("hearts", Hearts)});
    EventEmitter::EmitHeartsUpdate();
    return true;
}

void GameState::Reset() {
    // Depends on Character, which must be chosen before the reset.
    Hearts = Common::Helper::GET_HEARTS()[Character];
    SpeedMod = 0;
    TechMod = 0;
    UnsafeOil = 0;
    RoomIndex = 0;
    ItemsCount = NewItemsCount();
    StackCards.clear();
    HandCards.clear();
    Stats.clear();
    // Has to be cleared ahead of ResetPartial, which copies RespawnPrice into CurrentRespawnPrice.
    RespawnPrice = 0;
    CurrentRespawnPrice = 0;
    HasSubmit = false;
    HasScoreboard = false;
    ResetPartial();
}

// Leaves hearts, oil, items, cards, statistics and the room index alone, so it can run in the
// middle of a run without costing the player progress.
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
    // Brings the price back to its base, which is 0 when called from Reset.
    CurrentRespawnPrice = RespawnPrice;
}

// Kept apart from Reset, so a run can be reset without dropping the session; LobbyInit calls both.
void GameState::ResetMp() {
    IsMultiplayer = false;
    IsPrivateSession = false;
    IsJoiningSession = false;
    SessionKey.clear();
    MpExitReason = Types::MpExitReason::None;
}

// Neither Reset nor ResetPartial calls this, so the stage and the count of fails outlast a run
// until it is called.
void GameState::ResetBallLevel() {
    ZurezorLevelStage = Types::ZurezorLevelStage::Stage1;
    ZurezorChallengeFailsCount = 0;
}

// Going back to one of these three needs its scene, which was destroyed on leaving. The Init state
// makes it again and then requests the state itself, so Lobby is answered with LobbyInit.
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
