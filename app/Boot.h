// The game started in this process: the content, the saved profile, the engine services the game
// runs on and the first scene. The executable and the in-process test harness both start it here,
// so a test boots exactly what a player runs.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "engine/input/Input.h"

namespace App {

struct BootSettings {
    std::filesystem::path storeFile;  // the saved profile's store, opened for the run
    std::string scene;                // the first scene; empty: the boot scene
    // Headless: the silent audio backend, and a screen of the size below (a window sets its own).
    bool headless = true;
    int screenWidth = Engine::Input::DEFAULT_SCREEN_WIDTH;
    int screenHeight = Engine::Input::DEFAULT_SCREEN_HEIGHT;
};

// Fails, with what went wrong, when the scene is unknown, the profile cannot be opened or the
// scene does not load; call Shutdown after a failure too.
Engine::Status Boot(const BootSettings& settings);
// Ends the run: the world's objects, the UI overlay, the profile, input and audio, in that order.
// Fails, as logged, when changes of this session never reached the saved profile.
Engine::Status Shutdown();

}  // namespace App
