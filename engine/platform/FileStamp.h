// The UTC time as a compact stamp for file names of kept-aside copies ("20261227T134455Z").
#pragma once

#include <string>

namespace Engine {

std::string UtcFileStamp();

}  // namespace Engine
