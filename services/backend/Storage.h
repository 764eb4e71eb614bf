// Where the services keep what they are told: the cloud database's children, the accounts and
// their tokens, and the analytics events. One interface, kept in SQLite (one file, the default
// and the embedded services') or PostgreSQL (a deployment's shared server).
//
// Every call is safe from several threads at once and durable when it returns: a write that
// returned is committed. A failure of the store throws StorageError, which the server answers
// with 503; nothing half-written stays behind.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Services {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ChildValue {
    std::int64_t version = 0;   // 0: never written
    std::string json = "null";  // the whole value as compact JSON text
};

struct AccountRecord {
    std::string playerId;
    std::string name;
};

struct StoredEvent {
    std::string name;
    std::optional<std::string> paramName;
    std::string paramValue;  // the parameter's value as JSON text (a number or a quoted string)
    std::int64_t time = 0;
    std::string install;  // the install key's hash, as the game sends it
};

struct EventCount {
    std::string name;
    std::string paramName;   // empty: events without a parameter
    std::string paramValue;  // JSON text
    std::int64_t count = 0;
};

class Storage {
public:
    virtual ~Storage() = default;

    virtual ChildValue ReadChild(const std::string& child) = 0;
    // Stores `json` as version `expected` + 1 when the child is still at version `expected`;
    // nullopt when it is not (someone wrote in between).
    virtual std::optional<std::int64_t> WriteChild(const std::string& child, std::int64_t expected,
                                                   const std::string& json) = 0;

    // Signs the account of `keyHash` in, making it with `newPlayerId` when there is none, gives it
    // the display name `name` and keeps `tokenHash` as one of its tokens.
    virtual AccountRecord SignIn(const std::string& keyHash, const std::string& name, const std::string& newPlayerId,
                                 const std::string& tokenHash, std::int64_t now) = 0;
    virtual std::optional<AccountRecord> AccountOfToken(const std::string& tokenHash) = 0;

    // All of them or none.
    virtual void StoreEvents(const std::vector<StoredEvent>& events) = 0;
    // Per event, parameter name and parameter value, in that order.
    virtual std::vector<EventCount> CountEvents() = 0;
};

// "sqlite:PATH" or "postgresql://user:password@host:port/database" (a libpq URL). Throws
// StorageError when the store cannot be opened or the address is neither.
std::unique_ptr<Storage> OpenStorage(const std::string& address);
std::unique_ptr<Storage> OpenSqliteStorage(const std::string& path);
std::unique_ptr<Storage> OpenPostgresStorage(const std::string& url);

}  // namespace Services
