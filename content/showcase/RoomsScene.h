// The room themes' test scenes "Rooms<Theme>" ("RoomsLibrary", ... "RoomsOffice"): one floor of the
// theme laid by its generator from a fixed seed, under the theme's light, seen from above the
// elevator, for screenshots and for looking at the pieces by eye.
#pragma once

#include <string>

#include "game/core/Types/Rooms.h"

namespace Content {

std::string RoomsSceneName(Types::Rooms theme);

// Registers the ten scenes with the scene manager (safe to call more than once).
void RegisterRoomsScenes();

}  // namespace Content
