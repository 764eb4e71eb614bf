/*
 * Takes two non-blocking flocks, on the profile directory and on the lock file in it, and keeps
 * them for as long as a ProfileLock owns the open descriptors. Acquire opens both, locks the
 * directory before the file, records the process id and hands the descriptors to the object; on
 * any failure it closes what it opened. Moving passes the descriptors on and leaves -1 behind,
 * which Release and StillHeld read as nothing held. Release closes the file first and the
 * directory last.
 */
#include "engine/platform/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/FileStamp.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// A process id and a line break; anything longer is not ours.
constexpr std::size_t MAX_RECORD_BYTES = 32;

// The whole text must be one positive number once trailing line breaks and spaces are gone:
// "4711\n" gives 4711, while "", "-5", "12ab" and a number too large for long give none.
std::optional<long> ParseHolder(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    long pid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (error != std::errc() || end != text.data() + text.size() || pid <= 0) return std::nullopt;
    return pid;
}

// An empty file and a failed read both give none, as the id only serves a message.
std::optional<long> ReadHolder(int descriptor) {
    std::array<char, MAX_RECORD_BYTES> buffer{};
    ssize_t bytes = 0;
    do {
        bytes = ::pread(descriptor, buffer.data(), buffer.size(), 0);
    } while (bytes < 0 && errno == EINTR);
    if (bytes <= 0) return std::nullopt;
    return ParseHolder(std::string_view(buffer.data(), static_cast<std::size_t>(bytes)));
}

// Returns -1 with errno still set by open, for the caller to report. The mode counts only when
// O_CREAT makes the file.
int OpenLockFile(const fs::path& file, int flags) {
    int descriptor = -1;
    do {
        // A link planted in the profile directory is not followed.
        descriptor = ::open(file.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

}  // namespace

ProfileLock::ProfileLock(fs::path directory, int directoryDescriptor, int fileDescriptor)
    : _directory(std::move(directory)), _directoryDescriptor(directoryDescriptor), _descriptor(fileDescriptor) {}

// The locks belong to the open files, so they pass over without a moment of being unlocked, and
// the source's destructor finds nothing to close.
ProfileLock::ProfileLock(ProfileLock&& other) noexcept
    : _directory(std::move(other._directory)),
      _directoryDescriptor(std::exchange(other._directoryDescriptor, -1)),
      _descriptor(std::exchange(other._descriptor, -1)) {}

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
    // Without this check a self-move would release the very lock it should keep.
    if (this != &other) {
        Release();
        _directory = std::move(other._directory);
        _directoryDescriptor = std::exchange(other._directoryDescriptor, -1);
        _descriptor = std::exchange(other._descriptor, -1);
    }
    return *this;
}

ProfileLock::~ProfileLock() { Release(); }

// Closing the descriptors gives up the locks. Setting each to -1 makes a second call do nothing.
void ProfileLock::Release() {
    if (_descriptor >= 0) {
        // The id goes while the lock is still ours, so that no one reads it as a live holder.
        // Should the cut fail, the stale id is harmless: it only shows in a message once someone
        // else holds the lock.
        [[maybe_unused]] const int cut = ::ftruncate(_descriptor, 0);
        ::close(_descriptor);
        _descriptor = -1;
    }
    if (_directoryDescriptor >= 0) {
        ::close(_directoryDescriptor);
        _directoryDescriptor = -1;
    }
}

// The open descriptor stays with the locked directory wherever it is moved, while the path is
// looked up afresh. Differing device or inode numbers therefore mean another directory now stands
// there. The open descriptor also keeps the old inode number from being reused. The answer holds
// only for the moment of the call.
Status ProfileLock::StillHeld() const {
    if (_directoryDescriptor < 0) return Status::Failure("the profile lock was let go");
    struct stat held {};
    struct stat now {};
    if (::fstat(_directoryDescriptor, &held) != 0) {
        return Status::Failure("cannot check the profile lock: " + std::string(std::strerror(errno)));
    }
    if (::stat(_directory.c_str(), &now) != 0 || now.st_dev != held.st_dev || now.st_ino != held.st_ino) {
        return Status::Failure("the profile directory " + QuotedPath(_directory) +
                               " was moved, deleted or replaced since this game locked it");
    }
    return Status::Success();
}

namespace {

// Returns 0 or the error number, EWOULDBLOCK when the lock is held elsewhere; as a value it
// outlasts later calls that change errno.
int FlockNow(int descriptor) {
    int locked = -1;
    do {
        locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    return locked == 0 ? 0 : errno;
}

}  // namespace

Result<ProfileLock> ProfileLock::Acquire(const fs::path& directory) {
    using LockResult = Result<ProfileLock>;
    const fs::path file = directory / LOCK_FILE_NAME;
    const std::string cannot = "cannot lock the profile directory " + QuotedPath(directory) + ": ";
    const int directoryDescriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryDescriptor < 0) return LockResult::Failure(cannot + std::strerror(errno));
    // Opened for reading too, since ReadHolder uses this descriptor. There is no O_TRUNC, because
    // the file is not locked yet and may carry a live holder's id.
    const int descriptor = OpenLockFile(file, O_RDWR | O_CREAT);
    if (descriptor < 0) {
        const int openError = errno;
        ::close(directoryDescriptor);
        return LockResult::Failure(cannot + "cannot open " + QuotedPath(file) + ": " + std::strerror(openError));
    }

    // The directory's lock decides, so the file is tried only once that is won.
    int lockError = FlockNow(directoryDescriptor);
    if (lockError == 0) lockError = FlockNow(descriptor);
    if (lockError != 0) {
        // Read before the descriptor closes, and only when someone holds the lock; other errors
        // have no holder to name.
        const std::optional<long> holder = lockError == EWOULDBLOCK ? ReadHolder(descriptor) : std::nullopt;
        ::close(descriptor);
        ::close(directoryDescriptor);
        if (lockError != EWOULDBLOCK) return LockResult::Failure(cannot + std::strerror(lockError));
        const std::string who = holder ? "process " + std::to_string(*holder) : "a process whose id could not be read";
        return LockResult::Failure("the profile in " + QuotedPath(directory) +
                                   " is in use by another copy of the game (" + who +
                                   "); close it first, or give another profile directory");
    }

    // Written over the old text and then cut to length, so that a reader never finds it empty
    // while the lock is held.
    const std::string record = std::to_string(::getpid()) + "\n";
    // With "12345\n" left by a killed process and 678 as the new id, the file briefly reads
    // "678\n5\n", which ParseHolder turns down; the cut to 4 bytes leaves "678\n".
    const bool written = ::pwrite(descriptor, record.data(), record.size(), 0) == static_cast<ssize_t>(record.size()) &&
                         ::ftruncate(descriptor, static_cast<off_t>(record.size())) == 0;
    if (!written) {
        const int writeError = errno;
        ::close(descriptor);
        ::close(directoryDescriptor);
        return LockResult::Failure(cannot + "cannot write " + QuotedPath(file) + ": " + std::strerror(writeError));
    }
    // From here the returned object owns both descriptors.
    return LockResult::Success(ProfileLock(directory, directoryDescriptor, descriptor));
}

}  // namespace Engine
