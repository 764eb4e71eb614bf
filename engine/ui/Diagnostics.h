// Problems found in UI documents and style sheets, each with the file and line it came from.
#pragma once

#include <string>
#include <vector>

namespace Engine::UI {

struct Diagnostic {
    enum class Severity { Warning, Error };
    Severity severity = Severity::Error;
    std::string file;
    int line = 0;  // 1-based; 0 when the problem has no line (a missing file)
    std::string message;

    // "file:line: error: message", the form compilers use, so editors can jump to it.
    std::string ToString() const;
};

using Diagnostics = std::vector<Diagnostic>;

bool HasErrors(const Diagnostics& diagnostics);
// Writes each one to the engine log, errors as errors and warnings as warnings.
void LogDiagnostics(const Diagnostics& diagnostics);

}  // namespace Engine::UI
