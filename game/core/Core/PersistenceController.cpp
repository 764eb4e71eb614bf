#include "game/core/Core/PersistenceController.h"

#include <chrono>
#include <ctime>
#include <limits>
#include <system_error>
#include <variant>

#include "engine/core/Log.h"
#include "engine/platform/FileStamp.h"

namespace Core {
namespace {

namespace fs = std::filesystem;
using Engine::Log;
using Types::Store;

struct Persistence {
    std::optional<Engine::PreferenceStore> store;
    // Set by a failed profile load; the copy is made by the first write after it.
    std::optional<std::string> preserveReason;
    std::optional<fs::path> preservedCopy;
};

Persistence& Shared() {
    static Persistence persistence;
    return persistence;
}

std::string KeyName(Store key) { return std::string(Engine::ToString(key)); }

// An entry as the store holds it.
using RawEntry = std::variant<std::monostate, std::int64_t, std::string>;

RawEntry ReadRaw(const Engine::PreferenceStore& store, std::string_view key) {
    if (!store.HasKey(key)) return std::monostate{};
    // The store answers the caller's default for an entry of the other kind, so an entry that
    // gives the same integer for two different defaults is an integer.
    const std::int64_t first = store.GetInt(key, 0);
    if (first == store.GetInt(key, 1)) return first;
    return store.GetString(key, "");
}

bool NameIsFree(const fs::path& candidate) {
    std::error_code error;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path path = candidate;
        path += suffix;
        // symlink_status: a dangling link is still a name we must not take.
        if (fs::exists(fs::symlink_status(path, error))) return false;
    }
    return true;
}

Engine::Result<fs::path> FreeCopyName(const fs::path& file) {
    fs::path base = file;
    base += ".unreadable-" + Engine::UtcFileStamp();
    for (int number = 1; number <= 100; ++number) {
        fs::path candidate = base;
        if (number > 1) candidate += "-" + std::to_string(number);
        if (NameIsFree(candidate)) return Engine::Result<fs::path>::Success(candidate);
    }
    return Engine::Result<fs::path>::Failure("no free name beside " + base.string());
}

// Copies every profile entry, exactly as stored, into a new store beside the profile.
Engine::Result<fs::path> CopyAside(const Engine::PreferenceStore& store) {
    Engine::Result<fs::path> target = FreeCopyName(store.File());
    if (!target.IsOk()) return target;
    Engine::Result<Engine::PreferenceStore> copy = Engine::PreferenceStore::Open(target.Value());
    if (!copy.IsOk()) return Engine::Result<fs::path>::Failure(copy.Error());
    for (Store key : Engine::EnumValues<Store>()) {
        const std::string_view name = Engine::ToString(key);
        RawEntry entry = ReadRaw(store, name);
        if (const auto* number = std::get_if<std::int64_t>(&entry)) copy.Value().SetInt(name, *number);
        if (const auto* text = std::get_if<std::string>(&entry)) copy.Value().SetString(name, *text);
    }
    Engine::Status saved = copy.Value().Save();
    if (!saved.IsOk()) return Engine::Result<fs::path>::Failure(saved.Error());
    return target;
}

}  // namespace

Engine::Ref<PersistenceController>& PersistenceController::CurrentRef() {
    static Engine::Ref<PersistenceController> current;
    return current;
}

PersistenceController* PersistenceController::Current() { return CurrentRef().Get(); }

void PersistenceController::Awake() { CurrentRef() = this; }

Engine::Status PersistenceController::Open(const fs::path& file) {
    Engine::Result<Engine::PreferenceStore> opened = Engine::PreferenceStore::Open(file);
    if (!opened.IsOk()) return Engine::Status::Failure(opened.Error());
    Attach(std::move(opened).Value());
    return Engine::Status::Success();
}

void PersistenceController::Attach(Engine::PreferenceStore store) {
    Close();
    Persistence& state = Shared();
    state.store.emplace(std::move(store));
}

void PersistenceController::Close() {
    Persistence& state = Shared();
    if (state.store && state.store->HasUnsavedChanges()) {
        Engine::Status saved = state.store->Save();
        if (!saved.IsOk()) Log::Error("Profile: the last changes could not be saved: " + saved.Error());
    }
    state.store.reset();
    state.preserveReason.reset();
    state.preservedCopy.reset();
}

bool PersistenceController::IsOpen() { return Shared().store.has_value(); }

Engine::PreferenceStore* PersistenceController::Preferences() {
    Persistence& state = Shared();
    return state.store ? &*state.store : nullptr;
}

Engine::Result<std::int64_t> PersistenceController::ReadInt(Store key, std::int64_t defaultVal, std::int64_t min,
                                                            std::int64_t max) {
    using IntResult = Engine::Result<std::int64_t>;
    const Engine::PreferenceStore* store = Preferences();
    if (!store) return IntResult::Success(defaultVal);
    RawEntry entry = ReadRaw(*store, Engine::ToString(key));
    if (std::holds_alternative<std::monostate>(entry)) return IntResult::Success(defaultVal);
    const auto* number = std::get_if<std::int64_t>(&entry);
    if (!number) return IntResult::Failure(KeyName(key) + " holds text where an integer belongs");
    if (*number < min || *number > max) {
        return IntResult::Failure(KeyName(key) + " holds " + std::to_string(*number) + ", outside " +
                                  std::to_string(min) + ".." + std::to_string(max));
    }
    return IntResult::Success(*number);
}

Engine::Result<bool> PersistenceController::ReadBool(Store key, bool defaultVal) {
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
    if (auto* text = std::get_if<std::string>(&entry)) return TextResult::Success(std::move(*text));
    return TextResult::Success(std::string());
}

std::int64_t PersistenceController::LoadInt64(Store key, std::int64_t defaultVal) {
    Engine::Result<std::int64_t> number = ReadInt(key, defaultVal, std::numeric_limits<std::int64_t>::min(),
                                                  std::numeric_limits<std::int64_t>::max());
    if (number.IsOk()) return number.Value();
    Log::Warning("Profile: " + number.Error() + "; reading it as " + std::to_string(defaultVal));
    return defaultVal;
}

int PersistenceController::LoadInt(Store key, int defaultVal) {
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

bool PersistenceController::ReadyToWrite(Store key) {
    Persistence& state = Shared();
    if (!state.store) {
        Log::Error("Profile: no preference store is open; " + KeyName(key) + " is not saved");
        return false;
    }
    if (!state.preserveReason) return true;
    Engine::Result<fs::path> copy = CopyAside(*state.store);
    if (!copy.IsOk()) {
        Log::Error("Profile: the saved profile could not be read (" + *state.preserveReason +
                   ") and could not be copied aside (" + copy.Error() + "); " + KeyName(key) +
                   " is not saved, so that the old profile stays as it is");
        return false;
    }
    Log::Warning("Profile: the saved profile could not be read (" + *state.preserveReason +
                 "); the game goes on with a new profile, and the old one was copied in full to " +
                 copy.Value().string() + " (rename it to " + state.store->File().string() + " to restore it)");
    state.preservedCopy = copy.Value();
    state.preserveReason.reset();
    return true;
}

void PersistenceController::Flush(Store key) {
    Engine::Status saved = Shared().store->Save();
    if (!saved.IsOk()) {
        Log::Error("Profile: " + KeyName(key) + " could not be saved yet (" + saved.Error() +
                   "); it goes out with the next save");
    }
}

void PersistenceController::SaveInt(Store key, std::int64_t val) {
    if (!ReadyToWrite(key)) return;
    Shared().store->SetInt(Engine::ToString(key), val);
    Flush(key);
}

void PersistenceController::SaveBool(Store key, bool val) { SaveInt(key, val ? 1 : 0); }

void PersistenceController::SaveText(Store key, std::string_view text) {
    if (!ReadyToWrite(key)) return;
    Shared().store->SetString(Engine::ToString(key), text);
    Flush(key);
}

void PersistenceController::PreserveBeforeNextWrite(std::string reason) {
    Shared().preserveReason = std::move(reason);
}

bool PersistenceController::IsPreservationPending() { return Shared().preserveReason.has_value(); }

const std::optional<fs::path>& PersistenceController::PreservedCopy() { return Shared().preservedCopy; }

Engine::Result<Engine::Json::Value> PersistenceController::Dump() {
    using DumpResult = Engine::Result<Engine::Json::Value>;
    const Engine::PreferenceStore* store = Preferences();
    if (!store) return DumpResult::Failure("no preference store is open");
    Engine::Json::Value profile = Engine::Json::Value::Object();
    for (Store key : Engine::EnumValues<Store>()) {
        const std::string name = KeyName(key);
        RawEntry entry = ReadRaw(*store, name);
        if (const auto* number = std::get_if<std::int64_t>(&entry)) profile[name] = *number;
        if (const auto* text = std::get_if<std::string>(&entry)) {
            // The profile reads empty text as no value, so it is shown as null.
            if (text->empty()) {
                profile[name] = nullptr;
                continue;
            }
            Engine::Result<Engine::Json::Value> parsed = Engine::Json::Parse(*text);
            if (!parsed.IsOk()) return DumpResult::Failure(name + " is not JSON: " + parsed.Error());
            profile[name] = std::move(parsed).Value();
        }
    }
    return DumpResult::Success(std::move(profile));
}

}  // namespace Core
