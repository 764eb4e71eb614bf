// The store an address names. Apart from either store's own file, so that the game, whose embedded
// services keep a SQLite file only, links neither PostgreSQL's client nor what that pulls in.
#include "services/backend/Storage.h"

namespace Services {

std::unique_ptr<Storage> OpenStorage(const std::string& address) {
    if (address.rfind("sqlite:", 0) == 0 && address.size() > 7) return OpenSqliteStorage(address.substr(7));
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0) {
        return OpenPostgresStorage(address);
    }
    // The address is not echoed: a mistyped database URL may hold a password.
    throw StorageError("the store's address is neither sqlite:PATH nor postgresql://...");
}

}  // namespace Services
