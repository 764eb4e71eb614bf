#include "engine/platform/PreferenceStore.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/FileStamp.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// The file is meant for one process. Should a second copy of the game be pointed at the same
// profile, a short wait rides out its brief locks without freezing a frame for long; a longer
// lock fails the open or the save instead.
constexpr int BUSY_TIMEOUT_MS = 250;

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::array<const char*, 3> SIDECAR_SUFFIXES = {"-wal", "-shm", "-journal"};

// Moved-aside names are unique per second and then numbered; past this something else is wrong.
constexpr int MAX_MOVED_ASIDE_PER_SECOND = 1000;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// A file that is not a store of ours is set aside; any other failure (a lock, a permission, a
// full disk) says nothing about the file's contents and must leave it alone.
enum class OpenOutcome { Opened, Unreadable, Failed };

struct Attempt {
    OpenOutcome outcome = OpenOutcome::Opened;
    std::string reason;
};

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Describe(sqlite3* connection, int code) {
    return std::string(sqlite3_errmsg(connection)) + " (SQLite code " + std::to_string(code) + ")";
}

Attempt FailureOf(sqlite3* connection, int code, std::string_view doing) {
    const OpenOutcome outcome = IsDamage(code) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
    return {outcome, std::string(doing) + ": " + Describe(connection, code)};
}

class Statement {
public:
    Statement(sqlite3* connection, const char* sql) {
        _code = sqlite3_prepare_v2(connection, sql, -1, &_statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int PrepareCode() const { return _code; }
    sqlite3_stmt* Get() const { return _statement; }

    // The text stays owned by the caller until the statement is stepped and reset.
    int BindText(int index, std::string_view text) {
        // A null pointer would bind SQL NULL; an empty text must stay an empty text.
        const char* data = text.data() != nullptr ? text.data() : "";
        return sqlite3_bind_text64(_statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    // SQLITE_DONE, SQLITE_ROW or an error; the statement is ready to bind again after Reset.
    int Step() { return sqlite3_step(_statement); }
    void Reset() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }

private:
    sqlite3_stmt* _statement = nullptr;
    int _code = SQLITE_OK;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // Text first, then its length: the length counts the converted form, embedded zero bytes
    // included.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

Attempt CheckIntegrity(sqlite3* connection) {
    Statement check(connection, "PRAGMA quick_check");
    if (check.PrepareCode() != SQLITE_OK) return FailureOf(connection, check.PrepareCode(), "checking the file");
    const int code = check.Step();
    if (code != SQLITE_ROW) return FailureOf(connection, code, "checking the file");
    const std::string verdict = ColumnText(check.Get(), 0);
    if (verdict != "ok") return {OpenOutcome::Unreadable, "integrity check failed: " + verdict};
    return {};
}

// Runs before anything is written, so that a file that turns out not to be ours is set aside as
// it was found.
Attempt CheckSchema(sqlite3* connection) {
    Statement tables(connection,
                     "SELECT count(*), coalesce(sum(name = 'preferences'), 0) FROM sqlite_master "
                     "WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'");
    if (tables.PrepareCode() != SQLITE_OK) return FailureOf(connection, tables.PrepareCode(), "reading the schema");
    const int code = tables.Step();
    if (code != SQLITE_ROW) return FailureOf(connection, code, "reading the schema");
    const std::int64_t tableCount = sqlite3_column_int64(tables.Get(), 0);
    const bool hasPreferences = sqlite3_column_int64(tables.Get(), 1) > 0;
    // A new or empty file: a store not started yet.
    if (tableCount == 0) return {};
    if (!hasPreferences) return {OpenOutcome::Unreadable, "it holds other tables and no preferences"};

    Statement select(connection, "SELECT key, value FROM preferences");
    if (select.PrepareCode() != SQLITE_OK) {
        const int prepareCode = select.PrepareCode();
        // A table of that name with other columns is someone else's, not a store to write into.
        if ((prepareCode & 0xff) == SQLITE_ERROR) {
            return {OpenOutcome::Unreadable, "the preferences table cannot be read: " + Describe(connection, prepareCode)};
        }
        return FailureOf(connection, prepareCode, "reading the schema");
    }
    return {};
}

Attempt Configure(sqlite3* connection) {
    // Write-ahead log with synchronous=FULL: every commit ends with one flush of the log, so a
    // save is on the device when it returns, and a commit torn by a crash is ignored on the next
    // open, leaving the previous values. The rollback journal would need a flush of the directory
    // as well (synchronous=EXTRA) to be as durable and costs several flushes per save, which on a
    // phone means flash wear for values written once a second. The price is the -wal and -shm
    // files beside the database, which move with it if it is ever set aside.
    Statement journal(connection, "PRAGMA journal_mode=WAL");
    if (journal.PrepareCode() != SQLITE_OK) {
        return FailureOf(connection, journal.PrepareCode(), "choosing the journal mode");
    }
    const int code = journal.Step();
    if (code != SQLITE_ROW) return FailureOf(connection, code, "choosing the journal mode");
    const std::string mode = ColumnText(journal.Get(), 0);
    const char* synchronous = "PRAGMA synchronous=FULL";
    if (mode != "wal") {
        // Some file systems cannot share the log's index; with the rollback journal a save is
        // durable only if the directory is flushed too.
        Log::Warning("Preference store: the file system refused the write-ahead log (journal mode is " + mode +
                     "); saving with directory flushes instead");
        synchronous = "PRAGMA synchronous=EXTRA";
    }
    const int syncCode = sqlite3_exec(connection, synchronous, nullptr, nullptr, nullptr);
    if (syncCode != SQLITE_OK) return FailureOf(connection, syncCode, "setting the flush mode");

    const int createCode = sqlite3_exec(connection,
                                        "CREATE TABLE IF NOT EXISTS preferences ("
                                        "key TEXT PRIMARY KEY NOT NULL, "
                                        // No declared type, so integers and texts keep their kind.
                                        "value NOT NULL)",
                                        nullptr, nullptr, nullptr);
    if (createCode != SQLITE_OK) return FailureOf(connection, createCode, "creating the table");
    return {};
}

template <typename Values>
Attempt LoadAll(sqlite3* connection, Values& values) {
    Statement select(connection, "SELECT key, value FROM preferences");
    if (select.PrepareCode() != SQLITE_OK) return FailureOf(connection, select.PrepareCode(), "reading the preferences");
    int skipped = 0;
    int code = SQLITE_OK;
    while ((code = select.Step()) == SQLITE_ROW) {
        std::string key = ColumnText(select.Get(), 0);
        switch (sqlite3_column_type(select.Get(), 1)) {
            case SQLITE_INTEGER: values.insert_or_assign(std::move(key), sqlite3_column_int64(select.Get(), 1)); break;
            case SQLITE_TEXT: values.insert_or_assign(std::move(key), ColumnText(select.Get(), 1)); break;
            default: ++skipped; break;
        }
    }
    if (code != SQLITE_DONE) return FailureOf(connection, code, "reading the preferences");
    if (skipped > 0) {
        Log::Warning("Preference store: ignored " + std::to_string(skipped) +
                     " entries that are neither integers nor texts; their keys read as absent");
    }
    return {};
}

bool Exists(const fs::path& path) {
    std::error_code error;
    // symlink_status: a dangling link is still a name we must not take.
    return fs::exists(fs::symlink_status(path, error));
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
    path += std::string(suffix);
    return path;
}

bool NameIsFree(const fs::path& candidate) {
    if (Exists(candidate)) return false;
    for (const char* suffix : SIDECAR_SUFFIXES) {
        if (Exists(WithSuffix(candidate, suffix))) return false;
    }
    return true;
}

// Renames the file and its sidecars to a name no earlier moved-aside file has. The profile
// directory is the game's alone, so checking the name before renaming is enough.
Result<fs::path> MoveAside(const fs::path& file) {
    const fs::path base = WithSuffix(file, ".corrupt-" + UtcFileStamp());
    fs::path target;
    for (int number = 1;; ++number) {
        if (number > MAX_MOVED_ASIDE_PER_SECOND) {
            return Result<fs::path>::Failure("no free name to move it to beside " + Quoted(base));
        }
        target = number == 1 ? base : WithSuffix(base, "-" + std::to_string(number));
        if (NameIsFree(target)) break;
    }
    std::error_code error;
    fs::rename(file, target, error);
    if (error) return Result<fs::path>::Failure("renaming it to " + Quoted(target) + " failed: " + error.message());
    for (const char* suffix : SIDECAR_SUFFIXES) {
        const fs::path sidecar = WithSuffix(file, suffix);
        if (!Exists(sidecar)) continue;
        // A log or journal left behind would be replayed into the new store.
        fs::rename(sidecar, WithSuffix(target, suffix), error);
        if (error) {
            return Result<fs::path>::Failure("it was moved to " + Quoted(target) + " but its " + Quoted(sidecar) +
                                             " could not follow: " + error.message());
        }
    }
    return Result<fs::path>::Success(target);
}

struct Connected {
    Attempt attempt;
    sqlite3* connection = nullptr;
};

template <typename Values>
Connected Connect(const fs::path& file, Values& values) {
    sqlite3* connection = nullptr;
    // Even a failed open hands back a handle, which must be closed.
    const int code = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](Attempt attempt) {
        // Closing would otherwise checkpoint a write-ahead log into the file and delete the log,
        // changing what is about to be set aside.
        sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(connection);
        return Connected{std::move(attempt), nullptr};
    };
    if (code != SQLITE_OK) return fail({OpenOutcome::Failed, "cannot open it: " + Describe(connection, code)});
    sqlite3_extended_result_codes(connection, 1);
    sqlite3_busy_timeout(connection, BUSY_TIMEOUT_MS);
    // SQLite quietly falls back to reading only when it may not write.
    if (sqlite3_db_readonly(connection, "main") == 1) {
        return fail({OpenOutcome::Failed, "the file cannot be written"});
    }
    Values loaded;
    for (auto step : {&CheckIntegrity, &CheckSchema, &Configure}) {
        Attempt attempt = step(connection);
        if (attempt.outcome != OpenOutcome::Opened) return fail(std::move(attempt));
    }
    Attempt attempt = LoadAll(connection, loaded);
    if (attempt.outcome != OpenOutcome::Opened) return fail(std::move(attempt));
    values = std::move(loaded);
    return Connected{{}, connection};
}

}  // namespace

void PreferenceStore::ConnectionCloser::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }

PreferenceStore::PreferenceStore(fs::path file) : _file(std::move(file)) {}

PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept = default;

PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept {
    if (this != &other) {
        WarnIfUnsaved();
        _file = std::move(other._file);
        _movedAsideFile = std::move(other._movedAsideFile);
        _connection = std::move(other._connection);
        _values = std::move(other._values);
        _pending = std::move(other._pending);
        _clearPending = std::exchange(other._clearPending, false);
    }
    return *this;
}

PreferenceStore::~PreferenceStore() { WarnIfUnsaved(); }

void PreferenceStore::WarnIfUnsaved() const {
    // A moved-from store has no connection and nothing of its own to lose.
    if (!_connection || !HasUnsavedChanges()) return;
    const std::size_t changes = _pending.size() + (_clearPending ? 1 : 0);
    Log::Warning("Preference store " + Quoted(_file) + " closed with " + std::to_string(changes) +
                 " unsaved changes; they are dropped");
}

Result<PreferenceStore> PreferenceStore::Open(const fs::path& file) {
    using OpenResult = Result<PreferenceStore>;
    if (file.empty()) return OpenResult::Failure("cannot open a preference store: no file was given");
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    const fs::path& path = error ? file : absolute;
    const std::string cannot = "cannot open the preference store " + Quoted(path) + ": ";

    const fs::path directory = path.parent_path();
    if (!fs::is_directory(directory, error)) {
        return OpenResult::Failure(cannot + "its directory " + Quoted(directory) + " does not exist");
    }
    if (fs::is_directory(path, error)) return OpenResult::Failure(cannot + "it is a directory");

    PreferenceStore store(path);
    Connected connected = Connect(path, store._values);
    if (connected.attempt.outcome == OpenOutcome::Unreadable) {
        Result<fs::path> aside = MoveAside(path);
        if (!aside.IsOk()) {
            const std::string message = cannot + "it is unreadable (" + connected.attempt.reason +
                                        ") and could not be set aside: " + aside.Error();
            Log::Error(message);
            return OpenResult::Failure(message);
        }
        Log::Error("Preference store " + Quoted(path) + " is unreadable (" + connected.attempt.reason +
                   "); moved it to " + Quoted(aside.Value()) + " and started a new store");
        store._movedAsideFile = aside.Value();
        connected = Connect(path, store._values);
    }
    if (connected.attempt.outcome != OpenOutcome::Opened) {
        return OpenResult::Failure(cannot + connected.attempt.reason);
    }
    store._connection.reset(connected.connection);
    return OpenResult::Success(std::move(store));
}

std::int64_t PreferenceStore::GetInt(std::string_view key, std::int64_t defaultValue) const {
    const auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    const auto* value = std::get_if<std::int64_t>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = _values.find(key);
    if (found == _values.end()) return std::string(defaultValue);
    const auto* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void PreferenceStore::SetInt(std::string_view key, std::int64_t value) { Set(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PreferenceStore::Set(std::string_view key, Value value) {
    _values.insert_or_assign(std::string(key), value);
    _pending.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = _values.find(key);
    if (found == _values.end()) return;
    _values.erase(found);
    _pending.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
    _values.clear();
    _pending.clear();
    _clearPending = true;
}

bool PreferenceStore::HasUnsavedChanges() const { return _clearPending || !_pending.empty(); }

Status PreferenceStore::Save() {
    if (!HasUnsavedChanges()) return Status::Success();
    const std::string cannot = "cannot save the preference store " + Quoted(_file) + ": ";
    if (!_connection) return Status::Failure(cannot + "it is not open");
    sqlite3* connection = _connection.get();

    int code = sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return Status::Failure(cannot + Describe(connection, code));
    auto abandon = [&](int failedCode) {
        const std::string message = cannot + Describe(connection, failedCode);
        // A failed COMMIT may already have ended the transaction.
        if (sqlite3_get_autocommit(connection) == 0) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        return Status::Failure(message);
    };

    if (_clearPending) {
        code = sqlite3_exec(connection, "DELETE FROM preferences", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return abandon(code);
    }
    {
        Statement upsert(connection,
                         "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        Statement remove(connection, "DELETE FROM preferences WHERE key = ?1");
        if (upsert.PrepareCode() != SQLITE_OK) return abandon(upsert.PrepareCode());
        if (remove.PrepareCode() != SQLITE_OK) return abandon(remove.PrepareCode());
        for (const auto& [key, change] : _pending) {
            Statement& statement = change.has_value() ? upsert : remove;
            code = statement.BindText(1, key);
            if (code == SQLITE_OK && change.has_value()) {
                if (const auto* number = std::get_if<std::int64_t>(&*change)) {
                    code = sqlite3_bind_int64(statement.Get(), 2, *number);
                } else {
                    code = statement.BindText(2, std::get<std::string>(*change));
                }
            }
            if (code == SQLITE_OK) code = statement.Step();
            statement.Reset();
            if (code != SQLITE_DONE) return abandon(code);
        }
    }
    code = sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return abandon(code);

    _pending.clear();
    _clearPending = false;
    return Status::Success();
}

}  // namespace Engine
