// The process's heap as the system sees it.
#pragma once

namespace Engine::Memory {

// Gives the system back the pages of heap memory that were freed but are still mapped (the C
// library keeps them for later allocations, so freeing a floor's meshes alone leaves the resident
// size where it was). It walks the whole heap, up to a millisecond or so: for a frame with time to
// spare, after much was let go.
void ReturnFreed();

}  // namespace Engine::Memory
