#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileStamp.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// The file is meant for one process (the game holds its profile directory with a ProfileLock).
// A reader beside it, such as a dump of the profile, takes brief locks; a short wait rides them
// out without freezing a frame for long, and a longer lock fails the open or the save instead.
constexpr int BUSY_TIMEOUT_MS = 250;

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::array<const char*, 3> SIDECAR_SUFFIXES = {"-wal", "-shm", "-journal"};

// Entries of an unsupported kind named in the log at open; the rest are only counted.
constexpr std::size_t MAX_NAMED_UNSUPPORTED = 10;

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

// How many of the newest copies beside the file are compared with it before a new one is made.
constexpr std::size_t MAX_COPIES_COMPARED = 4;

bool IsDiskFull(sqlite3* connection, int code) {
    return (code & 0xff) == SQLITE_FULL || (connection != nullptr && sqlite3_system_errno(connection) == ENOSPC);
}

std::string Describe(sqlite3* connection, int code) {
    std::string text = std::string(sqlite3_errmsg(connection)) + " (SQLite code " + std::to_string(code) + ")";
    // SQLite says "database or disk is full", or only "disk I/O error" when the log cannot grow.
    if (IsDiskFull(connection, code)) text += "; the disk is full, free some space on it";
    return text;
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

enum class Affinity { Integer, Text, Blob, Real, Numeric };

// SQLite's rules for the affinity of a declared column type.
Affinity AffinityOf(std::string declared) {
    for (char& c : declared) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&](const char* part) { return declared.find(part) != std::string::npos; };
    if (has("INT")) return Affinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::Text;
    if (has("BLOB") || declared.empty()) return Affinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::Real;
    return Affinity::Numeric;
}

struct Column {
    std::string name;
    std::string type;
    int primaryKeyIndex = 0;
};

// Saves upsert on the key and keep each value's kind: the key must be the one primary key and
// must not turn texts into numbers, and the value must have no type that converts integers and
// texts into each other. Other columns would make inserts fail or carry data we do not know.
std::optional<std::string> ShapeProblem(const std::vector<Column>& columns) {
    const Column* key = nullptr;
    const Column* value = nullptr;
    for (const Column& column : columns) {
        if (column.name == "key") key = &column;
        if (column.name == "value") value = &column;
    }
    if (columns.size() != 2 || key == nullptr || value == nullptr) return "its columns are not exactly key and value";
    const Affinity keyAffinity = AffinityOf(key->type);
    if (key->primaryKeyIndex != 1 || value->primaryKeyIndex != 0) return "key is not its primary key";
    if (keyAffinity != Affinity::Text && keyAffinity != Affinity::Blob) return "key has the numeric type " + key->type;
    if (AffinityOf(value->type) != Affinity::Blob) return "value has the type " + value->type;
    return std::nullopt;
}

struct Schema {
    Attempt attempt;
    // False for a new or empty file: a store not started yet.
    bool started = false;
};

// Runs before anything is written, so that a file that turns out not to be ours is set aside as
// it was found.
Schema CheckSchema(sqlite3* connection) {
    Statement objects(connection,
                      "SELECT type, name, tbl_name FROM sqlite_master WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'");
    if (objects.PrepareCode() != SQLITE_OK) return {FailureOf(connection, objects.PrepareCode(), "reading the schema")};
    int objectCount = 0;
    int triggerCount = 0;
    std::string preferencesType;
    int code = SQLITE_OK;
    while ((code = objects.Step()) == SQLITE_ROW) {
        ++objectCount;
        const std::string type = ColumnText(objects.Get(), 0);
        if (ColumnText(objects.Get(), 1) == "preferences") preferencesType = type;
        if (type == "trigger" && ColumnText(objects.Get(), 2) == "preferences") ++triggerCount;
    }
    if (code != SQLITE_DONE) return {FailureOf(connection, code, "reading the schema")};
    if (objectCount == 0) return {};
    const auto notOurs = [](std::string reason) { return Schema{{OpenOutcome::Unreadable, std::move(reason)}, true}; };
    if (preferencesType.empty()) return notOurs("it holds other tables and no preferences");
    if (preferencesType != "table") return notOurs("its preferences are a " + preferencesType + ", not a table");
    // A trigger can refuse or redirect every save behind the store's back.
    if (triggerCount > 0) return notOurs("its preferences table has triggers");

    Statement info(connection, "SELECT name, type, pk FROM pragma_table_info('preferences')");
    if (info.PrepareCode() != SQLITE_OK) return {FailureOf(connection, info.PrepareCode(), "reading the schema")};
    std::vector<Column> columns;
    while ((code = info.Step()) == SQLITE_ROW) {
        columns.push_back({ColumnText(info.Get(), 0), ColumnText(info.Get(), 1), sqlite3_column_int(info.Get(), 2)});
    }
    if (code != SQLITE_DONE) return {FailureOf(connection, code, "reading the schema")};
    if (std::optional<std::string> problem = ShapeProblem(columns)) {
        return notOurs("its preferences table has another shape: " + *problem);
    }
    return {{}, true};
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

const char* KindName(int type) {
    switch (type) {
        case SQLITE_FLOAT:
            return "REAL";
        case SQLITE_BLOB:
            return "BLOB";
        case SQLITE_NULL:
            return "NULL";
        default:
            return "unknown";
    }
}

template <typename Values, typename Unsupported>
Attempt LoadAll(sqlite3* connection, Values& values, Unsupported& unsupported) {
    Statement select(connection, "SELECT key, value FROM preferences");
    if (select.PrepareCode() != SQLITE_OK) {
        return FailureOf(connection, select.PrepareCode(), "reading the preferences");
    }
    int code = SQLITE_OK;
    while ((code = select.Step()) == SQLITE_ROW) {
        std::string key = ColumnText(select.Get(), 0);
        const int type = sqlite3_column_type(select.Get(), 1);
        switch (type) {
            case SQLITE_INTEGER:
                values.insert_or_assign(std::move(key), sqlite3_column_int64(select.Get(), 1));
                break;
            case SQLITE_TEXT:
                if (static_cast<std::size_t>(sqlite3_column_bytes(select.Get(), 1)) > PreferenceStore::MAX_TEXT_BYTES) {
                    unsupported.insert_or_assign(std::move(key), "long TEXT");
                } else {
                    values.insert_or_assign(std::move(key), ColumnText(select.Get(), 1));
                }
                break;
            default:
                unsupported.insert_or_assign(std::move(key), KindName(type));
                break;
        }
    }
    if (code != SQLITE_DONE) return FailureOf(connection, code, "reading the preferences");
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

// Renames the file and its sidecars to a name no earlier moved-aside file has. The profile
// directory is the game's alone, so checking the name before renaming is enough.
Result<fs::path> MoveAside(const fs::path& file) {
    Result<fs::path> free = FreeNameBeside(file, "corrupt");
    if (!free.IsOk()) return free;
    const fs::path& target = free.Value();
    std::error_code error;
    fs::rename(file, target, error);
    if (error) return Result<fs::path>::Failure("renaming it to " + QuotedPath(target) + " failed: " + error.message());
    for (const char* suffix : SIDECAR_SUFFIXES) {
        const fs::path sidecar = WithSuffix(file, suffix);
        if (!Exists(sidecar)) continue;
        // A log or journal left behind would be replayed into the new store.
        fs::rename(sidecar, WithSuffix(target, suffix), error);
        if (error) {
            return Result<fs::path>::Failure("it was moved to " + QuotedPath(target) + " but its " +
                                             QuotedPath(sidecar) + " could not follow: " + error.message());
        }
    }
    return Result<fs::path>::Success(target);
}

struct Connected {
    Attempt attempt;
    sqlite3* connection = nullptr;
};

// A file: URI of the path for reading only. With no log or journal beside the file, everything
// saved is in the file itself, and "immutable" keeps SQLite from creating its -shm and -wal files
// (a read-only connection in write-ahead-log mode otherwise makes and leaves them). With a log
// there, it must be read through SQLite's locks to see what a running game or a crash left in it.
std::string ReadOnlyUri(const fs::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            static constexpr char HEX[] = "0123456789ABCDEF";
            uri += {'%', HEX[c >> 4], HEX[c & 0xf]};
        }
    }
    uri += "?mode=ro";
    if (!Exists(WithSuffix(file, "-wal")) && !Exists(WithSuffix(file, "-journal"))) uri += "&immutable=1";
    return uri;
}

template <typename Values, typename Unsupported>
Connected Connect(const fs::path& file, bool readOnly, Values& values, Unsupported& unsupported) {
    // SQLite gives every connection a block of twenty cache pages on its first read, about 90 kB,
    // written through as it is laid out; a store of a few pages (and the process's other databases,
    // opened after it) takes its pages one by one instead. Only a process that has not used SQLite
    // yet can be set so, and the game opens its profile first, on the main thread, before any other
    // thread starts on its databases; a process that used SQLite before keeps SQLite's way, to the
    // same effect but for the memory.
    static const bool pagesOneByOne = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    (void)pagesOneByOne;
    sqlite3* connection = nullptr;
    // Even a failed open hands back a handle, which must be closed. SQLite's own refusal of links
    // would refuse a link anywhere in the path (a home directory kept elsewhere, say); the file
    // itself was checked before.
    const int code =
        readOnly
            ? sqlite3_open_v2(ReadOnlyUri(file).c_str(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
            : sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
    if (!readOnly && sqlite3_db_readonly(connection, "main") == 1) {
        return fail({OpenOutcome::Failed, "the file cannot be written"});
    }
    Attempt attempt = CheckIntegrity(connection);
    if (attempt.outcome != OpenOutcome::Opened) return fail(std::move(attempt));
    Schema schema = CheckSchema(connection);
    if (schema.attempt.outcome != OpenOutcome::Opened) return fail(std::move(schema.attempt));
    if (!readOnly) {
        attempt = Configure(connection);
        if (attempt.outcome != OpenOutcome::Opened) return fail(std::move(attempt));
    }
    Values loaded;
    Unsupported loadedUnsupported;
    // Read only, a file not started yet has no table to read: it is an empty store.
    if (!readOnly || schema.started) {
        attempt = LoadAll(connection, loaded, loadedUnsupported);
        if (attempt.outcome != OpenOutcome::Opened) return fail(std::move(attempt));
    }
    values = std::move(loaded);
    unsupported = std::move(loadedUnsupported);
    return Connected{{}, connection};
}

void LogUnsupported(const fs::path& file, const std::map<std::string, std::string, std::less<>>& unsupported) {
    if (unsupported.empty()) return;
    std::string names;
    std::size_t named = 0;
    for (const auto& [key, kind] : unsupported) {
        if (named == MAX_NAMED_UNSUPPORTED) break;
        names += (named++ == 0 ? "" : ", ") + ("\"" + key + "\" (" + kind + ")");
    }
    if (unsupported.size() > named) names += " and " + std::to_string(unsupported.size() - named) + " more";
    Log::Warning("Preference store " + QuotedPath(file) + ": " + std::to_string(unsupported.size()) +
                 " entries hold values that are neither integers nor texts and read as absent: " + names);
}

Status SyncPath(const fs::path& path, int flags) {
    const int descriptor = ::open(path.c_str(), flags | O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return Status::Failure("cannot open " + QuotedPath(path) + ": " + std::strerror(errno));
    const bool synced = ::fsync(descriptor) == 0;
    const int syncError = errno;
    ::close(descriptor);
    if (!synced) return Status::Failure("cannot flush " + QuotedPath(path) + ": " + std::strerror(syncError));
    return Status::Success();
}

// What a file that is there but is not a regular file is, for the message that refuses it; none
// for a regular file or no file.
std::optional<std::string> NotARegularFile(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    switch (status.type()) {
        case fs::file_type::not_found:
        case fs::file_type::regular:
            return std::nullopt;
        case fs::file_type::symlink:
            return "it is a symbolic link (to " + QuotedPath(fs::read_symlink(file, error)) +
                   "); the profile must be a regular file in its own directory";
        case fs::file_type::directory:
            return "it is a directory";
        case fs::file_type::fifo:
            return "it is a named pipe, not a regular file";
        case fs::file_type::socket:
            return "it is a socket, not a regular file";
        case fs::file_type::block:
        case fs::file_type::character:
            return "it is a device, not a regular file";
        default:
            if (error) return "its kind cannot be told: " + error.message();
            return "it is not a regular file";
    }
}

// A copy aside is written as "<copy>.partial" and renamed once whole; a kill before the rename
// leaves that file, and SQLite's journal of it, behind. They hold nothing anyone can use.
void RemoveUnfinishedCopies(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".";
    std::error_code error;
    std::vector<fs::path> unfinished;
    for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        bool partial = name.ends_with(".partial");
        for (const char* suffix : SIDECAR_SUFFIXES)
            partial = partial || name.ends_with(std::string(".partial") + suffix);
        if (partial) unfinished.push_back(it->path());
    }
    for (const fs::path& path : unfinished) {
        std::error_code removeError;
        if (fs::remove(path, removeError)) {
            Log::Info("Preference store: removed " + QuotedPath(path) + ", a copy left unfinished by an earlier run");
        } else if (removeError) {
            Log::Warning("Preference store: cannot remove the unfinished copy " + QuotedPath(path) + ": " +
                         removeError.message());
        }
    }
}

// The copies made beside `file` under `label`, newest first (their names sort by time).
std::vector<fs::path> CopiesBeside(const fs::path& file, std::string_view label) {
    const std::string prefix = file.filename().string() + "." + std::string(label) + "-";
    std::vector<fs::path> copies;
    std::error_code error;
    for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || name.ends_with(".partial")) continue;
        bool sidecar = false;
        for (const char* suffix : SIDECAR_SUFFIXES) sidecar = sidecar || name.ends_with(suffix);
        if (!sidecar && fs::is_regular_file(fs::symlink_status(it->path(), error))) copies.push_back(it->path());
    }
    std::sort(copies.begin(), copies.end(), [](const fs::path& a, const fs::path& b) { return a > b; });
    if (copies.size() > MAX_COPIES_COMPARED) copies.resize(MAX_COPIES_COMPARED);
    return copies;
}

// Everything a store file holds, of every kind, as one comparable list.
using Contents = std::map<std::string, std::string, std::less<>>;

std::optional<Contents> ContentsOf(sqlite3* connection) {
    Statement select(connection, "SELECT key, quote(value) FROM preferences");
    if (select.PrepareCode() != SQLITE_OK) return std::nullopt;
    Contents contents;
    int code = SQLITE_OK;
    while ((code = select.Step()) == SQLITE_ROW) contents[ColumnText(select.Get(), 0)] = ColumnText(select.Get(), 1);
    if (code != SQLITE_DONE) return std::nullopt;
    return contents;
}

std::optional<Contents> ContentsOf(const fs::path& file) {
    sqlite3* connection = nullptr;
    const int code =
        sqlite3_open_v2(ReadOnlyUri(file).c_str(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::optional<Contents> contents = code == SQLITE_OK ? ContentsOf(connection) : std::nullopt;
    sqlite3_close_v2(connection);
    return contents;
}

}  // namespace

void PreferenceStore::ConnectionCloser::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }

void PreferenceStore::Batch::Absorb(Batch newer) {
    if (newer.clear) {
        *this = std::move(newer);
        return;
    }
    for (auto& [key, change] : newer.changes) changes.insert_or_assign(key, std::move(change));
}

namespace {

struct Committed {
    int code = SQLITE_OK;
    std::string reason;
};

// Writes one batch in one transaction; nothing of it on failure.
template <typename Changes>
Committed Commit(sqlite3* connection, const Changes& changes, bool clear) {
    int code = sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return {code, Describe(connection, code)};
    // SQLite keeps one message per connection and the next call replaces it, so the message is
    // taken right where a call failed, before anything else runs.
    auto abandon = [&](int failed, std::string reason) {
        // A failed COMMIT may already have ended the transaction.
        if (sqlite3_get_autocommit(connection) == 0) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        return Committed{failed, std::move(reason)};
    };
    if (clear) {
        code = sqlite3_exec(connection, "DELETE FROM preferences", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return abandon(code, Describe(connection, code));
    }
    {
        Statement upsert(connection,
                         "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        if (upsert.PrepareCode() != SQLITE_OK)
            return abandon(upsert.PrepareCode(), Describe(connection, upsert.PrepareCode()));
        Statement remove(connection, "DELETE FROM preferences WHERE key = ?1");
        if (remove.PrepareCode() != SQLITE_OK)
            return abandon(remove.PrepareCode(), Describe(connection, remove.PrepareCode()));
        for (const auto& [key, change] : changes) {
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
            const std::string reason = code != SQLITE_DONE ? Describe(connection, code) : std::string();
            statement.Reset();
            if (!reason.empty()) return abandon(code, reason);
        }
    }
    code = sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return abandon(code, Describe(connection, code));
    return {};
}

// Commit, and on a full disk one more try once the log is folded back into the file: the log only
// grows between checkpoints, and a failed commit never reaches the automatic one.
template <typename Changes>
Committed CommitWithRoom(sqlite3* connection, const Changes& changes, bool clear) {
    Committed committed = Commit(connection, changes, clear);
    if (committed.code == SQLITE_OK || !IsDiskFull(connection, committed.code)) return committed;
    const int checkpoint = sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (checkpoint != SQLITE_OK) {
        committed.reason += "; making room by a checkpoint failed too: " + Describe(connection, checkpoint);
        return committed;
    }
    Committed retried = Commit(connection, changes, clear);
    if (retried.code != SQLITE_OK) retried.reason += " (after a checkpoint made what room it could)";
    return retried;
}

}  // namespace

struct PreferenceStore::Writer {
    sqlite3* connection = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Batch> queue;
    // A batch being written, or one that failed and goes out with the next.
    bool busy = false;
    std::optional<Batch> failed;
    std::optional<std::string> failure;
    bool stopping = false;
    std::thread thread;

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || !queue.empty(); });
            if (queue.empty()) return;
            Batch batch = failed ? std::move(*failed) : Batch{};
            failed.reset();
            batch.Absorb(std::move(queue.front()));
            queue.pop_front();
            busy = true;
            lock.unlock();
            Committed committed = CommitWithRoom(connection, batch.changes, batch.clear);
            lock.lock();
            busy = false;
            if (committed.code == SQLITE_OK) {
                failure.reset();
            } else {
                failed = std::move(batch);
                failure = std::move(committed.reason);
            }
            changed.notify_all();
        }
    }

    void WaitIdle() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return queue.empty() && !busy; });
    }

    // The thread writes what it still has before it ends; what failed stays in `failed`.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
    }
};

void PreferenceStore::WriterStopper::operator()(Writer* writer) const {
    writer->Stop();
    delete writer;
}

PreferenceStore::PreferenceStore(fs::path file, bool readOnly) : _file(std::move(file)), _readOnly(readOnly) {}

PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept = default;

PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept {
    if (this != &other) {
        // Its last batches go out on the connection they were meant for, before that closes.
        if (_writer) _writer->Stop();
        WarnIfUnsaved();
        _file = std::move(other._file);
        _movedAsideFile = std::move(other._movedAsideFile);
        _readOnly = other._readOnly;
        _connection = std::move(other._connection);
        _values = std::move(other._values);
        _unsupported = std::move(other._unsupported);
        _pending = std::move(other._pending);
        _clearPending = std::exchange(other._clearPending, false);
        _writer = std::move(other._writer);
    }
    return *this;
}

PreferenceStore::~PreferenceStore() {
    if (_writer) _writer->Stop();
    WarnIfUnsaved();
}

void PreferenceStore::WarnIfUnsaved() const {
    // A moved-from store has no connection and nothing of its own to lose.
    if (!_connection || !HasUnsavedChanges()) return;
    std::size_t changes = _pending.size() + (_clearPending ? 1 : 0);
    if (_writer && _writer->failed) changes += _writer->failed->changes.size() + (_writer->failed->clear ? 1 : 0);
    Log::Warning("Preference store " + QuotedPath(_file) + " closed with " + std::to_string(changes) +
                 " unsaved changes; they are dropped");
}

Result<PreferenceStore> PreferenceStore::Open(const fs::path& file) { return OpenFile(file, false); }

Result<PreferenceStore> PreferenceStore::OpenReadOnly(const fs::path& file) { return OpenFile(file, true); }

Result<PreferenceStore> PreferenceStore::OpenFile(const fs::path& file, bool readOnly) {
    using OpenResult = Result<PreferenceStore>;
    const std::string verb = readOnly ? "read" : "open";
    if (file.empty()) return OpenResult::Failure("cannot " + verb + " a preference store: no file was given");
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    const fs::path& path = error ? file : absolute;
    const std::string cannot = "cannot " + verb + " the preference store " + QuotedPath(path) + ": ";

    if (readOnly) {
        // SQLite would take a missing file for an empty store; here it is no store at all.
        if (!fs::exists(fs::status(path, error))) return OpenResult::Failure(cannot + "there is no such file");
    } else if (const fs::path directory = path.parent_path(); !fs::is_directory(directory, error)) {
        return OpenResult::Failure(cannot + "its directory " + QuotedPath(directory) + " does not exist");
    }
    if (std::optional<std::string> kind = NotARegularFile(path)) return OpenResult::Failure(cannot + *kind);
    if (!readOnly) RemoveUnfinishedCopies(path);

    PreferenceStore store(path, readOnly);
    Connected connected = Connect(path, readOnly, store._values, store._unsupported);
    if (connected.attempt.outcome == OpenOutcome::Unreadable) {
        if (readOnly) return OpenResult::Failure(cannot + "it is unreadable (" + connected.attempt.reason + ")");
        Result<fs::path> aside = MoveAside(path);
        if (!aside.IsOk()) {
            const std::string message = cannot + "it is unreadable (" + connected.attempt.reason +
                                        ") and could not be set aside: " + aside.Error();
            Log::Error(message);
            return OpenResult::Failure(message);
        }
        Log::Error("Preference store " + QuotedPath(path) + " is unreadable (" + connected.attempt.reason +
                   "); moved it to " + QuotedPath(aside.Value()) + " and started a new store");
        store._movedAsideFile = aside.Value();
        connected = Connect(path, false, store._values, store._unsupported);
    }
    if (connected.attempt.outcome != OpenOutcome::Opened) {
        return OpenResult::Failure(cannot + connected.attempt.reason);
    }
    store._connection.reset(connected.connection);
    LogUnsupported(path, store._unsupported);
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
    if (const auto found = _unsupported.find(key); found != _unsupported.end()) _unsupported.erase(found);
    _values.insert_or_assign(std::string(key), value);
    _pending.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = _values.find(key);
    const auto unsupported = _unsupported.find(key);
    if (found == _values.end() && unsupported == _unsupported.end()) return;
    if (found != _values.end()) _values.erase(found);
    if (unsupported != _unsupported.end()) _unsupported.erase(unsupported);
    _pending.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
    _values.clear();
    _unsupported.clear();
    _pending.clear();
    _clearPending = true;
}

bool PreferenceStore::HasUnsavedChanges() const {
    if (_clearPending || !_pending.empty()) return true;
    if (!_writer) return false;
    std::lock_guard lock(_writer->mutex);
    return !_writer->queue.empty() || _writer->busy || _writer->failed.has_value();
}

PreferenceStore::Batch PreferenceStore::TakePending() {
    Batch batch;
    batch.clear = std::exchange(_clearPending, false);
    batch.changes = std::exchange(_pending, {});
    return batch;
}

void PreferenceStore::Drain() const {
    if (_writer) _writer->WaitIdle();
}

std::optional<std::string> PreferenceStore::BackgroundFailure() const {
    if (!_writer) return std::nullopt;
    std::lock_guard lock(_writer->mutex);
    return _writer->failure;
}

void PreferenceStore::SaveInBackground() {
    if (_readOnly || !_connection || (_pending.empty() && !_clearPending)) return;
    if (!_writer) {
        _writer.reset(new Writer);
        _writer->connection = _connection.get();
        _writer->thread = std::thread([writer = _writer.get()] { writer->Run(); });
    }
    {
        std::lock_guard lock(_writer->mutex);
        _writer->queue.push_back(TakePending());
    }
    _writer->changed.notify_all();
}

Status PreferenceStore::Save() {
    if (!HasUnsavedChanges()) return Status::Success();
    const std::string cannot = "cannot save the preference store " + QuotedPath(_file) + ": ";
    if (_readOnly) return Status::Failure(cannot + "it was opened for reading only");
    if (!_connection) return Status::Failure(cannot + "it is not open");
    Drain();
    // The writer is idle now and only this thread hands it work, so the connection is ours.
    Batch batch;
    if (_writer) {
        std::lock_guard lock(_writer->mutex);
        if (_writer->failed) batch = std::move(*_writer->failed);
        _writer->failed.reset();
        _writer->failure.reset();
    }
    batch.Absorb(TakePending());
    if (batch.Empty()) return Status::Success();
    Committed committed = CommitWithRoom(_connection.get(), batch.changes, batch.clear);
    if (committed.code != SQLITE_OK) {
        // Nothing was pending after the take, so the batch is everything that is still unsaved.
        _clearPending = batch.clear;
        _pending = std::move(batch.changes);
        return Status::Failure(cannot + committed.reason);
    }
    return Status::Success();
}

Result<fs::path> PreferenceStore::KeepCopyAside(std::string_view label) const {
    using CopyResult = Result<fs::path>;
    const std::string cannot = "cannot copy the preference store " + QuotedPath(_file) + " aside: ";
    if (!_connection) return CopyResult::Failure(cannot + "it is not open");
    Drain();
    sqlite3* connection = _connection.get();
    const std::vector<fs::path> earlierCopies = CopiesBeside(_file, label);
    if (const std::optional<Contents> contents = earlierCopies.empty() ? std::nullopt : ContentsOf(connection)) {
        for (const fs::path& earlier : earlierCopies) {
            if (ContentsOf(earlier) != contents) continue;
            Log::Info("Preference store: " + QuotedPath(earlier) + " already holds what " + QuotedPath(_file) +
                      " holds; no second copy is made");
            return CopyResult::Success(earlier);
        }
    }
    Result<fs::path> target = FreeNameBeside(_file, label);
    if (!target.IsOk()) return CopyResult::Failure(cannot + target.Error());
    // Until the rename, a kill or a power cut leaves at most a partial file under this name,
    // never a copy that looks whole.
    const fs::path partial = WithSuffix(target.Value(), ".partial");
    std::error_code error;
    fs::remove(partial, error);

    auto fail = [&](std::string reason) {
        fs::remove(partial, error);
        return CopyResult::Failure(cannot + reason);
    };
    {
        // A consistent snapshot of what is saved, every entry of every kind, as a plain database.
        Statement vacuum(connection, "VACUUM INTO ?1");
        if (vacuum.PrepareCode() != SQLITE_OK) return fail(Describe(connection, vacuum.PrepareCode()));
        const std::string partialName = partial.string();
        int code = vacuum.BindText(1, partialName);
        if (code == SQLITE_OK) code = vacuum.Step();
        if (code != SQLITE_DONE) return fail(Describe(connection, code));
    }
    // SQLite does not flush what VACUUM INTO writes.
    if (Status synced = SyncPath(partial, 0); !synced.IsOk()) return fail(synced.Error());
    fs::rename(partial, target.Value(), error);
    if (error) {
        return fail("renaming " + QuotedPath(partial) + " to " + QuotedPath(target.Value()) + ": " + error.message());
    }
    // The rename itself lives in the directory.
    if (Status synced = SyncPath(target.Value().parent_path(), O_DIRECTORY); !synced.IsOk()) {
        return CopyResult::Failure(cannot + "the copy " + QuotedPath(target.Value()) + " was written but " +
                                   synced.Error());
    }
    return target;
}

}  // namespace Engine
