/*
 * Turns the program's arguments into a ParseResult and builds the help and version texts.
 * ParseCommandLine walks the arguments once from left to right, passes numbers and sizes through
 * the strict parsers above it, and stores accepted values in the result's options. The first
 * problem found ends the walk with a message in the result's error. Rules that involve two options
 * wait until the walk is over, so the order in which a user writes the options does not matter to
 * them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/platform/Application.h"
#include "engine/services/HttpClient.h"

namespace App {
namespace {

// Numbers are read strictly: digits (and for seconds a point and an exponent) from the first
// character to the last, so a sign, spaces, hexadecimal or anything trailing is refused rather
// than read as something the user did not write.
bool StartsAsNumber(const std::string& text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

// True only when the whole text is one decimal number that fits a long. The digit check comes
// first because from_chars would itself accept a leading minus.
bool ParseLong(const std::string& text, long& out) {
    if (!StartsAsNumber(text)) return false;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, out);
    // Both halves are needed: "12abc" converts to 12 without an error but stops at the 'a', while
    // a number too large for a long is consumed to the end and gives an error.
    return error == std::errc() && stop == end;
}

bool ParseDouble(const std::string& text, double& out) {
    if (!StartsAsNumber(text)) return false;
    const char* end = text.data() + text.size();
    // The general format takes "0.5" as well as "5e-1", but no hexadecimal: "0x10" stops after the
    // 0 and so fails the end check below.
    auto [stop, error] = std::from_chars(text.data(), end, out, std::chars_format::general);
    // Too large an exponent, as in "1e999", already comes back as an error. The finite check also
    // keeps infinity and NaN from callers, whose comparisons such as s <= 0 would be false for
    // NaN.
    return error == std::errc() && stop == end && std::isfinite(out);
}

// "720x1280": two whole numbers of pixels within the accepted sides.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x', so "720x1280" gives "720" and "1280". In "720x12x80" the second
    // part is "12x80", which ParseLong refuses.
    size_t x = text.find('x');
    long w, h;
    // The order matters: w and h start without a value, and are read further down only once both
    // have been parsed.
    if (x == std::string::npos || !ParseLong(text.substr(0, x), w) || !ParseLong(text.substr(x + 1), h)) return false;
    if (w < MIN_SCREEN_SIDE || w > MAX_SCREEN_SIDE || h < MIN_SCREEN_SIDE || h > MAX_SCREEN_SIDE) return false;
    // The outputs are written only after every check has passed, so a refused size leaves the
    // caller's width and height as they were. The range check also makes the narrowing to int
    // lossless.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

// Expects the arguments without the program's name, since the loop starts at the first entry and
// refuses whatever it does not know. When an option is repeated the last value wins, except for
// --trace, which adds to its list. --help and --version do not end the parsing, so a bad argument
// after them is still an error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // Returns a copy of the result with the error set. Options accepted before the problem stay
    // filled in, so a caller has to look at the error first.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop does not
        // read it again as an option. It returns false when nothing follows. The value is taken
        // whatever it looks like: "--scene --headless" names a scene "--headless".
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            long n;
            // A minus sign is already refused by ParseLong, so n < 1 is there for 0.
            if (!value(v) || !ParseLong(v, n) || n < 1)
                return fail("--frames needs a whole number of frames, 1 or more");
            o.frames = n;
        } else if (arg == "--seconds") {
            double s;
            if (!value(v) || !ParseDouble(v, s) || s <= 0) return fail("--seconds needs a number of seconds above 0");
            o.seconds = s;
        } else if (arg == "--fixed-dt") {
            double d;
            // The message and the usage text spell these bounds out by hand, so a change to the
            // constants has to be made there too.
            if (!value(v) || !ParseDouble(v, d) || d < MIN_FIXED_DELTA || d > MAX_FIXED_DELTA) {
                return fail("--fixed-dt needs a frame length in seconds, from 0.001 to 1");
            }
            o.fixedDelta = d;
        } else if (arg == "--screen") {
            // Writes straight into the options, which keep their earlier size if the text is
            // refused.
            if (!value(v) || !ParseSize(v, o.screenWidth, o.screenHeight)) {
                return fail("--screen needs WIDTHxHEIGHT in pixels, each from 64 to 8192 (such as 720x1280)");
            }
        } else if (arg == "--profile-dir") {
            if (!value(v) || v.empty()) return fail("--profile-dir needs a directory");
            o.profileDir = v;
        } else if (arg == "--trace") {
            if (!value(v) || v.empty()) return fail("--trace needs a comma-separated list of categories");
            std::stringstream ss(v);
            std::string item;
            // "a,b" gives two categories, while "a,,b" and "," stop at an empty one. A trailing
            // comma, as in "a,", is accepted because getline finds nothing more after it.
            while (std::getline(ss, item, ',')) {
                if (item.empty()) return fail("--trace: empty category in '" + v + "'");
                o.trace.push_back(item);
            }
        } else if (arg == "--scenario") {
            if (!value(v) || v.empty()) return fail("--scenario needs a file");
            o.scenario = v;
        } else if (arg == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (arg == "--services") {
            // The address is checked here, so an unusable one is reported as a command line error
            // before anything tries to connect.
            if (!value(v) || !Engine::Services::HttpClient::IsUsableUrl(v)) {
                return fail("--services needs the services' address, http://HOST:PORT");
            }
            o.services = v;
        } else if (arg == "--offline") {
            o.offline = true;
        } else if (arg == "--player-name") {
            if (!value(v) || v.empty()) return fail("--player-name needs a name");
            o.playerName = v;
        } else if (arg == "--dump-profile") {
            o.dumpProfile = true;
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file");
            o.screenshot = v;
        } else {
            return fail("unknown argument '" + arg + "' (see --help)");
        }
    }
    // These checks need the complete set of options: "--screenshot a.png --frames 5" would fail if
    // they were made while reading --screenshot.
    if (o.offline && o.services) return fail("--offline and --services exclude each other");
    if (o.screenshot && !o.frames) return fail("--screenshot needs --frames N: the frame after which to take it");
    // Limits the area rather than the sides: 8192x8192 passes ParseSize but has 67,108,864 pixels,
    // four times the 16,777,216 of 4096x4096. Without --screenshot such a screen is accepted.
    if (o.screenshot && static_cast<long>(o.screenWidth) * o.screenHeight > MAX_SCREENSHOT_PIXELS) {
        return fail("--screenshot takes a screen of at most " + std::to_string(MAX_SCREENSHOT_PIXELS) +
                    " pixels (such as 4096x4096); --screen " + std::to_string(o.screenWidth) + "x" +
                    std::to_string(o.screenHeight) + " is larger");
    }
    return result;
}

// Kept by hand beside ParseCommandLine: a new option, default or limit has to be entered in both.
// The environment variables are only described here, as the parser looks at nothing but its
// arguments.
std::string UsageText() {
    return "Usage: halvane [options]\n"
           "\n"
           "Options:\n"
           "  --help               show this text and exit\n"
           "  --version            show the version and exit\n"
           "  --headless           run without a window (also chosen when no display is found)\n"
           "  --frames N           stop after N frames\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --fixed-dt D         advance every frame by exactly D seconds, from 0.001 to 1\n"
           "                       (headless default: 1/60)\n"
           "  --screen WxH         the screen in pixels, 720x1280 (portrait) by default: headless, its\n"
           "                       size; with a window, the size it opens at, shrunk to fit the display\n"
           "  --profile-dir DIR    keep the saved profile in DIR instead of $XDG_DATA_HOME/halvane\n"
           "                       (or ~/.local/share/halvane)\n"
           "  --trace CATEGORIES   print one JSON line per traced happening; comma-separated list of\n"
           "                       categories, or 'all'\n"
           "  --scenario FILE      play the JSON list of steps in FILE, print one result line per step,\n"
           "                       exit 1 if a step failed or the run ended before the scenario did\n"
           "  --scene NAME         start in scene NAME instead of the boot scene (RenderTest: the\n"
           "                       renderer's test scene)\n"
           "  --screenshot FILE    write what is shown after the last of --frames N as a PNG image;\n"
           "                       headless, the frame is drawn offscreen; a screen of at most\n"
           "                       4096x4096 pixels; a scenario that ends sooner keeps the run going\n"
           "                       to that frame; exit 1 if the run ends before frame N\n"
           "  --services URL       use the online services at URL (http://HOST:PORT) instead of\n"
           "                       starting them in this process (their file in the profile directory)\n"
           "  --offline            play without the online services: no leaderboard, sign-in or\n"
           "                       analytics\n"
           "  --player-name NAME   the name to sign in under for the leaderboard instead of this\n"
           "                       login's full name (or the login name)\n"
           "  --dump-profile       print the saved profile (see --profile-dir) as one JSON object\n"
           "                       keyed by its entry names, and exit; exit 1 if it cannot be read\n"
           "\n"
           "Environment:\n"
           "  HALVANE_SEED         fixes the seed of every random source, for reproducible runs\n"
           "  HALVANE_CLOCK        for tests: the wall clock stands still at these Unix seconds (the\n"
           "                       day's task, the offer and the leaderboard's day follow it)\n"
           "  HALVANE_SERVICES     the online services' address when --services is not given\n";
}

// Has no newline at its end, unlike the usage text, so whoever prints it adds one if needed.
std::string VersionText() { return "halvane " + std::string(Engine::Application::Version()); }

}  // namespace App
