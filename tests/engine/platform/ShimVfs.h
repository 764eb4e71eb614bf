// A file layer put under SQLite for as long as it lives: it is the default while it exists, so
// every store opened meanwhile goes through it, and it hands each call on to the real one. It can
// play a disk with only so many bytes free (a write that would grow a file past them fails as a
// full disk does, and so does growing the shared-memory index when nothing is free) and can hold
// every flush until told to let go, to catch a write made on the wrong thread.
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Engine::Testing {

class ShimVfs {
public:
    // How long a held flush waits before it goes on by itself, so that a test that is wrong ends.
    static constexpr std::chrono::seconds HOLD_LIMIT{10};

    ShimVfs() {
        std::lock_guard lock(Mutex());
        if (Current() != nullptr) throw std::logic_error("one ShimVfs at a time");
        _real = sqlite3_vfs_find(nullptr);
        _vfs = *_real;
        _vfs.zName = "halvane-test-shim";
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        _vfs.pAppData = this;
        _vfs.xOpen = &Open;
        _vfs.xDelete = &Delete;
        _vfs.xGetLastError = &GetLastError;
        _methods.iVersion = 2;  // no memory-mapped reads and writes that would pass by xWrite
        _methods.xClose = &Close;
        _methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        };
        _methods.xWrite = &Write;
        _methods.xTruncate = &Truncate;
        _methods.xSync = &Sync;
        _methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
        _methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        _methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        _methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
        };
        _methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return Real(f)->pMethods->xFileControl(Real(f), op, a);
        };
        _methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        _methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        _methods.xShmMap = &ShmMap;
        _methods.xShmLock = [](sqlite3_file* f, int o, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), o, n, flags);
        };
        _methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        _methods.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
        Current() = this;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~ShimVfs() {
        LetSyncsGo();
        sqlite3_vfs_unregister(&_vfs);
        sqlite3_vfs_register(_real, 1);
        std::lock_guard lock(Mutex());
        Current() = nullptr;
    }
    // Called with the file's name on every open and every write, on the thread that makes it; a
    // test may end the process there, as a kill at that moment would. An open fails with any code
    // but SQLITE_OK that OnOpen answers.
    std::function<int(const char* name)> OnOpen;
    std::function<void(const char* name)> OnWrite;

    ShimVfs(const ShimVfs&) = delete;
    ShimVfs& operator=(const ShimVfs&) = delete;

    // Bytes the files may still grow by; none is a disk without end.
    void SetFreeBytes(std::optional<std::int64_t> bytes) {
        std::lock_guard lock(Mutex());
        _free = bytes;
    }
    std::optional<std::int64_t> FreeBytes() const {
        std::lock_guard lock(Mutex());
        return _free;
    }
    // Writes refused for want of room since the layer was made.
    int Refusals() const {
        std::lock_guard lock(Mutex());
        return _refusals;
    }

    void HoldSyncs() {
        std::lock_guard lock(Mutex());
        _holding = true;
    }
    void LetSyncsGo() {
        {
            std::lock_guard lock(Mutex());
            _holding = false;
        }
        _released.notify_all();
    }
    // Flushes waiting to be let go right now, and whether any gave up waiting.
    int SyncsHeld() const {
        std::lock_guard lock(Mutex());
        return _held;
    }
    bool AnySyncGaveUp() const {
        std::lock_guard lock(Mutex());
        return _gaveUp;
    }
    // Waits until `count` flushes are held; false after HOLD_LIMIT.
    bool WaitForHeldSyncs(int count) const {
        std::unique_lock lock(Mutex());
        return _heldChanged.wait_for(lock, HOLD_LIMIT, [&] { return _held >= count; });
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        const char* name;  // SQLite keeps it until the file is closed; null for temporary files
    };

    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static ShimVfs*& Current() {
        static ShimVfs* current = nullptr;
        return current;
    }
    static ShimVfs& Of(sqlite3_vfs* vfs) { return *static_cast<ShimVfs*>(vfs->pAppData); }
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        ShimVfs& self = Of(vfs);
        auto* shim = reinterpret_cast<File*>(file);
        shim->base.pMethods = nullptr;
        shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
        shim->name = name;
        if (self.OnOpen && name != nullptr) {
            if (const int refused = self.OnOpen(name); refused != SQLITE_OK) return refused;
        }
        const int code = self._real->xOpen(self._real, name, shim->real, flags, outFlags);
        if (shim->real->pMethods != nullptr) shim->base.pMethods = &self._methods;
        return code;
    }
    static int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }

    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDirectory) {
        ShimVfs& self = Of(vfs);
        struct stat status {};
        const bool sized = ::stat(name, &status) == 0;
        const int code = self._real->xDelete(self._real, name, syncDirectory);
        if (code == SQLITE_OK && sized) self.GiveBack(status.st_size);
        return code;
    }
    static int GetLastError(sqlite3_vfs* vfs, int size, char* text) {
        ShimVfs& self = Of(vfs);
        {
            std::lock_guard lock(Mutex());
            if (self._lastErrno != 0) return std::exchange(self._lastErrno, 0);
        }
        return self._real->xGetLastError != nullptr ? self._real->xGetLastError(self._real, size, text) : 0;
    }

    // Takes `growth` bytes of the free room; false, counted, when there is not that much.
    bool Take(std::int64_t growth) {
        std::lock_guard lock(Mutex());
        if (growth <= 0 || !_free) return true;
        if (growth > *_free) {
            ++_refusals;
            _lastErrno = ENOSPC;
            return false;
        }
        *_free -= growth;
        return true;
    }
    void GiveBack(std::int64_t bytes) {
        std::lock_guard lock(Mutex());
        if (_free && bytes > 0) *_free += bytes;
    }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        sqlite3_int64 size = 0;
        if (Real(file)->pMethods->xFileSize(Real(file), &size) != SQLITE_OK) size = 0;
        const char* name = reinterpret_cast<File*>(file)->name;
        if (Current()->OnWrite && name != nullptr) Current()->OnWrite(name);
        if (!Current()->Take(offset + amount - size)) return SQLITE_FULL;
        return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        sqlite3_int64 before = 0;
        if (Real(file)->pMethods->xFileSize(Real(file), &before) != SQLITE_OK) before = size;
        const int code = Real(file)->pMethods->xTruncate(Real(file), size);
        if (code == SQLITE_OK) Current()->GiveBack(before - size);
        return code;
    }
    static int ShmMap(sqlite3_file* file, int region, int regionSize, int extend, void volatile** mapped) {
        // The index lives in memory shared through a file; with no byte free, it cannot be made.
        if (extend != 0) {
            std::lock_guard lock(Mutex());
            if (Current()->_free && *Current()->_free <= 0) {
                ++Current()->_refusals;
                Current()->_lastErrno = ENOSPC;
                return SQLITE_IOERR_SHMSIZE;
            }
        }
        return Real(file)->pMethods->xShmMap(Real(file), region, regionSize, extend, mapped);
    }
    static int Sync(sqlite3_file* file, int flags) {
        ShimVfs& self = *Current();
        {
            std::unique_lock lock(Mutex());
            if (self._holding) {
                ++self._held;
                self._heldChanged.notify_all();
                if (!self._released.wait_for(lock, HOLD_LIMIT, [&] { return !self._holding; })) self._gaveUp = true;
                --self._held;
            }
        }
        return Real(file)->pMethods->xSync(Real(file), flags);
    }

    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs{};
    sqlite3_io_methods _methods{};
    std::optional<std::int64_t> _free;
    int _refusals = 0;
    int _lastErrno = 0;
    bool _holding = false;
    int _held = 0;
    bool _gaveUp = false;
    mutable std::condition_variable _released;
    mutable std::condition_variable _heldChanged;
};

}  // namespace Engine::Testing
