// The thin layer between the saved profile and the device's preference store: one entry per
// profile key, named after the key, holding an integer, a boolean as 1 or 0, or JSON text; every
// write is flushed to the device before it returns.
//
// The store is process-wide, like the profile it holds: the app opens it once (Open or Attach)
// before the first scene, tests attach one in a temporary directory, and Close lets it go. The
// component only gives the scene a Current; every operation is static. Main thread only.
//
// A profile that could not be read must not be lost to the writes that follow: after
// PreserveBeforeNextWrite, the first write copies every profile entry as it is stored into a new
// store beside the profile ("<file>.unreadable-<UTC time>", restorable by renaming it back) and
// names it in the log. If that copy cannot be made the write is refused, so the old entries stay
// as they were, and the next write tries again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Json.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/core/Result.h"
#include "game/core/Types/Store.h"

namespace Core {

class PersistenceController : public Engine::Component {
public:
    // The component created last; never cleared (it reads as absent once destroyed).
    static PersistenceController* Current();

    // Opens the store kept in `file` (see Engine::PreferenceStore::Open) and uses it from now on.
    // On failure the store in use, if any, stays.
    static Engine::Status Open(const std::filesystem::path& file);
    // Uses `store` from now on; a store in use before is closed as by Close.
    static void Attach(Engine::PreferenceStore store);
    // Saves anything still pending and lets the store go. Reads then give defaults and writes are
    // refused with a log error until a store is opened again.
    static void Close();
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
    // of range: what the profile load uses, since it is all or nothing.
    static Engine::Result<std::int64_t> ReadInt(Types::Store key, std::int64_t defaultVal, std::int64_t min,
                                                std::int64_t max);
    static Engine::Result<bool> ReadBool(Types::Store key, bool defaultVal);
    // The text entry; empty when there is none, a failure when it holds an integer.
    static Engine::Result<std::string> ReadText(Types::Store key);

    // Write the entry and flush the store. A failed flush is logged; the change stays pending and
    // goes out with the next successful one.
    static void SaveInt(Types::Store key, std::int64_t val);
    static void SaveBool(Types::Store key, bool val);
    // `val` written as JSON text (see Engine::Json::ToText).
    template <typename T>
    static void SaveObj(Types::Store key, const T& val) {
        SaveText(key, Engine::Json::ToText(val));
    }
    static void SaveText(Types::Store key, std::string_view text);

    // The profile in the store could not be read (`reason` says why): copy it aside before the
    // next write. Opening or attaching a store forgets a pending copy.
    static void PreserveBeforeNextWrite(std::string reason);
    static bool IsPreservationPending();
    // Where the last copy went; none when none was made since the store was opened.
    static const std::optional<std::filesystem::path>& PreservedCopy();

    // Every profile entry in the store as one JSON object keyed by the profile keys, in key
    // order: integers as stored, text entries as the JSON they hold (empty text as null). A
    // failure when no store is open or a text entry is not JSON.
    static Engine::Result<Engine::Json::Value> Dump();

protected:
    void Awake() override;

private:
    static Engine::Ref<PersistenceController>& CurrentRef();
    // False when the write must not happen (no store, or the copy of an unreadable profile failed).
    static bool ReadyToWrite(Types::Store key);
    static void Flush(Types::Store key);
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
