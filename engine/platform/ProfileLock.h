// Holds a profile directory for one process at a time, so that two copies of the game never write
// over each other's saves.
//
// The lock is an advisory flock on the file LOCK_FILE_NAME in the directory, which holds the
// holder's process id as text for the message of the next one that tries. The kernel lets go of
// it when the holder exits or is killed, so a crash never leaves a profile locked; the file itself
// stays. Two locks on one directory conflict within a process too. Readers that change nothing
// (a dump of the profile) need no lock.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/Result.h"

namespace Engine {

class ProfileLock {
public:
    static constexpr std::string_view LOCK_FILE_NAME = "profile.lock";

    // Takes the lock on `directory`, which must exist, without waiting. When another holds it the
    // failure says so, with that process's id when it can be read.
    static Result<ProfileLock> Acquire(const std::filesystem::path& directory);

    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&& other) noexcept;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    // Releases the lock.
    ~ProfileLock();

    const std::filesystem::path& Directory() const { return _directory; }

private:
    ProfileLock(std::filesystem::path directory, int descriptor);
    void Release();

    std::filesystem::path _directory;
    int _descriptor = -1;
};

}  // namespace Engine
