/*
 * Formats collected problems as text, tests a list for errors and passes its entries to the engine
 * log in list order.
 */
#include "engine/ui/Diagnostics.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine::UI {

std::string Diagnostic::ToString() const {
    std::string where = file;
    if (line > 0) where += ":" + std::to_string(line);
    return where + (severity == Severity::Error ? ": error: " : ": warning: ") + message;
}

bool HasErrors(const Diagnostics& diagnostics) {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Diagnostic::Severity::Error; });
}

void LogDiagnostics(const Diagnostics& diagnostics) {
    for (const Diagnostic& d : diagnostics) {
        if (d.severity == Diagnostic::Severity::Error) {
            Log::Error(d.ToString());
        } else {
            Log::Warning(d.ToString());
        }
    }
}

}  // namespace Engine::UI
