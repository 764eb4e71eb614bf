// Everything a process keeps beyond its objects, put back as a fresh process has it: the one list
// of process-wide state the tests reset between cases, each item through its own module's reset.
//
// A test executable resets only the modules it links (the build defines HALVANE_LINKS_<LIBRARY>
// for each). Objects go first, so that their OnDisable and OnDestroy still find the services they
// leave; then the game's statics; then the engine's services and caches. A state that gains a
// reset belongs here, not in a fixture.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

#if HALVANE_LINKS_ENGINE_INPUT
#include "engine/input/Input.h"
#endif
#if HALVANE_LINKS_ENGINE_NAVIGATION
#include "engine/navigation/NavMeshSurface.h"
#endif
#if HALVANE_LINKS_ENGINE_PLATFORM
#include "engine/platform/AdService.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Gallery.h"
#endif
#if HALVANE_LINKS_ENGINE_SERVICES
#include "engine/services/Services.h"
#endif
#if HALVANE_LINKS_ENGINE_AUDIO
#include "engine/audio/Audio.h"
#endif
#if HALVANE_LINKS_ENGINE_RENDER
#include "engine/render/Graphics.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/RenderSettings.h"
#endif
#if HALVANE_LINKS_ENGINE_UI
#include "engine/ui/DocumentAsset.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Picture.h"
#include "engine/ui/StyleSheet.h"
#endif
#if HALVANE_LINKS_GAME_VECTOR
#include "game/vector/SVGRenderer/SVGElement.h"
#endif
#if HALVANE_LINKS_GAME_CORE
#include "game/core/Common/Jobs.h"
#include "game/core/Common/Timestamp.h"
#include "game/core/Core/CoreReducer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/IAnalytics.h"
#include "game/core/Core/PersistenceController.h"
#include "game/core/Core/StartUpServices.h"
#include "game/core/Metrics/FPSController.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/AudioListenerRegistry.h"
#include "game/core/Registries/BarrelPointRegistry.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Registries/ControlledCharacterRegistry.h"
#include "game/core/Registries/DiscPointRegistry.h"
#include "game/core/Registries/ElevatorCharactersRegistry.h"
#include "game/core/Registries/ItemBoxPointRegistry.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "game/core/Registries/MachinePointsRegistry.h"
#include "game/core/Registries/MachineRegistry.h"
#include "game/core/Registries/SpawnPointsRegistry.h"
#include "game/core/Registries/SpawnableRegistry.h"
#include "game/core/Registries/TVPointRegistry.h"
#include "game/core/Registries/WalkPointRegistry.h"
#endif
#if HALVANE_LINKS_GAME_ONLINE
#include "game/online/Common/SessionKey.h"
#include "game/online/External/AuthController.h"
#include "game/online/External/OnlineBackend.h"
#include "game/online/External/ReviewController.h"
#endif

namespace Testing {

inline void ResetAll() {
    // The objects, their routines, the frame hooks and the clock.
    Engine::World::Current().Reset();
    Engine::SceneManager::ResetForTests();
    Engine::Templates::ResetForTests();

#if HALVANE_LINKS_GAME_CORE
    // What a close loses is in the log; the tests about it ask Close themselves.
    static_cast<void>(Core::PersistenceController::Close());
    Common::Jobs::ClearForTests();
    Common::Timestamp::ResetForTests();
    Common::Timestamp::SetClockForTests(std::nullopt);
    Metrics::FPSController::Enabled = true;
    Metrics::FPSController::FPS = 0;
    Registries::AlteredRegistry::ResetForTests();
    Registries::AudioListenerRegistry::ResetForTests();
    Registries::BarrelPointRegistry::ResetForTests();
    Registries::CameraRegistry::ResetForTests();
    Registries::ControlledCharacterRegistry::ResetForTests();
    Registries::DiscPointRegistry::ResetForTests();
    Registries::ElevatorCharactersRegistry::ResetForTests();
    Registries::ItemBoxPointRegistry::ResetForTests();
    Registries::LiveCharactersRegistry::ResetForTests();
    Registries::MachinePointsRegistry::ResetForTests();
    Registries::MachineRegistry::ResetForTests();
    Registries::SpawnPointsRegistry::ResetForTests();
    Registries::SpawnableRegistry::ResetForTests();
    Registries::TVPointRegistry::ResetForTests();
    Registries::WalkPointRegistry::ResetForTests();
    // What the subsystems register in the core at start-up (Content::RegisterAll and the like):
    // a test that wants a subsystem's states or services registers them itself.
    Core::CoreReducer::ResetStatesForTests();
    Core::StartUpServices::InitAds = nullptr;
    Core::StartUpServices::ResetSkinMaterials = nullptr;
    Core::StartUpServices::InitLeaderboard = nullptr;
    // Until a test or the start-up fills it again, analytics are dropped, as before any start-up.
    Core::IAnalytics::Install(nullptr);
    // Last of the game's: the objects above have removed theirs, this drops what tests added.
    Core::EventEmitter::RemoveAllListeners();
#endif
#if HALVANE_LINKS_GAME_ONLINE
    External::ReviewController::ResetForTests();
    External::AuthController::ResetForTests();
    Common::SessionKey::ResetForTests();
    External::OnlineBackend::Install(nullptr);
    External::OnlineBackend::SetClockForTests(nullptr);
#endif
#if HALVANE_LINKS_GAME_VECTOR
    PlimbeStudios::SVGRenderer::SVGElement::ClearAssetCache();
#endif

#if HALVANE_LINKS_ENGINE_UI
    Engine::UI::DocumentAsset::ClearCache();
    Engine::UI::StyleSheet::ClearCache();
    Engine::UI::Picture::ClearCache();
    Engine::UI::Panel::ResetSafeArea();
    Engine::UI::Panel::SetPresenter(nullptr);
#endif
#if HALVANE_LINKS_ENGINE_RENDER
    Engine::RenderSettings::Reset();
    Engine::Overlay2D::Clear();
    Engine::Graphics::SetDevice(nullptr);
    Engine::Graphics::SetQuality({});
#endif
#if HALVANE_LINKS_ENGINE_AUDIO
    // Headless: no test opens a sound device unless it asks for one.
    Engine::Audio::Shutdown();
    Engine::Audio::SetHeadless(true);
#endif
#if HALVANE_LINKS_ENGINE_INPUT
    Engine::Input::Reset();
#endif
#if HALVANE_LINKS_ENGINE_NAVIGATION
    Engine::NavMeshSurface::ClearPieceCache();
#endif
#if HALVANE_LINKS_ENGINE_PLATFORM
    // Headless: no test opens a browser unless it asks for one.
    Engine::Browser::ResetForTests();
    Engine::Gallery::ResetForTests();
    Engine::AdService::Reset();
#endif
#if HALVANE_LINKS_ENGINE_SERVICES
    // Offline, as a process that was never connected; answers still on their way are dropped.
    Engine::Services::Connection::Reset();
#endif
    Engine::Trace::DisableAll();
    Engine::Trace::SetOutput(nullptr);
    Engine::Random::ReloadEnvironmentSeed();
    Engine::Log::SetEcho(true);
}

}  // namespace Testing
