/*
 * Keeps the services' data in PostgreSQL behind the Storage interface, through a fixed pool of
 * connections opened at construction. An operation leases a connection, runs one statement through
 * Query and copies what it needs out of the result; then the result is cleared and the connection
 * goes back. Because an operation is a single statement, the server commits it whole or not at
 * all, and no explicit transaction is opened. A failed connection or query surfaces as
 * StorageError.
 */
#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "services/backend/Storage.h"

namespace Services {
namespace {

// Requests share a few connections: a libpq connection serves one thread at a time.
constexpr std::size_t CONNECTIONS = 8;

// Owns one result and clears it on every way out, including a throw while its values are read.
// Copying is deleted because two owners would clear the same result twice.
struct ResultHandle {
    explicit ResultHandle(PGresult* r) : result(r) {}
    ~ResultHandle() { PQclear(result); }
    ResultHandle(const ResultHandle&) = delete;
    ResultHandle& operator=(const ResultHandle&) = delete;
    PGresult* result;
};

class PostgresStorage final : public Storage {
public:
    // The pool is filled before the first lease, which would otherwise wait forever. The tables
    // are created only where absent, so a restart keeps their rows; accounts comes before tokens,
    // which refers to it.
    explicit PostgresStorage(const std::string& url) : _url(url) {
        for (std::size_t i = 0; i < CONNECTIONS; ++i) _idle.push_back(Connect());
        Lease lease(*this);
        Exec(lease.conn,
             "CREATE TABLE IF NOT EXISTS children(name TEXT PRIMARY KEY, version BIGINT NOT NULL, "
             "value TEXT NOT NULL)");
        Exec(lease.conn,
             "CREATE TABLE IF NOT EXISTS accounts(player_id TEXT PRIMARY KEY, key_hash TEXT NOT NULL "
             "UNIQUE, name TEXT NOT NULL, created BIGINT NOT NULL)");
        Exec(lease.conn,
             "CREATE TABLE IF NOT EXISTS tokens(token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL "
             "REFERENCES accounts(player_id), created BIGINT NOT NULL)");
        Exec(lease.conn,
             "CREATE TABLE IF NOT EXISTS events(id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL, "
             "param_name TEXT, param_value TEXT, time BIGINT NOT NULL, install TEXT NOT NULL)");
    }

    // Closes the connections that are in the pool, so every lease must have ended before the
    // storage is destroyed.
    ~PostgresStorage() override {
        for (PGconn* conn : _idle) PQfinish(conn);
    }

    ChildValue ReadChild(const std::string& child) override {
        Lease lease(*this);
        ResultHandle r(Query(lease.conn, "SELECT version, value FROM children WHERE name = $1", {child}));
        ChildValue value;
        // The name is the primary key, so there is one row or none; with none the caller gets a
        // default ChildValue.
        if (PQntuples(r.result) == 1) {
            value.version = std::stoll(PQgetvalue(r.result, 0, 0));
            value.json = PQgetvalue(r.result, 0, 1);
        }
        return value;
    }

    // The version check and the write are one statement, so of two writers that read the same
    // version one succeeds and the other gets nullopt. An expected 0 means the child must not
    // exist yet and creates it at version 1; an expected 7 updates the row only while it is at 7
    // and returns 8.
    std::optional<std::int64_t> WriteChild(const std::string& child, std::int64_t expected,
                                           const std::string& json) override {
        Lease lease(*this);
        ResultHandle r(expected == 0 ? Query(lease.conn,
                                             "INSERT INTO children(name, version, value) VALUES($1, 1, $2) "
                                             "ON CONFLICT (name) DO NOTHING",
                                             {child, json})
                                     : Query(lease.conn,
                                             "UPDATE children SET version = version + 1, value = $2 "
                                             "WHERE name = $1 AND version = $3",
                                             {child, json, std::to_string(expected)}));
        // The affected-row count comes as text: "0" means the insert met an existing name or the
        // update found another version.
        if (std::string(PQcmdTuples(r.result)) != "1") return std::nullopt;
        return expected + 1;
    }

    // A known key hash keeps its player id and takes the new name, and newPlayerId goes unused.
    // The conflict branch updates instead of doing nothing because RETURNING yields no row for a
    // skipped insert, which would leave the token without an account.
    AccountRecord SignIn(const std::string& keyHash, const std::string& name, const std::string& newPlayerId,
                         const std::string& tokenHash, std::int64_t now) override {
        Lease lease(*this);
        // One statement: the account made or renamed, and the token kept, commit together.
        ResultHandle r(Query(lease.conn,
                             "WITH account AS (INSERT INTO accounts(player_id, key_hash, name, created) "
                             "VALUES($1, $2, $3, $4) ON CONFLICT (key_hash) DO UPDATE SET name = EXCLUDED.name "
                             "RETURNING player_id, name), "
                             "token AS (INSERT INTO tokens(token_hash, player_id, created) "
                             "SELECT $5, player_id, $4 FROM account) "
                             "SELECT player_id, name FROM account",
                             {newPlayerId, keyHash, name, std::to_string(now), tokenHash}));
        if (PQntuples(r.result) != 1) throw StorageError("postgresql: the sign-in stored no account");
        return AccountRecord{PQgetvalue(r.result, 0, 0), PQgetvalue(r.result, 0, 1)};
    }

    std::optional<AccountRecord> AccountOfToken(const std::string& tokenHash) override {
        Lease lease(*this);
        ResultHandle r(Query(lease.conn,
                             "SELECT a.player_id, a.name FROM tokens t JOIN accounts a ON a.player_id = t.player_id "
                             "WHERE t.token_hash = $1",
                             {tokenHash}));
        if (PQntuples(r.result) != 1) return std::nullopt;
        return AccountRecord{PQgetvalue(r.result, 0, 0), PQgetvalue(r.result, 0, 1)};
    }

    void StoreEvents(const std::vector<StoredEvent>& events) override {
        // Returns before a connection is leased, as there is nothing to insert.
        if (events.empty()) return;
        // The batch goes as one bound JSON parameter that the server unpacks into rows.
        nlohmann::json rows = nlohmann::json::array();
        for (const StoredEvent& event : events) {
            nlohmann::json row = {{"name", event.name}, {"time", event.time}, {"install", event.install}};
            // Without a parameter both members stay out of the record, and json_to_recordset turns
            // missing members into NULL.
            if (event.paramName) {
                row["param_name"] = *event.paramName;
                row["param_value"] = event.paramValue;
            }
            rows.push_back(std::move(row));
        }
        Lease lease(*this);
        ResultHandle r(Query(lease.conn,
                             "INSERT INTO events(name, param_name, param_value, time, install) "
                             "SELECT name, param_name, param_value, time, install FROM json_to_recordset($1::json) "
                             "AS x(name TEXT, param_name TEXT, param_value TEXT, time BIGINT, install TEXT)",
                             {rows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)}));
    }

    // NULL parameters are folded into empty text, so events without a parameter form one group per
    // name. The "C" collation sorts by bytes, which keeps the order the same whatever the
    // database's locale.
    std::vector<EventCount> CountEvents() override {
        Lease lease(*this);
        ResultHandle r(
            Query(lease.conn,
                  "SELECT name, pname, pvalue, COUNT(*) FROM (SELECT name, COALESCE(param_name, '') AS pname, "
                  "COALESCE(param_value, '') AS pvalue FROM events) AS e GROUP BY name, pname, pvalue "
                  "ORDER BY name COLLATE \"C\", pname COLLATE \"C\", pvalue COLLATE \"C\"",
                  {}));
        std::vector<EventCount> counts;
        for (int row = 0; row < PQntuples(r.result); ++row) {
            counts.push_back({PQgetvalue(r.result, row, 0), PQgetvalue(r.result, row, 1), PQgetvalue(r.result, row, 2),
                              std::stoll(PQgetvalue(r.result, row, 3))});
        }
        return counts;
    }

private:
    // A connection of the pool for as long as it lives.
    struct Lease {
        // Blocks until a connection is idle. A thread that holds one lease must not ask for a
        // second: once all the connections were held that way, none would come back.
        explicit Lease(PostgresStorage& s) : storage(s) {
            std::unique_lock lock(s._mutex);
            s._free.wait(lock, [&] { return !s._idle.empty(); });
            conn = s._idle.back();
            s._idle.pop_back();
        }
        // The inner block releases the mutex before the notification, so the woken thread does not
        // have to wait for it at once.
        ~Lease() {
            {
                std::lock_guard lock(storage._mutex);
                storage._idle.push_back(conn);
            }
            storage._free.notify_one();
        }
        PostgresStorage& storage;
        PGconn* conn;
    };

    // While the constructor is still filling the pool a throw does not run the destructor, so the
    // connections opened so far are closed here before the error leaves.
    PGconn* Connect() {
        PGconn* conn = PQconnectdb(_url.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            // libpq's message names the server and the user, never the password.
            std::string message = PQerrorMessage(conn);
            // The message was copied above because PQfinish frees the memory it lives in.
            PQfinish(conn);
            for (PGconn* open : _idle) PQfinish(open);
            _idle.clear();
            throw StorageError("postgresql: cannot connect: " + message);
        }
        // The server's notices ("relation already exists") are no news to an operator.
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
        return conn;
    }

    // A connection the server dropped is made again once before the query is given up.
    PGresult* Query(PGconn*& conn, const char* sql, const std::vector<std::string>& params) {
        // Returns a result that the caller must clear, or throws. Parameters travel as text apart
        // from the SQL, so their content needs no quoting. The pointers in values borrow from
        // params, which outlives the call.
        for (int attempt = 0;; ++attempt) {
            std::vector<const char*> values;
            for (const std::string& p : params) values.push_back(p.c_str());
            PGresult* r =
                PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
            // A null result carries no message of its own, so the connection is asked instead. The
            // text is copied before PQclear frees it.
            std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
            PQclear(r);
            // A statement the server rejected leaves the connection healthy and throws at once; a
            // second try is made only after a lost connection was restored.
            if (attempt == 0 && PQstatus(conn) != CONNECTION_OK) {
                PQreset(conn);
                if (PQstatus(conn) == CONNECTION_OK) continue;
            }
            throw StorageError("postgresql: " + message);
        }
    }

    void Exec(PGconn*& conn, const char* sql) { PQclear(Query(conn, sql, {})); }

    std::string _url;
    std::mutex _mutex;
    std::condition_variable _free;
    // Connections not leased at the moment, guarded by _mutex once the constructor has filled it.
    std::vector<PGconn*> _idle;
};

}  // namespace

std::unique_ptr<Storage> OpenPostgresStorage(const std::string& url) { return std::make_unique<PostgresStorage>(url); }

}  // namespace Services
