// The "tutorial" trace: what a new player was taught, one JSON line per happening (a stage finished,
// a hint shown or closed, a guide drawn, a story page turned), for scenarios and QA.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Trace.h"

namespace Tutorial {

class TutorialTrace {
public:
    TutorialTrace() = delete;

    static constexpr std::string_view CATEGORY = "tutorial";

    static void Register();
    static bool Enabled();
    // One line of the category: `event` with `fields`. Cheap when the category is off.
    static void Emit(std::string_view event, std::vector<Engine::TraceField> fields = {});
};

}  // namespace Tutorial
