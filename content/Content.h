// Registers every authored scene, template and trace category of the game with the engine.
#pragma once

namespace Content {

// Safe to call more than once (tests register afresh after resetting the engine).
void RegisterAll();

// The scene the executable starts in.
inline constexpr const char* BOOT_SCENE = "Loader";

}  // namespace Content
