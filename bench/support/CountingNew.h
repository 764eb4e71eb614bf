// Heap allocations counted for a whole bench executable: CountingNew.cpp replaces the global
// operator new, so a bench that links it reads Allocations() before and after its work.
#pragma once

#include <cstddef>

namespace Bench {

std::size_t Allocations();

}  // namespace Bench
