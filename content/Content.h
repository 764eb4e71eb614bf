// Registers every authored scene and template of the game, and what each subsystem owns, with the
// engine.
#pragma once

#include <string>
#include <string_view>

namespace Content {

// Safe to call more than once (tests register afresh after resetting the engine).
void RegisterAll();

// Calls every library's front door (engine/core/Register.h, game/<subsystem>/Register.h) in link
// order: the states, services, trace categories and element types each subsystem owns. Part of
// RegisterAll; a test that builds a scene by hand calls it alone.
void RegisterSubsystems();

// The scene the executable starts in.
inline constexpr const char* BOOT_SCENE = "Loader";
// The main scene going straight into a ride (--scene Floor), to look at a floor.
inline constexpr const char* FLOOR_SCENE = "Floor";
// The main scene starting with the story (--scene Story): the intro comic, the prologue and the
// comic after it, then the menu.
inline constexpr const char* STORY_SCENE = "Story";

// The file `relative` ("ui/screens/Menu.xml") of the content folder: under $HALVANE_CONTENT when
// set, else under the source tree's content folder, so the game runs from any working directory.
std::string Path(std::string_view relative);

}  // namespace Content
