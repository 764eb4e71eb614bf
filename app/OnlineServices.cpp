/*
 * Chooses between no services, services at a given address and services in this process, in that
 * order, and points the engine's Connection at the choice. The first two are settled in the
 * constructor and leave _embedded null. The third connects to the embedded address at once, while
 * AfterFrame, called each frame, asks for the start and logs its outcome once.
 */
#include "app/OnlineServices.h"

#include <exception>

#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "services/backend/Server.h"

namespace App {

OnlineServices::OnlineServices(const Options& options, const std::filesystem::path& profileDirectory,
                               const std::optional<std::string>& environment) {
    using Engine::Services::Connection;
    if (options.offline) {
        Connection::GoOffline("--offline");
        Engine::Log::Info("services: offline (--offline)");
        return;
    }
    // The option hides the environment even when it is empty: an empty --services with
    // HALVANE_SERVICES set still leads to the embedded services.
    const std::optional<std::string> address = options.services ? options.services : environment;
    if (address && !address->empty()) {
        Connection::Connect(*address);
        Engine::Log::Info("services: " + *address);
        return;
    }
    _file = profileDirectory / DATABASE_FILE;
    try {
        // On a throw _embedded stays null, so AfterFrame returns at once from then on.
        _embedded = std::make_unique<Services::EmbeddedServices>(_file.string(), START_AT_THE_LATEST);
    } catch (const std::exception& failure) {
        Connection::GoOffline(failure.what());
        Engine::Log::Warning(std::string("services: not started, playing offline: ") + failure.what());
        return;
    }
    Connection::Connect(_embedded->BaseUrl());
}

void OnlineServices::AfterFrame(bool firstScreenShown) {
    if (!_embedded || _reported) return;
    if (firstScreenShown && !_startAsked) {
        _startAsked = true;
        _embedded->Start();
    }
    // Checked even when no start was asked for here, because the services also start by themselves
    // after START_AT_THE_LATEST.
    if (!_embedded->Started()) return;
    _reported = true;
    if (const std::string failure = _embedded->Failure(); !failure.empty()) {
        // The connection stays on the closed port: what was asked meanwhile fails as unreachable.
        Engine::Log::Warning("services: not started, playing offline: " + failure);
        return;
    }
    const std::string region = _embedded->SessionAddress().empty()
                                   ? ", no session server (no UDP port)"
                                   : ", region " + std::string(Services::EmbeddedServices::REGION) + " at " +
                                         _embedded->SessionAddress() + " over UDP";
    Engine::Log::Info("services: in this process at " + _embedded->BaseUrl() + region + ", kept in " + _file.string());
}

OnlineServices::~OnlineServices() {
    // The client is disconnected first, so it no longer points at the embedded services when they
    // are destroyed.
    Engine::Services::Connection::Reset();
    _embedded.reset();
}

}  // namespace App
