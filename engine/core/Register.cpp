/*
 * Registers the core's trace categories with their descriptions: console log lines and the heap
 * hand-backs.
 */
#include "engine/core/Register.h"

#include "engine/core/Memory.h"
#include "engine/core/Trace.h"

namespace Engine {

void RegisterCore() {
    Trace::Register("log", "console log lines");
    Trace::Register(Memory::TRACE, "resident memory before and after freed heap pages are handed back to the system");
}

}  // namespace Engine
