/*
 * Keeps the one open profile store of the process and guards what is written to it. Reads give the
 * default for a missing entry but fail for one of the wrong kind or range. The Save operations
 * meet in Write, which changes the store and then flushes it, unless the entry may wait or a
 * SaveTogether group is open. After PreserveBeforeNextWrite, the first write must copy the old
 * store aside; until that works the store is left as it is and new values wait in heldBack. A
 * failed save is reported and its changes stay pending for the next one.
 */
#include "game/core/Core/PersistenceController.h"

#include <limits>
#include <map>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/platform/ProfileLock.h"
#include "game/core/Core/ProfileValues.h"
#include "game/core/Types/UIContextStrings.h"
#include "game/core/Types/UIName.h"
#include "game/core/UI/UIController.h"

namespace Core {
namespace {

namespace fs = std::filesystem;
using Engine::Log;
using Types::Store;
using Value = std::variant<std::int64_t, std::string>;

struct Persistence {
    // Declared first, so that it is let go only after the store is closed.
    std::optional<Engine::ProfileLock> lock;
    // Empty while nothing is open: reads then give defaults, and writes are logged and dropped.
    std::optional<Engine::PreferenceStore> store;
    // Set by a failed profile load; the copy is made by the first write after it.
    std::optional<std::string> preserveReason;
    // Taken out of the store once the copy exists, so that they load as their defaults.
    std::vector<Store> unreadable;
    std::optional<fs::path> preservedCopy;
    // Writes made while the copy could not be made, by entry name, for the new profile.
    std::map<std::string, Value> heldBack;
    // The player has been told that progress is not being saved; once a session is enough.
    bool noticeShown = false;
    // Open SaveTogether groups, and the first key written under them, whose save sends them all.
    int together = 0;
    std::optional<Store> heldFlush;
};

// Built on the first call, so it is ready even for a caller that runs during static
// initialization.
Persistence& Shared() {
    static Persistence persistence;
    return persistence;
}

std::string KeyName(Store key) { return std::string(Engine::ToString(key)); }

// An entry whose value is neither an integer nor a text (REAL, BLOB or NULL), by that kind's name.
struct OtherKind {
    std::string kind;
};

// An entry as the store holds it.
using RawEntry = std::variant<std::monostate, std::int64_t, std::string, OtherKind>;

RawEntry ReadRaw(const Engine::PreferenceStore& store, std::string_view key) {
    // Asked first, so that an entry of these kinds is reported by its kind and does not fall
    // through to the text branch.
    const auto& unsupported = store.UnsupportedEntries();
    if (const auto found = unsupported.find(key); found != unsupported.end()) return OtherKind{found->second};
    if (!store.HasKey(key)) return std::monostate{};
    // The store answers the caller's default for an entry of the other kind, so an entry that
    // gives the same integer for two different defaults is an integer.
    const std::int64_t first = store.GetInt(key, 0);
    // A stored 0 answers 0 both times and is an integer; a text answers 0 and then 1, and is read
    // as text below. One question alone could not tell a stored 0 from the default.
    if (first == store.GetInt(key, 1)) return first;
    return store.GetString(key, "");
}

std::string HoldsOtherKind(Store key, const OtherKind& other, std::string_view belongs) {
    return KeyName(key) + " holds a " + other.kind + " value where " + std::string(belongs) + " belongs";
}

// Changes only what the store holds; Flush or Close sends it to the file.
void Apply(Engine::PreferenceStore& store, const std::string& name, const Value& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        store.SetInt(name, *number);
    } else {
        store.SetString(name, std::get<std::string>(value));
    }
}

// One line for the player, over whatever is shown, the first time progress cannot be saved.
void NoticeUnsaved(const std::string& reason) {
    Persistence& state = Shared();
    if (state.noticeShown) return;
    UI::UIController* screens = UI::UIController::Current();
    // With no screens yet, noticeShown stays false, so a later failure can still tell the player.
    if (!screens) return;
    // Set before the push, so that another failed save while the dialog opens does not push a
    // second one.
    state.noticeShown = true;
    // Depends on the wording of the error text; if that wording changes, the player gets the
    // general line.
    const bool full = reason.find("the disk is full") != std::string::npos;
    UI::UIContext context;
    context.Strings = std::map<std::string, std::string>{
        {std::string(Engine::ToString(Types::UIContextStrings::DialogLine)),
         full ? "Your progress cannot be saved: the device is full. Free some space to keep it."
              : "Your progress cannot be saved right now. The game keeps trying."}};
    screens->Push(Types::UIName::Dialog, context);
}

void ReportUnsaved(Store key, const std::string& reason) {
    Log::Error("Profile: " + KeyName(key) + " could not be saved yet (" + reason + "); it goes out with the next save");
    NoticeUnsaved(reason);
}

// Saves are refused while the profile directory is no longer the one locked: another copy of the
// game may hold what is there now.
bool LockStillHeld(Store key) {
    const Persistence& state = Shared();
    // A store opened read-only has no lock, and then there is nothing to check.
    if (!state.lock) return true;
    Engine::Status held = state.lock->StillHeld();
    if (held.IsOk()) return true;
    ReportUnsaved(key, held.Error());
    return false;
}

// Needs an open store; Write and the end of a SaveTogether group check for one before they call.
void Flush(Store key) {
    Engine::PreferenceStore& store = *Shared().store;
    // A background save fails after the write that asked for it has returned, so its failure is
    // picked up here, by the next flush.
    if (std::optional<std::string> failed = store.BackgroundFailure()) {
        Log::Error("Profile: an earlier change could not be saved yet (" + *failed + "); it goes out with this save");
        NoticeUnsaved(*failed);
    }
    // Comes before both ways of saving. When it refuses, the changes stay pending in the store.
    if (!LockStillHeld(key)) return;
    if (IsWrittenBehind(key)) {
        store.SaveInBackground();
        return;
    }
    Engine::Status saved = store.Save();
    if (!saved.IsOk()) ReportUnsaved(key, saved.Error());
}
}  // namespace

void PersistenceController::Awake() { BecomeCurrent(); }

// The new lock and the new store are both in hand before Attach closes the old one, so a failure
// on the way leaves the store in use open and lets go of any lock just taken.
Engine::Status PersistenceController::Open(const fs::path& file) {
    Persistence& state = Shared();
    std::error_code error;
    // Absolute and without dot segments, so that different spellings of one directory compare
    // equal below.
    const fs::path directory = fs::absolute(file, error).lexically_normal().parent_path();
    // Opening again where this process already holds the lock must not trip over itself.
    const bool held = state.lock && state.lock->Directory() == directory;
    std::optional<Engine::ProfileLock> lock;
    if (!held) {
        Engine::Result<Engine::ProfileLock> acquired = Engine::ProfileLock::Acquire(directory);
        if (!acquired.IsOk()) return Engine::Status::Failure(acquired.Error());
        lock.emplace(std::move(acquired).Value());
    }
    Engine::Result<Engine::PreferenceStore> opened = Engine::PreferenceStore::Open(file);
    if (!opened.IsOk()) return Engine::Status::Failure(opened.Error());
    if (held) lock = std::move(state.lock);
    Attach(std::move(opened).Value());
    // Set after Attach, because the Close inside it resets the lock.
    state.lock = std::move(lock);
    return Engine::Status::Success();
}

// Takes no lock. A failure leaves the store in use alone; success replaces it and, through Close,
// lets its lock go.
Engine::Status PersistenceController::OpenReadOnly(const fs::path& file) {
    Engine::Result<Engine::PreferenceStore> opened = Engine::PreferenceStore::OpenReadOnly(file);
    if (!opened.IsOk()) return Engine::Status::Failure(opened.Error());
    Attach(std::move(opened).Value());
    return Engine::Status::Success();
}

void PersistenceController::Attach(Engine::PreferenceStore store) {
    // What the store in use loses is logged by Close; the new store goes ahead regardless.
    static_cast<void>(Close());
    // Close has dropped the held-back values, so those of the previous store cannot reach this
    // one.
    Shared().store.emplace(std::move(store));
}

Engine::Status PersistenceController::Close() {
    Persistence& state = Shared();
    std::vector<std::string> lost;
    if (state.store && state.store->HasUnsavedChanges()) {
        // The last save keeps the rule of Flush: nothing is written once the directory is no
        // longer the one locked.
        Engine::Status held = state.lock ? state.lock->StillHeld() : Engine::Status::Success();
        Engine::Status saved = held.IsOk() ? state.store->Save() : held;
        if (!saved.IsOk()) lost.push_back("the last changes could not be saved: " + saved.Error());
    }
    // These values never reached the store, so the save above could not include them.
    if (!state.heldBack.empty()) {
        lost.push_back(std::to_string(state.heldBack.size()) +
                       " changed entries were never saved: the unreadable profile could not be copied aside (" +
                       state.preserveReason.value_or("") + ")");
    }
    // Closed before the lock is released below, so that no other copy of the game can take the
    // directory while this one still has the store open.
    state.store.reset();
    state.preserveReason.reset();
    state.unreadable.clear();
    state.preservedCopy.reset();
    state.heldBack.clear();
    state.noticeShown = false;
    state.lock.reset();
    // By now the store is closed and its state cleared either way; the result only says whether
    // changes were lost.
    if (lost.empty()) return Engine::Status::Success();
    std::string message = "Profile: ";
    // Comparing addresses finds the first line, so the separator stands only between lines.
    for (const std::string& line : lost) message += (&line == &lost.front() ? "" : "; ") + line;
    Log::Error(message);
    return Engine::Status::Failure(message);
}

bool PersistenceController::IsOpen() { return Shared().store.has_value(); }

// Points into the shared state, so the pointer must not be kept across Close or a new Open.
Engine::PreferenceStore* PersistenceController::Preferences() {
    Persistence& state = Shared();
    return state.store ? &*state.store : nullptr;
}

// The default stands for a missing entry or a closed store and is not itself checked against the
// range. A failure means that an entry is there but cannot be used.
Engine::Result<std::int64_t> PersistenceController::ReadInt(Store key, std::int64_t defaultVal, std::int64_t min,
                                                            std::int64_t max) {
    using IntResult = Engine::Result<std::int64_t>;
    const Engine::PreferenceStore* store = Preferences();
    if (!store) return IntResult::Success(defaultVal);
    RawEntry entry = ReadRaw(*store, Engine::ToString(key));
    if (std::holds_alternative<std::monostate>(entry)) return IntResult::Success(defaultVal);
    if (const auto* other = std::get_if<OtherKind>(&entry)) {
        return IntResult::Failure(HoldsOtherKind(key, *other, "an integer"));
    }
    const auto* number = std::get_if<std::int64_t>(&entry);
    if (!number) return IntResult::Failure(KeyName(key) + " holds text where an integer belongs");
    // Both ends belong to the range: with 0..3, a stored 3 is accepted and 4 is refused.
    if (*number < min || *number > max) {
        return IntResult::Failure(KeyName(key) + " holds " + std::to_string(*number) + ", outside " +
                                  std::to_string(min) + ".." + std::to_string(max));
    }
    return IntResult::Success(*number);
}

Engine::Result<bool> PersistenceController::ReadBool(Store key, bool defaultVal) {
    // The whole 64-bit range is let through, so only the kind of the entry can fail here. Then 1
    // and 2 read as true, 0 and -1 as false.
    Engine::Result<std::int64_t> number = ReadInt(key, defaultVal ? 1 : 0, std::numeric_limits<std::int64_t>::min(),
                                                  std::numeric_limits<std::int64_t>::max());
    if (!number.IsOk()) return Engine::Result<bool>::Failure(number.Error());
    return Engine::Result<bool>::Success(number.Value() > 0);
}

Engine::Result<std::string> PersistenceController::ReadText(Store key) {
    using TextResult = Engine::Result<std::string>;
    const Engine::PreferenceStore* store = Preferences();
    if (!store) return TextResult::Success(std::string());
    RawEntry entry = ReadRaw(*store, Engine::ToString(key));
    if (std::holds_alternative<std::int64_t>(entry)) {
        return TextResult::Failure(KeyName(key) + " holds an integer where JSON text belongs");
    }
    if (const auto* other = std::get_if<OtherKind>(&entry)) {
        return TextResult::Failure(HoldsOtherKind(key, *other, "JSON text"));
    }
    if (auto* text = std::get_if<std::string>(&entry)) return TextResult::Success(std::move(*text));
    // A missing entry gives the same answer as one stored as empty text.
    return TextResult::Success(std::string());
}

// For callers that want a value whatever happens: a failed read becomes a warning and the default,
// and the entry itself stays as it is stored.
std::int64_t PersistenceController::LoadInt64(Store key, std::int64_t defaultVal) {
    Engine::Result<std::int64_t> number =
        ReadInt(key, defaultVal, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    if (number.IsOk()) return number.Value();
    Log::Warning("Profile: " + number.Error() + "; reading it as " + std::to_string(defaultVal));
    return defaultVal;
}

int PersistenceController::LoadInt(Store key, int defaultVal) {
    // Limiting the read to the range of int is what lets the cast below keep the value: with a
    // 32-bit int, a stored 3000000000 is refused and gives the default.
    Engine::Result<std::int64_t> number =
        ReadInt(key, defaultVal, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (number.IsOk()) return static_cast<int>(number.Value());
    Log::Warning("Profile: " + number.Error() + "; reading it as " + std::to_string(defaultVal));
    return defaultVal;
}

bool PersistenceController::LoadBool(Store key, bool defaultVal) {
    Engine::Result<bool> value = ReadBool(key, defaultVal);
    if (value.IsOk()) return value.Value();
    Log::Warning("Profile: " + value.Error() + "; reading it as " + (defaultVal ? "true" : "false"));
    return defaultVal;
}

// Needs an open store and a set preserveReason, which Write has checked. On false nothing has
// changed: the reason, the unreadable keys and the held-back values all stay for the next try.
bool PersistenceController::StartNewProfile(Store key) {
    Persistence& state = Shared();
    // Comes before the deletions and writes below, which would otherwise alter the only copy of
    // the old entries.
    Engine::Result<fs::path> copy = state.store->KeepCopyAside("unreadable");
    if (!copy.IsOk()) {
        Log::Error("Profile: some saved entries could not be read (" + *state.preserveReason +
                   ") and the store could not be copied aside (" + copy.Error() + "); " + KeyName(key) +
                   " is not saved yet, so that the old profile stays as it is; the next change tries again");
        return false;
    }
    std::string names;
    for (Store unreadable : state.unreadable) names += (names.empty() ? "" : ", ") + KeyName(unreadable);
    Log::Warning("Profile: some saved entries could not be read (" + *state.preserveReason +
                 "); the store as it was is kept in " + copy.Value().string() + ", and " + names +
                 (state.unreadable.size() == 1 ? " now starts from its default" : " now start from their defaults") +
                 " while every other value stays. Putting that copy back in place "
                 "of " +
                 state.store->File().string() +
                 " (with the game closed) brings back those entries exactly as they were, still unreadable, "
                 "and drops every change made since");
    state.preservedCopy = copy.Value();
    // From here on Write puts values straight into the store again.
    state.preserveReason.reset();
    // The session read every unreadable entry as its default, and an entry that is not there loads
    // as its default, so taking them out leaves exactly the profile the player has now.
    for (Store unreadable : state.unreadable) state.store->DeleteKey(KeyName(unreadable));
    state.unreadable.clear();
    // After the deletions, because a held-back value may belong to an unreadable key and would be
    // deleted again in the other order.
    for (const auto& [name, value] : state.heldBack) Apply(*state.store, name, value);
    state.heldBack.clear();
    return true;
}

void PersistenceController::Write(Store key, Value value) {
    Persistence& state = Shared();
    if (!state.store) {
        Log::Error("Profile: no preference store is open; " + KeyName(key) + " is not saved");
        return;
    }
    if (state.preserveReason) {
        // Keeps the latest value per entry: 5 and then 8 written to one key while the copy fails
        // go out as 8.
        state.heldBack.insert_or_assign(KeyName(key), std::move(value));
        // On success this has already applied the held-back values, the new one among them, so no
        // Apply follows.
        if (!StartNewProfile(key)) return;
    } else {
        Apply(*state.store, KeyName(key), value);
    }
    // Such an entry stays pending in the store until the flush of another entry, or Close, sends
    // it.
    if (IsSavedWithTheNext(key)) return;
    if (state.together > 0) {
        // The key kept here names the save in the log and chooses, in Flush, how the whole group
        // is saved.
        if (!state.heldFlush) state.heldFlush = key;
        return;
    }
    Flush(key);
}

PersistenceController::SaveTogether::SaveTogether() { ++Shared().together; }

PersistenceController::SaveTogether::~SaveTogether() {
    Persistence& state = Shared();
    // With nested groups only the outermost one, which brings the count to 0, saves. A group in
    // which no flush was asked for saves nothing.
    if (--state.together > 0 || !state.heldFlush) return;
    const Store key = *state.heldFlush;
    // Cleared here so that the next group starts without a key.
    state.heldFlush.reset();
    // One save sends every change pending in the store, in one transaction.
    if (state.store) Flush(key);
}

void PersistenceController::SaveInt(Store key, std::int64_t val) { Write(key, val); }

// Written as 1 or 0, which ReadBool turns back by asking whether the number is above zero.
void PersistenceController::SaveBool(Store key, bool val) { SaveInt(key, val ? 1 : 0); }

void PersistenceController::SaveText(Store key, std::string_view text) { Write(key, std::string(text)); }

// Only takes notes. The store is not touched until the first write, so a session that changes
// nothing leaves the old profile where it is.
void PersistenceController::PreserveBeforeNextWrite(std::string reason, std::vector<Store> unreadable) {
    Shared().preserveReason = std::move(reason);
    Shared().unreadable = std::move(unreadable);
}

bool PersistenceController::IsPreservationPending() { return Shared().preserveReason.has_value(); }

const std::optional<fs::path>& PersistenceController::PreservedCopy() { return Shared().preservedCopy; }

Engine::Result<Engine::Json::Value> PersistenceController::Dump() {
    using DumpResult = Engine::Result<Engine::Json::Value>;
    const Engine::PreferenceStore* store = Preferences();
    if (!store) return DumpResult::Failure("no preference store is open");
    Engine::Json::Value profile = Engine::Json::Value::Object();
    // Goes by the enumeration and not by the store, so a stored entry under any other name is not
    // shown, and a key without an entry is left out.
    for (Store key : Engine::EnumValues<Store>()) {
        const std::string name = KeyName(key);
        RawEntry entry = ReadRaw(*store, name);
        if (const auto* other = std::get_if<OtherKind>(&entry)) {
            return DumpResult::Failure(name + " holds a " + other->kind + " value, which the profile cannot read");
        }
        if (const auto* number = std::get_if<std::int64_t>(&entry)) profile[name] = *number;
        if (const auto* text = std::get_if<std::string>(&entry)) {
            // The profile reads empty text as no value, so it is shown as null.
            if (text->empty()) {
                profile[name] = nullptr;
                continue;
            }
            Engine::Result<Engine::Json::Value> parsed = Engine::Json::Parse(*text);
            // One bad entry fails the whole dump, so a caller does not get a partial profile that
            // looks complete.
            if (!parsed.IsOk()) return DumpResult::Failure(name + " is not JSON: " + parsed.Error());
            profile[name] = std::move(parsed).Value();
        }
    }
    return DumpResult::Success(std::move(profile));
}

}  // namespace Core
