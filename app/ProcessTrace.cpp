/*
 * Writes trace lines with the process's CPU time and resident memory at chosen moments, all
 * through Emit. AfterFrame compares the screen and floor of this frame with those kept from the
 * last one and emits when a new one appears. With the category off it returns before touching that
 * state.
 */
#include "app/ProcessTrace.h"

#include <ctime>

#include "engine/core/EnumNames.h"
#include "engine/core/Memory.h"
#include "engine/core/Trace.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"
#include "game/world/Level/LevelController.h"

namespace App {

void ProcessTrace::Register() {
    Engine::Trace::Register(CATEGORY,
                            "CPU time and resident memory once the window is made, at the first frame, each "
                            "screen's first frame and each floor's first frame");
}

double ProcessTrace::CpuMilliseconds() {
    timespec now{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return 0;
    // Seconds and nanoseconds are joined as milliseconds: 2 s and 500000000 ns give 2500.
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void ProcessTrace::Emit(const char* event, const std::string& what, long frames) {
    Engine::Trace::Emit(
        CATEGORY, event,
        {Engine::Field("what", what), Engine::Field("frames", frames), Engine::Field("cpu_ms", CpuMilliseconds()),
         Engine::Field("rss_kb", Engine::Memory::ResidentKilobytes())});
}

void ProcessTrace::WindowOpened() {
    if (Engine::Trace::Enabled(CATEGORY)) Emit("window", "", 0);
}

void ProcessTrace::AfterFrame() {
    if (!Engine::Trace::Enabled(CATEGORY)) return;
    // Frames count while the category is on, so first_frame is the first one seen with it on.
    ++_frames;
    if (_frames == 1) Emit("first_frame", "", _frames);
    const UI::UIController* screens = UI::UIController::Current();
    const UI::UIComponent* shown = screens ? screens->Shown() : nullptr;
    const std::string screen = shown ? std::string(Engine::ToString(shown->UIName)) : std::string();
    // The empty name is remembered too, so a screen that closes and comes back is reported again.
    if (screen != _screen && !screen.empty()) Emit("screen", screen, _frames);
    _screen = screen;
    Level::LevelController* level = Level::LevelController::Current();
    const bool floor = level && level->IsInit();
    // Reports the change from no initialised level to an initialised one.
    if (floor && !_floor) Emit("floor", std::string(level->name()), _frames);
    _floor = floor;
}

}  // namespace App
