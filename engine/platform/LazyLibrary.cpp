#include "engine/platform/LazyLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace Engine {

Status LazyLibrary::Load() {
    std::call_once(_once, [this] {
        // Local: the library's names serve the calls bound here and never stand in for another
        // library's.
        void* handle = dlopen(_soname, RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            _error = std::string("cannot load ") + _soname + (reason ? std::string(" (") + reason + ")" : "");
            return;
        }
        _handle.store(handle, std::memory_order_release);
    });
    return loaded() ? Status::Success() : Status::Failure(_error);
}

void* LazyLibrary::Symbol(const char* symbol) {
    Status status = Load();
    void* address = status.IsOk() ? dlsym(_handle.load(std::memory_order_acquire), symbol) : nullptr;
    if (!address) {
        const std::string message =
            status.IsOk() ? std::string(_soname) + " has no " + symbol : status.Error() + " for " + symbol;
        Log::Error(message);
        std::fflush(nullptr);  // what the log's sinks printed, before the process goes
        std::abort();
    }
    return address;
}

}  // namespace Engine
