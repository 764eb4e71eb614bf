#include "app/Boot.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/Content.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Gallery.h"
#include "engine/render/Graphics.h"
#include "engine/ui/DocumentAsset.h"
#include "engine/ui/OverlayPresenter.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/PersistenceController.h"

namespace App {

namespace {

// For tests that play a given day: the wall clock pinned at HALVANE_CLOCK's Unix seconds, when set.
Engine::Status PinClock() {
    const char* text = std::getenv("HALVANE_CLOCK");
    if (!text || !*text) return Engine::Status::Success();
    const std::string_view value(text);
    constexpr size_t MOST_DIGITS = 12;  // far beyond any date a test plays
    if (value.size() > MOST_DIGITS ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return Engine::Status::Failure("HALVANE_CLOCK needs whole Unix seconds, at most 12 digits");
    }
    Common::Timestamp::SetClockForTests(std::stoll(std::string(value)));
    Engine::Log::Warning("the wall clock stands still at " + std::string(value) + " (HALVANE_CLOCK)");
    return Engine::Status::Success();
}

}  // namespace

Engine::Status Boot(const BootSettings& settings) {
    Content::RegisterAll();
    const std::string scene = settings.scene.empty() ? std::string(Content::BOOT_SCENE) : settings.scene;
    if (!Engine::SceneManager::Exists(scene)) return Engine::Status::Failure("unknown scene '" + scene + "'");

    if (Engine::Status pinned = PinClock(); !pinned.IsOk()) return pinned;
    Engine::Audio::SetHeadless(settings.headless);
    Engine::Browser::SetHeadless(settings.headless);
    Engine::Gallery::SetHeadless(settings.headless);
    if (settings.headless) Engine::Input::SetScreenSize(settings.screenWidth, settings.screenHeight);
    Engine::Input::Install();
    Engine::Graphics::Install();
    Engine::UI::OverlayPresenter::Install();
    // The front doors registered the element types above; registering a type again replaces it,
    // and documents read before would still point at the old one: read every document afresh, as
    // a new process does.
    Engine::UI::DocumentAsset::ClearCache();

    // The profile's store is process-wide: the game reaches it through PersistenceController.
    Engine::Status opened = Core::PersistenceController::Open(settings.storeFile);
    if (!opened.IsOk()) return opened;
    Engine::Log::Info("profile: " + settings.storeFile.string());
    if (!Engine::SceneManager::LoadSceneImmediate(scene)) {
        return Engine::Status::Failure("the scene '" + scene + "' did not load");
    }
    return Engine::Status::Success();
}

Engine::Status Shutdown() {
    Engine::World::Current().Reset();
    Engine::UI::OverlayPresenter::Uninstall();
    Engine::Status saved = Core::PersistenceController::Close();
    Engine::Input::Reset();
    Engine::Audio::Shutdown();
    return saved;
}

}  // namespace App
