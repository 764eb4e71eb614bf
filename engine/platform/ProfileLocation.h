// Where the player's profile lives on this machine: the directory, made ready for writing, and the
// preference store's file in it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Result.h"

namespace Engine {

class ProfileLocation {
public:
    // Looks up an environment variable; none when it is not set. Tests pass a fake one.
    using Environment = std::function<std::optional<std::string>(std::string_view name)>;

    static constexpr std::string_view STORE_FILE_NAME = "profile.db";

    // The profile directory, without touching the disk:
    // - `explicitDirectory` when given (a relative one is taken from the working directory);
    // - else $XDG_DATA_HOME/<appName>, when XDG_DATA_HOME is set to an absolute path;
    // - else $HOME/.local/share/<appName>, when HOME is set to an absolute path;
    // - else a failure naming both variables.
    // Relative values of the variables are ignored, as the XDG base-directory rules ask.
    static Result<std::filesystem::path> ResolveDirectory(std::string_view appName,
                                                          const std::optional<std::filesystem::path>& explicitDirectory,
                                                          const Environment& environment);

    // Resolves the directory, creates it (readable by the owner alone) when missing, and checks
    // that a file can be written in it; a failure says which directory and why.
    static Result<ProfileLocation> Prepare(std::string_view appName,
                                           const std::optional<std::filesystem::path>& explicitDirectory,
                                           const Environment& environment = ProcessEnvironment);

    // The real environment of this process.
    static std::optional<std::string> ProcessEnvironment(std::string_view name);

    const std::filesystem::path& Directory() const { return _directory; }
    // The preference store's file: STORE_FILE_NAME in the directory.
    std::filesystem::path StoreFile() const { return _directory / STORE_FILE_NAME; }

private:
    explicit ProfileLocation(std::filesystem::path directory) : _directory(std::move(directory)) {}

    std::filesystem::path _directory;
};

}  // namespace Engine
