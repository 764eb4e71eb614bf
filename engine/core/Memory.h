// The process's heap as the system sees it.
#pragma once

namespace Engine::Memory {

// The trace category of the hand-backs: resident memory before and after each.
inline constexpr const char* TRACE = "memory";

// Gives the system back the pages of heap memory that were freed but are still mapped (the C
// library keeps them for later allocations, so freeing a floor's meshes alone leaves the resident
// size where it was). It walks the whole heap, up to a millisecond or so: for a frame with time to
// spare, after much was let go. Traced under TRACE ("returned": the resident kilobytes before and
// after, and the milliseconds it took).
void ReturnFreed();

// The process's resident memory now, in kilobytes; 0 where the system does not tell.
long ResidentKilobytes();

}  // namespace Engine::Memory
