// The device's key-value preference store: integer and text entries in one SQLite file, changed
// in memory and written to the device by an explicit Save.
//
// Keys are arbitrary text (any bytes, the empty key included) and never become part of an SQL
// statement. Each key holds one value, an integer or a text; reading it as the other kind gives
// the caller's default. Reads see unsaved changes. Changes not saved when the store is destroyed
// are dropped (with a warning in the log), exactly as after a crash.
//
// Main thread only, but for its own writer thread (SaveInBackground); two stores on one file do not
// see each other's changes.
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
    // The file must be a regular file (or missing): a link, a FIFO or a device is refused, so that
    // the store never writes through a link into another profile and never waits on a pipe.
    // Copies aside that a killed process left half-written ("*.partial" and SQLite's files beside
    // them) are removed. A file that is there but is not a readable store (not a database, damaged, holding other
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

    // Writes every change since the last save in one transaction, after whatever SaveInBackground
    // still has in hand. When it returns success the changes survive a crash or a power cut; a
    // crash during it leaves the store as it was before. A full disk is met by folding the
    // write-ahead log back into the file (which frees the log's space) and trying once more. On
    // failure nothing of this batch is written and the changes stay pending for the next Save.
    // Blocks for the device's flush (milliseconds on flash), so call it per user action, not per
    // frame.
    Status Save();
    // Hands every change since the last save to the store's writer thread and returns at once; the
    // thread writes the batches in the order they were handed over, each as Save would. Until it
    // has, a kill loses them. Save, KeepCopyAside and the destructor wait for the thread first, so
    // nothing saved later overtakes them and the store never closes with them in hand. A batch
    // that fails is kept and goes out with the next one (BackgroundFailure says why).
    void SaveInBackground();
    // Why the writer thread's last batch failed; none when it went out or nothing failed. A later
    // batch that goes out clears it.
    std::optional<std::string> BackgroundFailure() const;

    // Changes not yet on the device: pending here, or handed to the writer thread and not yet
    // written.
    bool HasUnsavedChanges() const;

    // Writes a copy of everything the file holds as last saved (entries of every kind, pending
    // changes left out) to "<file>.<label>-<UTC time>" beside it and returns that path. The copy is
    // whole or absent: it is written under a temporary name, flushed to the device and only then
    // renamed. When the newest copy already beside the file under this label holds exactly what
    // the file holds (the copy of a run killed right after making it), that copy is answered and
    // no second one is made. Blocks for the copy and two flushes.
    Result<std::filesystem::path> KeepCopyAside(std::string_view label) const;

    // Texts longer than this are not read: what the store holds is small, and a huge entry
    // would only cost memory.
    static constexpr std::size_t MAX_TEXT_BYTES = 1 << 20;

    // Entries found at open whose values are neither integers nor texts (REAL, BLOB or NULL, put
    // there by something else), or texts over MAX_TEXT_BYTES, by key with the kind's name ("REAL",
    // "BLOB", "NULL", "long TEXT"); the log names them at open. They
    // read as absent and stay in the file until their key is written or deleted or the store is
    // emptied, which removes them from this list.
    const std::map<std::string, std::string, std::less<>>& UnsupportedEntries() const { return _unsupported; }

    const std::filesystem::path& File() const { return _file; }
    // Where an unreadable file found by Open was moved; none when the file was fine.
    const std::optional<std::filesystem::path>& MovedAsideFile() const { return _movedAsideFile; }

private:
    using Value = std::variant<std::int64_t, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    // Changes by key, none meaning the key is deleted, after emptying the table when `clear`.
    struct Batch {
        bool clear = false;
        std::map<std::string, std::optional<Value>, std::less<>> changes;
        bool Empty() const { return !clear && changes.empty(); }
        // `newer` applied over this batch.
        void Absorb(Batch newer);
    };
    struct Writer;
    struct WriterStopper {
        void operator()(Writer* writer) const;
    };

    struct ConnectionCloser {
        void operator()(sqlite3* connection) const;
    };
    using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

    PreferenceStore(std::filesystem::path file, bool readOnly);
    static Result<PreferenceStore> OpenFile(const std::filesystem::path& file, bool readOnly);

    void Set(std::string_view key, Value value);
    void WarnIfUnsaved() const;
    Batch TakePending();
    // Waits until the writer thread has nothing in hand; the connection is then the caller's.
    void Drain() const;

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
    // Started by the first SaveInBackground; stopped, after its last batch, before the connection
    // closes.
    std::unique_ptr<Writer, WriterStopper> _writer;
};

}  // namespace Engine
