/*
 * Keeps children, accounts, tokens and events in one SQLite file behind the Storage interface. One
 * read-write connection, guarded by a mutex, does the writing and the event counts, while a small
 * pool of read-only connections answers child and token lookups. Frequent queries are prepared
 * once and reset after each use; the others are prepared where they are needed. Opening sets the
 * journal mode and creates the tables before it prepares statements or opens the readers, since
 * both depend on them. SQLite failures surface as StorageError, and an unfinished transaction is
 * rolled back on the way out.
 */
#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "services/backend/Storage.h"

namespace Services {
namespace {

// Owns one prepared statement and finalizes it on destruction, so it must be destroyed before its
// connection is closed. Parameter indexes count from 1, column indexes from 0.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) != SQLITE_OK) {
            throw StorageError(std::string("sqlite: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go away before Step.
        // The length is passed explicitly, so an empty string is stored as empty text and not as
        // NULL.
        Check(sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(_statement, index, value));
        return *this;
    }
    Statement& BindNull(int index) {
        Check(sqlite3_bind_null(_statement, index));
        return *this;
    }
    // True while there is a row.
    bool Step() {
        // A write runs to its end in one call and returns false. A broken constraint, or a lock
        // still held after the busy timeout, throws.
        const int rc = sqlite3_step(_statement);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StorageError(std::string("sqlite: ") + sqlite3_errmsg(_db));
    }
    void Done() {
        // Without the reset, a statement left on a row would keep its read snapshot open and
        // refuse new bindings. The result is ignored because it only repeats an error Step has
        // already thrown.
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    std::string Text(int column) const {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form. NULL
        // reads as an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))) : "";
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_statement, column); }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw StorageError(std::string("sqlite: ") + sqlite3_errmsg(_db));
    }
    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

// Resets the statement however the block is left.
struct Using {
    explicit Using(Statement& s) : statement(s) {}
    ~Using() { statement.Done(); }
    Statement& statement;
};

sqlite3* Open(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own locking of the connection, so callers must let one thread at
    // a time use it; the mutexes below do that.
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. It holds the message,
        // which is copied before the close, and it must still be closed.
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StorageError("sqlite: cannot open " + path + ": " + message);
    }
    // Waits up to 5 seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

// Reads go to connections of their own: in WAL mode they see every committed write and never
// wait for the writer's sync.
struct Reader {
    explicit Reader(const std::string& path) : db(Open(path, SQLITE_OPEN_READONLY)) {
        try {
            readChild = std::make_unique<Statement>(db, "SELECT version, value FROM children WHERE name = ?1");
            accountOfToken = std::make_unique<Statement>(
                db,
                "SELECT a.player_id, a.name FROM tokens t JOIN accounts a ON a.player_id = t.player_id "
                "WHERE t.token_hash = ?1");
        } catch (...) {
            // The destructor doesn't run when the constructor throws, so the connection is closed
            // here, after the statement that uses it.
            readChild.reset();
            sqlite3_close(db);
            throw;
        }
    }
    ~Reader() {
        // The members would be destroyed only after this body, and sqlite3_close refuses a
        // connection that still has statements.
        readChild.reset();
        accountOfToken.reset();
        sqlite3_close(db);
    }
    std::mutex mutex;
    sqlite3* db;
    std::unique_ptr<Statement> readChild, accountOfToken;
};

// At most this many child or token lookups run at the same moment.
constexpr std::size_t READERS = 4;

class SqliteStorage final : public Storage {
public:
    explicit SqliteStorage(const std::string& path) {
        _db = Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        try {
            // WAL with a full sync: a commit that returned survives a crash of the process and of
            // the machine.
            Exec("PRAGMA journal_mode=WAL");
            Exec("PRAGMA synchronous=FULL");
            // SQLite keeps this setting per connection; on the writer it makes a token for an
            // unknown player_id fail.
            Exec("PRAGMA foreign_keys=ON");
            Exec(
                "CREATE TABLE IF NOT EXISTS children(name TEXT PRIMARY KEY, version INTEGER NOT NULL, "
                "value TEXT NOT NULL)");
            Exec(
                "CREATE TABLE IF NOT EXISTS accounts(player_id TEXT PRIMARY KEY, key_hash TEXT NOT NULL UNIQUE, "
                "name TEXT NOT NULL, created INTEGER NOT NULL)");
            Exec(
                "CREATE TABLE IF NOT EXISTS tokens(token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL "
                "REFERENCES accounts(player_id), created INTEGER NOT NULL)");
            Exec(
                "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, param_name TEXT, "
                "param_value TEXT, time INTEGER NOT NULL, install TEXT NOT NULL)");
            _insertChild = std::make_unique<Statement>(
                _db, "INSERT INTO children(name, version, value) VALUES(?1, 1, ?2) ON CONFLICT(name) DO NOTHING");
            _updateChild = std::make_unique<Statement>(
                _db, "UPDATE children SET version = version + 1, value = ?2 WHERE name = ?1 AND version = ?3");
            _insertEvent = std::make_unique<Statement>(
                _db, "INSERT INTO events(name, param_name, param_value, time, install) VALUES(?1, ?2, ?3, ?4, ?5)");
            // Readers can't create the file or its tables, and their queries are prepared at once,
            // so they come last.
            for (std::size_t i = 0; i < READERS; ++i) _readers.push_back(std::make_unique<Reader>(path));
        } catch (...) {
            _readers.clear();
            _insertChild.reset();
            _updateChild.reset();
            _insertEvent.reset();
            sqlite3_close(_db);
            throw;
        }
    }

    ~SqliteStorage() override {
        _readers.clear();
        _insertChild.reset();
        _updateChild.reset();
        _insertEvent.reset();
        sqlite3_close(_db);
    }

    ChildValue ReadChild(const std::string& child) override {
        // The name is the primary key, so one Step is enough. A child with no row returns
        // ChildValue as it was default-constructed.
        Reader& reader = NextReader();
        std::lock_guard lock(reader.mutex);
        Using use(*reader.readChild);
        reader.readChild->Bind(1, child);
        ChildValue value;
        if (reader.readChild->Step()) {
            value.version = reader.readChild->Int(0);
            value.json = reader.readChild->Text(1);
        }
        return value;
    }

    std::optional<std::int64_t> WriteChild(const std::string& child, std::int64_t expected,
                                           const std::string& json) override {
        std::lock_guard lock(_mutex);
        // Compare-and-set on the version, where 0 means the child must not exist yet. With version
        // 3 stored, expecting 3 writes and returns 4, while expecting 2 matches no row and returns
        // nullopt. Expecting 0 inserts version 1, or changes nothing if the name is taken.
        Statement& write = expected == 0 ? *_insertChild : *_updateChild;
        Using use(write);
        write.Bind(1, child).Bind(2, json);
        if (expected != 0) write.Bind(3, expected);
        write.Step();
        // The count belongs to the connection's latest write, so it must be read before the lock
        // is released.
        if (sqlite3_changes(_db) != 1) return std::nullopt;
        return expected + 1;
    }

    AccountRecord SignIn(const std::string& keyHash, const std::string& name, const std::string& newPlayerId,
                         const std::string& tokenHash, std::int64_t now) override {
        std::lock_guard lock(_mutex);
        // Lookup, account change and token are committed together, so a failure leaves no new
        // account without its token.
        Transaction transaction(*this);
        AccountRecord account{newPlayerId, name};
        {
            Statement find(_db, "SELECT player_id FROM accounts WHERE key_hash = ?1");
            find.Bind(1, keyHash);
            if (find.Step()) account.playerId = find.Text(0);
        }
        // The id is unchanged only when no account has this key hash, so an account is created. A
        // known key keeps its stored id and takes the name given now.
        if (account.playerId == newPlayerId) {
            Statement insert(_db, "INSERT INTO accounts(player_id, key_hash, name, created) VALUES(?1, ?2, ?3, ?4)");
            insert.Bind(1, newPlayerId).Bind(2, keyHash).Bind(3, name).Bind(4, now).Step();
        } else {
            Statement rename(_db, "UPDATE accounts SET name = ?2 WHERE player_id = ?1");
            rename.Bind(1, account.playerId).Bind(2, name).Step();
        }
        Statement token(_db, "INSERT INTO tokens(token_hash, player_id, created) VALUES(?1, ?2, ?3)");
        token.Bind(1, tokenHash).Bind(2, account.playerId).Bind(3, now).Step();
        transaction.Commit();
        return account;
    }

    std::optional<AccountRecord> AccountOfToken(const std::string& tokenHash) override {
        Reader& reader = NextReader();
        std::lock_guard lock(reader.mutex);
        Using use(*reader.accountOfToken);
        reader.accountOfToken->Bind(1, tokenHash);
        if (!reader.accountOfToken->Step()) return std::nullopt;
        // Both strings are copied out before the statement is reset and the reader unlocked.
        return AccountRecord{reader.accountOfToken->Text(0), reader.accountOfToken->Text(1)};
    }

    void StoreEvents(const std::vector<StoredEvent>& events) override {
        std::lock_guard lock(_mutex);
        // The batch is stored whole or not at all, with one commit for all its events.
        Transaction transaction(*this);
        for (const StoredEvent& event : events) {
            Using use(*_insertEvent);
            _insertEvent->Bind(1, event.name);
            if (event.paramName) {
                _insertEvent->Bind(2, *event.paramName).Bind(3, event.paramValue);
            } else {
                // Without a parameter name both columns are NULL, and paramValue is not stored.
                _insertEvent->BindNull(2).BindNull(3);
            }
            _insertEvent->Bind(4, event.time).Bind(5, event.install).Step();
        }
        transaction.Commit();
    }

    std::vector<EventCount> CountEvents() override {
        std::lock_guard lock(_mutex);
        // NULL is counted as empty text, so two "start" events without a parameter give one row:
        // "start", "", "", 2. The numbers in GROUP BY and ORDER BY are column positions.
        Statement count(_db,
                        "SELECT name, COALESCE(param_name, ''), COALESCE(param_value, ''), COUNT(*) FROM events "
                        "GROUP BY 1, 2, 3 ORDER BY 1, 2, 3");
        std::vector<EventCount> counts;
        while (count.Step()) counts.push_back({count.Text(0), count.Text(1), count.Text(2), count.Int(3)});
        return counts;
    }

private:
    // Must be created with the writer's mutex held and after the lock guard, so that a rollback
    // still runs under the lock.
    class Transaction {
    public:
        // IMMEDIATE takes the write lock at the start, so no other connection can write between a
        // lookup and the change based on it.
        explicit Transaction(SqliteStorage& storage) : _storage(storage) { _storage.Exec("BEGIN IMMEDIATE"); }
        ~Transaction() {
            if (!_committed) sqlite3_exec(_storage._db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void Commit() {
            // If COMMIT throws, the flag stays false and the destructor rolls back.
            _storage.Exec("COMMIT");
            _committed = true;
        }

    private:
        SqliteStorage& _storage;
        bool _committed = false;
    };

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is copied before SQLite's buffer is freed; freeing null does nothing.
            std::string message = error ? error : sqlite3_errmsg(_db);
            sqlite3_free(error);
            throw StorageError("sqlite: " + message);
        }
    }

    // Takes the readers in turn (0, 1, 2, 3, 0) whether or not they are busy; the caller then
    // locks the chosen reader's mutex. The atomic counter lets threads pick without a lock.
    Reader& NextReader() { return *_readers[_nextReader++ % _readers.size()]; }

    std::mutex _mutex;  // the writing connection's
    sqlite3* _db = nullptr;
    std::unique_ptr<Statement> _insertChild, _updateChild, _insertEvent;
    std::vector<std::unique_ptr<Reader>> _readers;
    std::atomic<std::size_t> _nextReader{0};
};

}  // namespace

std::unique_ptr<Storage> OpenSqliteStorage(const std::string& path) { return std::make_unique<SqliteStorage>(path); }

}  // namespace Services
