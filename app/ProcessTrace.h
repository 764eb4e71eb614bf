// The "process" trace category: the process's CPU time (every thread's, summed) and resident memory
// at the moments a start-up is judged by: the window made (with a window only), the first frame
// shown, the first frame each time another screen is shown and the first frame of each floor that
// stands. The start-up and memory bench reads these lines from
// the real executable.
#pragma once

#include <string>

namespace App {

class ProcessTrace {
public:
    static constexpr const char* CATEGORY = "process";

    static void Register();
    // After each frame is shown (presented, with a window); does nothing unless the category is on.
    void AfterFrame();
    // Once the window and its GL context are made, before anything of the game's own is started:
    // what the first window frame cost before the game had a say in it.
    static void WindowOpened();

    // Read from the running process: CPU milliseconds so far.
    static double CpuMilliseconds();

private:
    static void Emit(const char* event, const std::string& what, long frames);

    long _frames = 0;
    std::string _screen;  // the screen shown at the last frame
    bool _floor = false;  // a floor stood at the last frame
};

}  // namespace App
