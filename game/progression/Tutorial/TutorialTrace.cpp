/*
 * Puts one fixed category in front of the engine's trace calls. Emit drops the event when the
 * category is off, and callers with costly fields can ask Enabled first.
 */
#include "game/progression/Tutorial/TutorialTrace.h"

namespace Tutorial {

void TutorialTrace::Register() {
    Engine::Trace::Register(std::string(CATEGORY),
                            "onboarding: tutorial stages finished, hints shown and closed (with their text), guides "
                            "drawn, story pages shown");
}

bool TutorialTrace::Enabled() { return Engine::Trace::Enabled(CATEGORY); }

void TutorialTrace::Emit(std::string_view event, std::vector<Engine::TraceField> fields) {
    if (!Enabled()) return;
    Engine::Trace::Emit(CATEGORY, event, std::move(fields));
}

}  // namespace Tutorial
