#include "engine/core/Memory.h"

#include <unistd.h>

#include <chrono>
#include <fstream>

#include "engine/core/Trace.h"

// The C library's headers above have named it by now: tested before any of them, __GLIBC__ would be
// unset and the hand-back quietly left out.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine::Memory {

void ReturnFreed() {
    const bool traced = Trace::Enabled(TRACE);
    const long before = traced ? ResidentKilobytes() : 0;
    const auto start = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    if (!traced) return;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Trace::Emit(TRACE, "returned",
                {Field("rss_kb_before", before), Field("rss_kb", ResidentKilobytes()), Field("ms", ms)});
}

long ResidentKilobytes() {
    // statm: total and resident pages.
    std::ifstream statm("/proc/self/statm");
    long total = 0, resident = 0;
    if (!(statm >> total >> resident)) return 0;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace Engine::Memory
