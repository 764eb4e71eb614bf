/*
 * Turns an application name, an optional explicit directory and an environment lookup into a
 * profile directory that is ready for writing. ResolveDirectory only chooses the path, while
 * Prepare calls it first, then creates the directory and writes a probe file in it. A
 * ProfileLocation is built only once that probe has succeeded, and each earlier failure returns at
 * once with its own message. The environment comes in as a function, so the choice of path depends
 * on its arguments and, for a relative explicit directory, on the working directory.
 */
#include "engine/platform/ProfileLocation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/platform/FileStamp.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Unset, empty and relative values all come back as none, so the caller moves on to its next
// candidate: XDG_DATA_HOME="data" with HOME="/home/u" ends in /home/u/.local/share/<appName>.
std::optional<fs::path> AbsoluteVariable(const ProfileLocation::Environment& environment, std::string_view name) {
    std::optional<std::string> value = environment(name);
    if (!value.has_value() || value->empty()) return std::nullopt;
    fs::path path(*value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// Writing a file is the only honest test: permission bits say nothing for root, a read-only
// mount or a full disk.
Status CheckWritable(const fs::path& directory) {
    // The process id keeps two running processes from sharing a probe; O_TRUNC lets one left by a
    // killed process be reused.
    const fs::path probe = directory / (".write-check-" + std::to_string(::getpid()));
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) return Status::Failure(std::strerror(errno));
    const char byte = 0;
    const bool written = ::write(descriptor, &byte, 1) == 1;
    // Kept before close and unlink, which may overwrite errno.
    const int writeError = errno;
    ::close(descriptor);
    ::unlink(probe.c_str());
    if (!written) return Status::Failure(std::strerror(writeError));
    return Status::Success();
}

}  // namespace

Result<fs::path> ProfileLocation::ResolveDirectory(std::string_view appName,
                                                   const std::optional<fs::path>& explicitDirectory,
                                                   const Environment& environment) {
    using PathResult = Result<fs::path>;
    // An explicit directory is used whole: the application name is neither appended nor required,
    // and the variables are not consulted.
    if (explicitDirectory.has_value()) {
        if (explicitDirectory->empty()) return PathResult::Failure("the profile directory given is empty");
        std::error_code error;
        fs::path absolute = fs::absolute(*explicitDirectory, error);
        if (error) {
            return PathResult::Failure("cannot resolve the profile directory " + QuotedPath(*explicitDirectory) + ": " +
                                       error.message());
        }
        // Normalizing works on the text alone, so "/a/b/../c" becomes "/a/c" without looking at
        // the disk.
        return PathResult::Success(absolute.lexically_normal());
    }
    if (appName.empty()) return PathResult::Failure("cannot place a profile without an application name");
    if (std::optional<fs::path> dataHome = AbsoluteVariable(environment, "XDG_DATA_HOME")) {
        return PathResult::Success(*dataHome / appName);
    }
    if (std::optional<fs::path> home = AbsoluteVariable(environment, "HOME")) {
        return PathResult::Success(*home / ".local" / "share" / appName);
    }
    return PathResult::Failure(
        "cannot find a place for the profile: neither XDG_DATA_HOME nor HOME is set to an absolute path; "
        "give a profile directory explicitly");
}

Result<ProfileLocation> ProfileLocation::Prepare(std::string_view appName,
                                                 const std::optional<fs::path>& explicitDirectory,
                                                 const Environment& environment) {
    using LocationResult = Result<ProfileLocation>;
    Result<fs::path> resolved = ResolveDirectory(appName, explicitDirectory, environment);
    if (!resolved.IsOk()) return LocationResult::Failure(resolved.Error());
    const fs::path& directory = resolved.Value();

    std::error_code error;
    // A missing path is no failure here. Links are followed, so a link to a directory passes.
    const fs::file_status status = fs::status(directory, error);
    if (fs::exists(status) && !fs::is_directory(status)) {
        return LocationResult::Failure("the profile directory " + QuotedPath(directory) +
                                       " exists but is not a directory");
    }
    // False without an error means the directory was already there, and its permissions are then
    // left alone.
    const bool created = fs::create_directories(directory, error);
    if (error) {
        return LocationResult::Failure("cannot create the profile directory " + QuotedPath(directory) + ": " +
                                       error.message());
    }
    if (created) {
        // The profile is the player's alone; the parents keep the permissions they were made with.
        fs::permissions(directory, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    // Probed after the permissions are set, so the test meets the directory in its final state.
    Status writable = CheckWritable(directory);
    if (!writable.IsOk()) {
        return LocationResult::Failure("cannot write in the profile directory " + QuotedPath(directory) + ": " +
                                       writable.Error());
    }
    return LocationResult::Success(ProfileLocation(directory));
}

std::optional<std::string> ProfileLocation::ProcessEnvironment(std::string_view name) {
    // The name is copied because a string_view need not end in a null byte, which getenv needs. A
    // variable set to nothing gives an empty string, not none.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace Engine
