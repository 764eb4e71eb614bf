// The region directory: which regions the session service has and where each region's session
// server listens, as the services answer it at GET /v1/regions (and as a services daemon reads it
// from its --regions file):
//
//   {"regions":[{"code":"eu","session":"host:port"}, ...]}
//
// A game needs only the services URL: read the directory, hand it to the session client, which
// takes the first region unless a region is chosen.
//
//   RegionDirectory::Get([&runner](Result<std::vector<RegionAddress>> regions) {
//       if (regions.IsOk()) runner.SetRegions(regions.Value());
//   });
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/net/NetworkRunner.h"

namespace Engine::Services::RegionDirectory {

inline constexpr std::size_t MAX_TEXT_BYTES = 64 * 1024;
inline constexpr std::size_t MAX_REGIONS = 64;

// The directory in `text`, checked whole: at most MAX_TEXT_BYTES and MAX_REGIONS, each region a
// valid code listed once and a "host:port" session address. A failure names the first fault; an
// empty list is a failure too (nowhere to play).
Result<std::vector<RegionAddress>> Parse(std::string_view text);

// The same list as the directory's JSON text.
std::string ToText(const std::vector<RegionAddress>& regions);

// Reads the services' directory; `done` runs at a later pump, as every services call does.
void Get(std::function<void(Result<std::vector<RegionAddress>>)> done);

}  // namespace Engine::Services::RegionDirectory
