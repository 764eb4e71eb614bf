// Names of the files kept beside the profile: a compact UTC stamp, free names for copies set
// aside, and paths quoted for log lines.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace Engine {

// The UTC time as "20261227T134455Z".
std::string UtcFileStamp();

// "<file>.<label>-<UTC stamp>" beside `file`, numbered "-2", "-3"... when that name, or the name
// of one of the files SQLite keeps beside a database (-wal, -shm, -journal), is taken. A failure
// after a thousand taken names in one second.
Result<std::filesystem::path> FreeNameBeside(const std::filesystem::path& file, std::string_view label);

// The path between double quotes, as log lines and messages show it.
std::string QuotedPath(const std::filesystem::path& path);

}  // namespace Engine
