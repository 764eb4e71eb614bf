// Holds a profile directory for one process at a time, so that two copies of the game never write
// over each other's saves.
//
// The lock is an advisory flock on the directory itself, so that taking the lock file away or
// putting another in its place never lets a second copy in; the file LOCK_FILE_NAME in the
// directory holds the holder's process id as text for the message of the next one that tries, and
// is locked as well. The kernel lets go of both when the holder exits or is killed, so a crash
// never leaves a profile locked; the file itself stays. Two locks on one directory conflict within
// a process too. Readers that change nothing (a dump of the profile) need no lock.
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
    // Whether the directory at the path is still the one locked: false once it was moved away,
    // deleted or replaced, when whatever is saved there is no longer kept from a second copy.
    // A failure saying which, for the holder to refuse to write.
    Status StillHeld() const;

private:
    ProfileLock(std::filesystem::path directory, int directoryDescriptor, int fileDescriptor);
    void Release();

    std::filesystem::path _directory;
    int _directoryDescriptor = -1;
    int _descriptor = -1;
};

}  // namespace Engine
