// The characters' front door: the skins' part of the start-up services and the characters' trace
// category.
#pragma once

namespace Game {

// Safe to call again: every registration replaces its own earlier one.
void RegisterCharacters();

}  // namespace Game
