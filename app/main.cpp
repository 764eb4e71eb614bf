// Entry point of the halvane executable.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"

// Turns the command line into an exit code: 2 for a parse error, 0 once help or version is
// printed, otherwise whatever the game's run returns.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    App::ParseResult parsed = App::ParseCommandLine(args);
    // Checked before any option, so a faulty command line never starts the game; usage goes to
    // stderr here, leaving stdout empty.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "halvane: %s\n\n%s", parsed.error.c_str(), App::UsageText().c_str());
        return 2;
    }
    // Help wins when version is asked for too.
    if (parsed.options.help) {
        std::fputs(App::UsageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::puts(App::VersionText().c_str());
        return 0;
    }
    return App::RunGame(parsed.options);
}
