// A SQLite connection of the test's own on a store's file, as another process or tool would hold
// one: to write what the game would not, hold locks, or look at a file as it is.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace Testing {

class RawConnection {
public:
    explicit RawConnection(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &_connection); }
    ~RawConnection() { sqlite3_close(_connection); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void Exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(_connection, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(_connection);
    }
    // The first column of the first row as text; "(none)" when there is no row.
    std::string Query(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_connection, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            return std::string("(error: ") + sqlite3_errmsg(_connection) + ")";
        }
        std::string text = "(none)";
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            text = column != nullptr ? column : "";
        }
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* _connection = nullptr;
};

}  // namespace Testing
