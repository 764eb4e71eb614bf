// The device's key-value preference store: integer and text entries in one SQLite file, changed
// in memory and written to the device by an explicit Save.
//
// Keys are arbitrary text (any bytes, the empty key included) and never become part of an SQL
// statement. Each key holds one value, an integer or a text; reading it as the other kind gives
// the caller's default. Reads see unsaved changes. Changes not saved when the store is destroyed
// are dropped (with a warning in the log), exactly as after a crash.
//
// Main thread only: there are no locks, and two stores on one file do not see each other's
// changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Result.h"

struct sqlite3;

namespace Engine {

class PreferenceStore {
public:
    // Opens the store kept in `file`, creating it when missing; the file's directory must exist.
    // A file that is there but is not a readable store (not a database, damaged, holding other
    // tables, or a preferences table or view of another shape than the store's own) is never
    // replaced: it is renamed to "<file>.corrupt-<UTC time>" beside it, the log names both paths,
    // and a new empty store is started; MovedAsideFile() then says where it went. Anything else
    // that stops the open (missing directory, no permission, a lock held by another process) is a
    // failure and leaves the file untouched.
    static Result<PreferenceStore> Open(const std::filesystem::path& file);
    // Reads the store kept in `file` and changes nothing on disk: no file is created, moved or
    // written (not even SQLite's -wal and -shm files, unless a log is already there to be read).
    // A missing or unreadable file is a failure that says which and why. Save always fails.
    static Result<PreferenceStore> OpenReadOnly(const std::filesystem::path& file);

    PreferenceStore(PreferenceStore&& other) noexcept;
    PreferenceStore& operator=(PreferenceStore&& other) noexcept;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore();

    // `defaultValue` when the key is absent or holds a text.
    std::int64_t GetInt(std::string_view key, std::int64_t defaultValue) const;
    // `defaultValue` when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, std::int64_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last save in one transaction. When it returns success the
    // changes survive a crash or a power cut; a crash during it leaves the store as it was before.
    // On failure nothing of this batch is written and the changes stay pending for the next Save.
    // Blocks for the device's flush (milliseconds on flash), so call it per user action, not per
    // frame.
    Status Save();

    bool HasUnsavedChanges() const;

    // Writes a copy of everything the file holds as last saved (entries of every kind, pending
    // changes left out) to "<file>.<label>-<UTC time>" beside it and returns that path. The copy is
    // whole or absent: it is written under a temporary name, flushed to the device and only then
    // renamed. Blocks for the copy and two flushes.
    Result<std::filesystem::path> KeepCopyAside(std::string_view label) const;

    // Entries found at open whose values are neither integers nor texts (REAL, BLOB or NULL, put
    // there by something else), by key with the kind's name; the log names them at open. They
    // read as absent and stay in the file until their key is written or deleted or the store is
    // emptied, which removes them from this list.
    const std::map<std::string, std::string, std::less<>>& UnsupportedEntries() const { return _unsupported; }

    const std::filesystem::path& File() const { return _file; }
    // Where an unreadable file found by Open was moved; none when the file was fine.
    const std::optional<std::filesystem::path>& MovedAsideFile() const { return _movedAsideFile; }

private:
    using Value = std::variant<std::int64_t, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    struct ConnectionCloser {
        void operator()(sqlite3* connection) const;
    };
    using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

    PreferenceStore(std::filesystem::path file, bool readOnly);
    static Result<PreferenceStore> OpenFile(const std::filesystem::path& file, bool readOnly);

    void Set(std::string_view key, Value value);
    void WarnIfUnsaved() const;

    std::filesystem::path _file;
    std::optional<std::filesystem::path> _movedAsideFile;
    bool _readOnly = false;
    Connection _connection;
    // What readers see: the saved entries with the pending changes applied.
    Values _values;
    std::map<std::string, std::string, std::less<>> _unsupported;
    // Changes since the last save; none means the key is to be deleted.
    std::map<std::string, std::optional<Value>, std::less<>> _pending;
    // DeleteAll since the last save: the table is emptied before the pending changes are written.
    bool _clearPending = false;
};

}  // namespace Engine
