/*
 * Plays a single programme on a room's screens, with warnings while it runs. StartInteract marks
 * the TV as used and sets the time in State; RunnerUpdate counts that time down, changes pictures
 * and raises warnings. FixedUpdate watches the same time separately and switches emitter, sound
 * and screens when the programme starts or ends.
 */
#include "game/world/Interactable/TV.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/core/Attributes/TVAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Core/IAnalytics.h"
#include "game/world/Interactable/ITVState.h"
#include "game/world/Interactable/WorldTrace.h"

namespace Interactable {

void TV::Awake() {
    if (!State) Engine::Log::Error("TV on '" + name() + "': no State; the TV does nothing until one is set");
}

InteractParams TV::StartInteract() {
    if (!State) return {};
    if (State->GetHasBeenEnabled()) {
        // One programme per TV: it plays or has played.
        Trace("interact_refused", {Engine::Field("object", name()), Engine::Field("reason", "shown")});
        return {};
    }
    // Nothing here clears this mark, so a press after the programme has ended is refused too.
    State->SetHasBeenEnabled(true);
    State->SetEnableTime(Attributes::TVAttributes::ENABLE_TIME);
    Trace("tv_on", {Engine::Field("object", name()), Engine::Field("seconds", Attributes::TVAttributes::ENABLE_TIME)});
    Core::IAnalytics::Current().LogEvent("tv_enable");
    return {};
}

void TV::RunnerUpdate(float deltaTime) {
    if (!State) return;
    // The programme waits while the player works a machine, shops or reads a hint.
    const Core::GameState* game = Core::GameState::Current();
    if (game && game->state == Types::State::Play && State->GetEnableTime() > 0) {
        State->SetEnableTime(State->GetEnableTime() - deltaTime);
    }
    // Tested after the countdown, so the tick that uses up the time shows no new picture and
    // raises no warning.
    if (State->GetEnableTime() <= 0) return;

    _screenTime -= deltaTime;
    if (_screenTime <= 0) {
        _screenTime = SCREEN_TIME;
        ShowRandomPictures();
    }
    // The delay starts at 0, so the first tick of the programme warns at once; the countdown
    // begins on the next tick.
    if (_warningDelay <= 0) {
        _warningDelay = WARNING_DELAY;
        Core::EventEmitter::EmitWarning(transform().position());
    } else {
        _warningDelay -= deltaTime;
    }
}

void TV::FixedUpdate() {
    if (!State) return;
    const bool isEnabled = State->GetEnableTime() > 0;
    // Only a change goes further. As _prevIsEnabled starts false, a TV that was never used does
    // not get the broken picture.
    if (isEnabled == _prevIsEnabled) return;
    _prevIsEnabled = isEnabled;
    if (MindEmitterObj) MindEmitterObj->SetActive(isEnabled);
    if (Sound) Sound->SetActive(isEnabled);
    if (isEnabled) {
        ShowRandomPictures();
        return;
    }
    for (const auto& renderer : RendererList) {
        if (renderer) renderer->SetSharedMaterialAt(1, BrokenMaterial);
    }
}

void TV::ShowRandomPictures() {
    for (const auto& renderer : RendererList) {
        if (!renderer) continue;
        // Each renderer draws its own picture, so screens may differ or repeat; an empty
        // MaterialList leaves them as they are.
        if (const auto* picture = _random.Choose(MaterialList)) renderer->SetSharedMaterialAt(1, *picture);
    }
}

}  // namespace Interactable
