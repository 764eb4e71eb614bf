/*
 * Chooses a region in two awaited steps, first fetching the directory and then pinging its
 * entries. Each answer lands in a shared record that the routine checks once per frame. Best then
 * reduces the pings to one code, and an empty code is treated as a failure.
 */
#include "game/online/Common/RegionSelector.h"

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/services/RegionDirectory.h"

namespace Multiplayer {

// Takes the list by value because the sort reorders it. With eu at 40 and us at 25, us moves to
// the front and is returned.
std::string RegionSelector::Best(std::vector<Engine::RegionPing> regions) {
    Engine::SortRegionsByPing(regions);
    return regions.empty() ? std::string() : regions.front().code;
}

Engine::Routine RegionSelector::GetRegion(std::function<void(const std::string& region)> callback,
                                          std::function<void(const std::string& reason)> failed) {
    // The answers outlive the routine should its owner go first.
    struct Answers {
        std::optional<Engine::Result<std::vector<Engine::RegionAddress>>> directory;
        std::optional<std::vector<Engine::RegionPing>> pings;
    };
    auto answers = std::make_shared<Answers>();
    auto fail = [&failed](const std::string& reason) {
        Engine::Log::Warning("RegionSelector: no region to choose: " + reason);
        if (failed) failed(reason);
    };

    Engine::Services::RegionDirectory::Get([answers](auto directory) { answers->directory = std::move(directory); });
    while (!answers->directory) co_await Engine::NextFrame{};
    if (!answers->directory->IsOk()) {
        fail(answers->directory->Error());
        co_return;
    }

    Engine::NetworkRunner probe;
    probe.SetRegions(answers->directory->Value());
    probe.QueryRegions([answers](std::vector<Engine::RegionPing> regions) { answers->pings = std::move(regions); },
                       std::chrono::milliseconds(PROBE_TIMEOUT_MS));
    while (!answers->pings) {
        co_await Engine::NextFrame{};
        // The probe is driven from this loop, once per frame, until its callback has filled in the
        // pings.
        probe.Pump();
    }
    const std::string best = Best(std::move(*answers->pings));
    if (best.empty()) {
        fail("no region answered the probe");
        co_return;
    }
    // Not tested for emptiness as `failed` is, so the caller must pass a real function.
    callback(best);
}

}  // namespace Multiplayer
