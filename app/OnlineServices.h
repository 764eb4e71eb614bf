// Which online services the game talks to: the daemon named by --services or HALVANE_SERVICES,
// none with --offline, else the same services started in this process on loopback with their
// SQLite file in the profile directory and one region's session server, so a fresh machine has
// them with no set-up.
//
// The services in this process take their port at once but open their file and serve only once
// the game has shown its first screen (or START_AT_THE_LATEST after the game began, for a run
// that shows none): what the start-up asks of them meanwhile waits in the port's queue.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Services {
class EmbeddedServices;
}

namespace App {

struct Options;

class OnlineServices {
public:
    static constexpr const char* DATABASE_FILE = "services.db";
    static constexpr std::chrono::milliseconds START_AT_THE_LATEST{1000};

    // Connects the engine's services client; never fails the run (trouble leaves it offline and
    // says why in the log). `environment`: HALVANE_SERVICES, when set.
    OnlineServices(const Options& options, const std::filesystem::path& profileDirectory,
                   const std::optional<std::string>& environment);
    // Disconnects, then stops the in-process services.
    ~OnlineServices();
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    // After each frame: `firstScreenShown` once the game shows its first screen past the
    // start-up's loading, which starts the services in this process; says in the log how their
    // start went once it is over.
    void AfterFrame(bool firstScreenShown);

private:
    std::unique_ptr<Services::EmbeddedServices> _embedded;
    std::filesystem::path _file;
    bool _startAsked = false;
    bool _reported = false;
};

}  // namespace App
