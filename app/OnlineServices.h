// Which online services the game talks to: the daemon named by --services or HALVANE_SERVICES,
// none with --offline, else the same services started in this process on loopback with their
// SQLite file in the profile directory and one region's session server, so a fresh machine has
// them with no set-up.
#pragma once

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

    // Connects the engine's services client; never fails the run (trouble leaves it offline and
    // says why in the log). `environment`: HALVANE_SERVICES, when set.
    OnlineServices(const Options& options, const std::filesystem::path& profileDirectory,
                   const std::optional<std::string>& environment);
    // Disconnects, then stops the in-process services.
    ~OnlineServices();
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

private:
    std::unique_ptr<Services::EmbeddedServices> _embedded;
};

}  // namespace App
