// The thin layer between the saved profile and the device's preference store: one entry per
// profile key, named after the key, holding an integer, a boolean as 1 or 0, or JSON text; every
// write is flushed to the device before it returns, but for the few values ProfileValues.h hands
// to the writer thread or keeps for the next save.
//
// The store is process-wide, like the profile it holds: the app opens it once (Open or Attach)
// before the first scene, tests attach one in a temporary directory, and Close lets it go. Open
// also holds the profile directory for this process (Engine::ProfileLock), so that a second copy
// of the game on the same profile is refused instead of writing over this one's saves. The
// component only gives the scene a Current; every operation is static. Main thread only.
//
// Entries of the profile that could not be read must neither be lost to the writes that follow
// nor fail every later start again: after PreserveBeforeNextWrite, the first write copies the
// whole store file beside it ("<file>.unreadable-<UTC time>") and names it in the log; only once
// that copy is on the device are the unreadable entries taken out of the store and this session's
// writes put in, so that the next start loads what the player has now (an entry taken out reads as
// its default, as it did in the session; every readable entry keeps its value). A copy left by a
// run killed before it got that far is used again rather than made twice. If the copy cannot be
// made, the old entries stay as they are, the writes wait in memory, and the next write tries
// again with all of them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/platform/Json.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/Common/Singleton.h"
#include "game/core/Types/Store.h"

namespace Core {

class PersistenceController : public Engine::Component, public Common::SceneSingleton<PersistenceController> {
public:
    // Locks the directory of `file` for this process (kept from an earlier Open in the same
    // directory), opens the store kept in `file` (see Engine::PreferenceStore::Open) and uses it
    // from now on. On failure, a second copy of the game holding the directory included, the
    // store in use, if any, stays.
    static Engine::Status Open(const std::filesystem::path& file);
    // Reads the store kept in `file` without a lock and without changing anything on disk (see
    // Engine::PreferenceStore::OpenReadOnly) and uses it from now on; every save fails.
    static Engine::Status OpenReadOnly(const std::filesystem::path& file);
    // Uses `store` from now on, without a lock; a store in use before is closed as by Close.
    static void Attach(Engine::PreferenceStore store);
    // Saves anything still pending and lets the store and the lock go. Reads then give defaults
    // and writes are refused with a log error until a store is opened again. A failure, also
    // logged, when changes of this session are lost: a save that still fails, or writes that
    // waited for a copy of an unreadable profile that could never be made.
    static Engine::Status Close();
    static bool IsOpen();
    // The store in use, or null.
    static Engine::PreferenceStore* Preferences();

    // The integer entry, or `defaultVal` when there is none. An entry that holds text or lies
    // outside the range of int is logged and also gives `defaultVal`.
    static int LoadInt(Types::Store key, int defaultVal);
    static std::int64_t LoadInt64(Types::Store key, std::int64_t defaultVal);
    // The integer entry (`defaultVal` as 1 or 0 when there is none) greater than 0.
    static bool LoadBool(Types::Store key, bool defaultVal);
    // The text entry read as JSON by `read(std::string_view) -> Engine::Result<T>`: none when the
    // entry is missing, empty or the JSON null; a failure when it holds an integer or `read` fails.
    template <typename T, typename Read>
    static Engine::Result<std::optional<T>> LoadObj(Types::Store key, Read read);

    // The same reads, failing instead of falling back when the entry is of the other kind or out
    // of range: what the profile load uses, to name each entry it cannot read.
    static Engine::Result<std::int64_t> ReadInt(Types::Store key, std::int64_t defaultVal, std::int64_t min,
                                                std::int64_t max);
    static Engine::Result<bool> ReadBool(Types::Store key, bool defaultVal);
    // The text entry; empty when there is none, a failure when it holds an integer.
    static Engine::Result<std::string> ReadText(Types::Store key);

    // Write the entry and flush the store. A failed flush is logged; the change stays pending and
    // goes out with the next successful one (or makes Close fail).
    static void SaveInt(Types::Store key, std::int64_t val);
    static void SaveBool(Types::Store key, bool val);
    // `val` written as JSON text (see Engine::Json::ToText).
    template <typename T>
    static void SaveObj(Types::Store key, const T& val) {
        SaveText(key, Engine::Json::ToText(val));
    }
    static void SaveText(Types::Store key, std::string_view text);

    // While one lives, writes are kept in the store and go out in one save when the last of them
    // ends: a purchase's balance and what it bought reach the device together or not at all, so a
    // kill between them never leaves the price paid and the goods missing. Nests.
    class SaveTogether {
    public:
        SaveTogether();
        ~SaveTogether();
        SaveTogether(const SaveTogether&) = delete;
        SaveTogether& operator=(const SaveTogether&) = delete;
    };

    // The entries under `unreadable` could not be read (`reason` says why): copy the store aside
    // before the next write, then take those entries out. Opening or attaching a store forgets a
    // pending copy.
    static void PreserveBeforeNextWrite(std::string reason, std::vector<Types::Store> unreadable);
    static bool IsPreservationPending();
    // Where the last copy went; none when none was made since the store was opened.
    static const std::optional<std::filesystem::path>& PreservedCopy();

    // Every profile entry in the store as one JSON object keyed by the profile keys, in key
    // order: integers as stored, text entries as the JSON they hold (empty text as null). A
    // failure when no store is open, a text entry is not JSON or an entry is of another kind.
    static Engine::Result<Engine::Json::Value> Dump();

protected:
    void Awake() override;

private:
    static void Write(Types::Store key, std::variant<std::int64_t, std::string> value);
    // Copies an unreadable profile aside and empties the store for the new one; false when the
    // copy could not be made.
    static bool StartNewProfile(Types::Store key);
};

template <typename T, typename Read>
Engine::Result<std::optional<T>> PersistenceController::LoadObj(Types::Store key, Read read) {
    using Loaded = Engine::Result<std::optional<T>>;
    Engine::Result<std::string> text = ReadText(key);
    if (!text.IsOk()) return Loaded::Failure(text.Error());
    if (text.Value().empty()) return Loaded::Success(std::nullopt);
    const std::string name(Engine::ToString(key));
    Engine::Result<Engine::Json::Value> parsed = Engine::Json::Parse(text.Value());
    if (!parsed.IsOk()) return Loaded::Failure(name + ": " + parsed.Error());
    if (parsed.Value().IsNull()) return Loaded::Success(std::nullopt);
    Engine::Result<T> value = read(std::string_view(text.Value()));
    if (!value.IsOk()) return Loaded::Failure(name + ": " + value.Error());
    return Loaded::Success(std::optional<T>(std::move(value).Value()));
}

}  // namespace Core
