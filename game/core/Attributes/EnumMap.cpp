/*
 * Logs a refused table entry or a failed lookup at run time, then returns so that the calling map
 * can carry on.
 */
#include "game/core/Attributes/EnumMap.h"

#include "engine/core/Log.h"

#include <string>

namespace Attributes::EnumMapDetail {

void ReportBadEntry(std::string_view key) {
    Engine::Log::Error("Design table: entry " + std::string(key) + " is written twice or is not a declared key");
}

void ReportMissingKey(std::string_view key) {
    Engine::Log::Error("Design table: no entry for " + std::string(key.empty() ? "an undeclared value" : key));
}

}  // namespace Attributes::EnumMapDetail
