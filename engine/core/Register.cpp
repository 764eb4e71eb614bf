#include "engine/core/Register.h"

#include "engine/core/Trace.h"

namespace Engine {

void RegisterCore() { Trace::Register("log", "console log lines"); }

}  // namespace Engine
