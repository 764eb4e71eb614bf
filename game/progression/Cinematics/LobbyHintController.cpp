/*
 * Runs a scripted sequence in the lobby: it swaps the player's camera for its own, flies that
 * between two poses, pushes a hint screen, waits for the hint event, then swaps back and draws the
 * guide. The event's handler only raises _hintCount, which the coroutine polls. The shown flag is
 * tested at enabling and set as the last step, so a sequence cut short leaves it unset.
 */
#include "game/progression/Cinematics/LobbyHintController.h"

#include <map>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/Types/UIContextStrings.h"
#include "game/core/UI/UIController.h"
#include "game/progression/Guide/GuideRenderer.h"

namespace Cinematics {

LobbyHintController::LobbyHintController() {
    _bus.Follow(this, Core::EventEmitter::OnHintNext, &LobbyHintController::HandleHint);
}

void LobbyHintController::OnEnable() {
    // Cleared before subscribing, so that a count left from an earlier enabling cannot end the
    // wait in DoHint at once.
    _hintCount = 0;
    _bus.Subscribe();
    const Core::GameState* game = Core::GameState::Current();
    if (game && !game->IsLobbyHintShown()) StartRoutine(DoHint());
}

Engine::Routine LobbyHintController::DoHint() {
    // The component can be enabled before the lobby state is reached; a missing game state keeps
    // it waiting too.
    co_await Engine::WaitUntil([] {
        const Core::GameState* game = Core::GameState::Current();
        return game && game->state == Types::State::Lobby;
    });
    co_await Engine::EndOfFrame{};

    // Remembered because this same camera has to be switched back on after the hint.
    _playerCamera = Registries::CameraRegistry::First();
    if (Engine::GameObject* player = _playerCamera.Get()) player->SetActive(false);
    if (Camera) Camera->SetActive(true);
    co_await Engine::WaitForSeconds{FLIGHT_DELAY};

    {
        Engine::Ref<Engine::Transform> flown = Camera ? &Camera->transform() : nullptr;
        Engine::Routine flight = Common::Coroutines::TransformLerp(flown, CameraFrom, CameraTo, FLIGHT_TIME, 0);
        co_await flight;
    }
    Core::EventEmitter::EmitSound(Types::SClip::SlideProjector);
    if (UI::UIController* screens = UI::UIController::Current()) {
        UI::UIContext context;
        context.Strings = std::map<std::string, std::string>{
            {std::string(Engine::ToString(Types::UIContextStrings::HintLine)), std::string(HINT)}};
        screens->Push(Types::UIName::Hint, std::move(context));
    }
    // Events are counted from OnEnable on, so one that came during the flight ends this wait
    // without another.
    co_await Engine::WaitUntil([this] { return _hintCount > 0; });

    if (Camera) Camera->SetActive(false);
    if (Engine::GameObject* player = _playerCamera.Get()) player->SetActive(true);
    std::vector<Engine::Vector3> points;
    for (const auto& point : GuidePath) {
        if (point) points.push_back(point->position());
    }
    Guide::GuideRenderer::Render(points, &transform(), GuideMaterial);
    if (Core::GameState* game = Core::GameState::Current()) game->SetIsLobbyHintShown(true);
}

}  // namespace Cinematics
