// Entry point of halvane-services: the online services as a daemon for several machines, with the
// session server of one region beside them, or a report of what the analytics collector stored.
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/PortDraw.h"
#include "engine/net/Wire.h"
#include "engine/services/RegionDirectory.h"
#include "services/backend/Server.h"
#include "services/backend/Storage.h"
#include "services/session/SessionServer.h"

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_BAD_INPUT = 2;
// Free ports drawn for --listen ADDR:0 before giving up.
constexpr int PORT_DRAWS = 8;

const char* const USAGE =
    "Usage: halvane-services --listen ADDR:PORT --db STORE [--region CODE] [--regions FILE]\n"
    "                        [--threads N] [--leaderboard-child NAME]\n"
    "       halvane-services report analytics --db STORE\n"
    "\n"
    "Serves the game's online services (accounts, the cloud database with the daily leaderboard,\n"
    "the analytics collector, the region directory) over HTTP, one log line per request on\n"
    "standard output, and one region's session server on the same port number over UDP, until\n"
    "SIGTERM or SIGINT. Run one per region.\n"
    "\n"
    "  --listen ADDR:PORT        the address to listen on, such as 0.0.0.0:8480 or 127.0.0.1:8480\n"
    "                            (port 0: any free one, printed when listening)\n"
    "  --region CODE             the region this process serves sessions of: 1 to 16 of a-z 0-9\n"
    "                            - _ (default eu)\n"
    "  --regions FILE            the region directory answered to games, JSON:\n"
    "                            {\"regions\":[{\"code\":\"eu\",\"session\":\"HOST:PORT\"},...]}\n"
    "                            (it must list --region); without it, the directory is this\n"
    "                            region alone on the --listen address\n"
    "  --db STORE                sqlite:PATH (a file, made when missing) or a PostgreSQL URL,\n"
    "                            postgresql://USER:PASSWORD@HOST:PORT/DATABASE\n"
    "  --threads N               requests answered at once, 2 to 1024 (default 64); a kept-alive\n"
    "                            connection holds one\n"
    "  --leaderboard-child NAME  the child kept by the daily leaderboard's rules (default leaderboard)\n"
    "\n"
    "report analytics            prints how many events the collector stored, per event, parameter\n"
    "                            and value\n"
    "\n"
    "Environment:\n"
    "  HALVANE_SERVICES_DB       the store when --db is not given (keeps a password off the command line)\n";

struct Settings {
    std::string host;
    int port = 0;
    std::string db;
    std::size_t threads = 64;
    std::string leaderboardChild = "leaderboard";
    std::string region = "eu";
    std::string regionsFile;
    bool report = false;
};

int BadInput(const std::string& message) {
    std::fprintf(stderr, "halvane-services: %s\n\n%s", message.c_str(), USAGE);
    return EXIT_BAD_INPUT;
}

bool ParseNumber(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, out);
    return !text.empty() && error == std::errc() && stop == end;
}

bool IsChildName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) {
            return false;
        }
    }
    return true;
}

// The --regions file, checked whole; a failure says what is wrong with it.
Engine::Result<std::vector<Engine::RegionAddress>> ReadRegions(const std::string& path, const std::string& region) {
    using Regions = Engine::Result<std::vector<Engine::RegionAddress>>;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return Regions::Failure("--regions " + path + ": " + error.message());
    if (size > Engine::Services::RegionDirectory::MAX_TEXT_BYTES) {
        return Regions::Failure("--regions " + path + ": longer than " +
                                std::to_string(Engine::Services::RegionDirectory::MAX_TEXT_BYTES) + " bytes");
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return Regions::Failure("--regions " + path + ": cannot be read");
    Regions regions = Engine::Services::RegionDirectory::Parse(text.str());
    if (!regions.IsOk()) return Regions::Failure("--regions " + path + ": " + regions.Error());
    for (const Engine::RegionAddress& listed : regions.Value()) {
        if (listed.code == region) return regions;
    }
    return Regions::Failure("--regions " + path + " does not list this region, \"" + region + "\"");
}

int Report(Services::Storage& storage) {
    const std::vector<Services::EventCount> counts = storage.CountEvents();
    std::printf("%-32s %-24s %-24s %10s\n", "event", "parameter", "value", "count");
    long total = 0;
    for (const Services::EventCount& count : counts) {
        std::printf("%-32s %-24s %-24s %10lld\n", count.name.c_str(),
                    count.paramName.empty() ? "-" : count.paramName.c_str(),
                    count.paramName.empty() ? "-" : count.paramValue.c_str(), static_cast<long long>(count.count));
        total += count.count;
    }
    std::printf("%ld events\n", total);
    return EXIT_OK;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Settings settings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return EXIT_OK;
        } else if (arg == "report" && i == 0) {
            if (i + 1 >= args.size() || args[i + 1] != "analytics") return BadInput("report what? (report analytics)");
            settings.report = true;
            ++i;
        } else if (arg == "--listen") {
            const std::size_t colon = value(v) ? v.rfind(':') : std::string::npos;
            long port = 0;
            if (colon == std::string::npos || colon == 0 || !ParseNumber(v.substr(colon + 1), port) || port < 0 ||
                port > 65535) {
                return BadInput("--listen needs ADDR:PORT, a port from 1 to 65535 (0: any free one)");
            }
            settings.host = v.substr(0, colon);
            if (settings.host.size() > 2 && settings.host.front() == '[' && settings.host.back() == ']') {
                settings.host = settings.host.substr(1, settings.host.size() - 2);
            }
            settings.port = static_cast<int>(port);
        } else if (arg == "--db") {
            if (!value(v) || v.empty()) return BadInput("--db needs sqlite:PATH or postgresql://...");
            settings.db = v;
        } else if (arg == "--threads") {
            long threads = 0;
            if (!value(v) || !ParseNumber(v, threads) || threads < 2 || threads > 1024) {
                return BadInput("--threads needs a number from 2 to 1024");
            }
            settings.threads = static_cast<std::size_t>(threads);
        } else if (arg == "--leaderboard-child") {
            if (!value(v) || !IsChildName(v)) return BadInput("--leaderboard-child needs 1 to 64 of A-Z a-z 0-9 _ -");
            settings.leaderboardChild = v;
        } else if (arg == "--region") {
            if (!value(v) || !Engine::Wire::IsValidRegion(v)) {
                return BadInput("--region needs 1 to 16 of a-z 0-9 - _");
            }
            settings.region = v;
        } else if (arg == "--regions") {
            if (!value(v) || v.empty()) return BadInput("--regions needs a FILE");
            settings.regionsFile = v;
        } else {
            return BadInput("unknown argument '" + arg + "'");
        }
    }
    if (settings.db.empty()) {
        if (const char* fromEnvironment = std::getenv("HALVANE_SERVICES_DB")) settings.db = fromEnvironment;
    }
    if (settings.db.empty()) return BadInput("no store: give --db (or HALVANE_SERVICES_DB)");
    if (!settings.report && settings.host.empty()) return BadInput("--listen ADDR:PORT is needed");
    std::vector<Engine::RegionAddress> directory;
    if (!settings.report && !settings.regionsFile.empty()) {
        auto read = ReadRegions(settings.regionsFile, settings.region);
        if (!read.IsOk()) return BadInput(read.Error());
        directory = read.Value();
    }

    // The signals are taken by one thread that waits for them, so stopping is no work for a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that goes away mid-answer must not end the process.
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<Services::Storage> storage;
    try {
        storage = Services::OpenStorage(settings.db);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "halvane-services: %s\n", failure.what());
        return EXIT_FAILED;
    }
    if (settings.report) {
        try {
            return Report(*storage);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "halvane-services: %s\n", failure.what());
            return EXIT_FAILED;
        }
    }

    Services::ServerSettings serverSettings;
    serverSettings.threads = settings.threads;
    serverSettings.leaderboardChild = settings.leaderboardChild;
    serverSettings.log = [](const std::string& line) {
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
    };
    // The session server takes the HTTP port's number over UDP (the one bound, when any was asked).
    const std::string host = settings.host.find(':') != std::string::npos ? "[" + settings.host + "]" : settings.host;
    Services::SessionServerOptions sessionOptions;
    sessionOptions.region = settings.region;
    std::unique_ptr<Services::Server> server;
    std::unique_ptr<Services::SessionServer> session;
    std::string sessionError;
    const int port = App::BindOnePortNumber(
        settings.port, PORT_DRAWS,
        [&](int asked) {
            server = std::make_unique<Services::Server>(*storage, serverSettings);
            return server->Bind(settings.host, asked);
        },
        [&](int bound) {
            session = std::make_unique<Services::SessionServer>(sessionOptions);
            const auto started = session->Start(host + ":" + std::to_string(bound));
            sessionError = started.IsOk() ? "" : started.Error();
            return started.IsOk();
        });
    if (port <= 0 && sessionError.empty()) {
        std::fprintf(stderr, "halvane-services: cannot listen on %s:%d\n", settings.host.c_str(), settings.port);
        return EXIT_FAILED;
    }
    if (port <= 0) {
        std::fprintf(stderr, "halvane-services: %s\n", sessionError.c_str());
        return EXIT_FAILED;
    }
    const std::string sessionAddress = host + ":" + std::to_string(port);
    if (directory.empty()) directory.push_back(Engine::RegionAddress{settings.region, sessionAddress});
    server->SetRegions(directory);
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        std::fprintf(stdout, "stopping on %s\n", signal == SIGTERM ? "SIGTERM" : "SIGINT");
        std::fflush(stdout);
        server->Stop();
    });
    std::fprintf(stdout, "session server of region %s on %s over UDP\n", settings.region.c_str(),
                 sessionAddress.c_str());
    std::fprintf(stdout, "listening on %s:%d, store %s\n", settings.host.c_str(), port,
                 settings.db.rfind("sqlite:", 0) == 0 ? settings.db.c_str() : "postgresql");
    std::fflush(stdout);
    const bool served = server->Run();
    // Run also returns when listening fails; the waiting thread is then woken by a signal of our own.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    session->Stop();
    std::fprintf(stdout, "stopped\n");
    return served ? EXIT_OK : EXIT_FAILED;
}
