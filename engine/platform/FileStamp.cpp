#include "engine/platform/FileStamp.h"

#include <array>
#include <chrono>
#include <ctime>
#include <system_error>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Files SQLite keeps beside a database; a name is free only when none of them is there either.
constexpr std::array<const char*, 4> NAME_AND_SIDECARS = {"", "-wal", "-shm", "-journal"};

// Names are unique per second and then numbered; past this something else is wrong.
constexpr int MAX_NAMES_PER_SECOND = 1000;

bool NameIsFree(const fs::path& candidate) {
    std::error_code error;
    for (const char* suffix : NAME_AND_SIDECARS) {
        fs::path path = candidate;
        path += suffix;
        // symlink_status: a dangling link is still a name we must not take.
        if (fs::exists(fs::symlink_status(path, error))) return false;
    }
    return true;
}

}  // namespace

std::string UtcFileStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

Result<fs::path> FreeNameBeside(const fs::path& file, std::string_view label) {
    fs::path base = file;
    base += "." + std::string(label) + "-" + UtcFileStamp();
    for (int number = 1; number <= MAX_NAMES_PER_SECOND; ++number) {
        fs::path candidate = base;
        if (number > 1) candidate += "-" + std::to_string(number);
        if (NameIsFree(candidate)) return Result<fs::path>::Success(candidate);
    }
    return Result<fs::path>::Failure("no free name beside " + QuotedPath(base));
}

std::string QuotedPath(const fs::path& path) { return "\"" + path.string() + "\""; }

}  // namespace Engine
