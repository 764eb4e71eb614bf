/*
 * Pays out mind once and then plays a short flight before the object goes. The Interact press and
 * the suction event both lead to Take, where _taken lets only the first through. Take grants and
 * announces the amount at once, then leaves the movement to a timed routine that poses Effect
 * through FlyStep and finally asks for the despawn.
 */
#include "game/world/Interactable/Disc.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/core/Common/Coroutines.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/world/Interactable/UsedUp.h"
#include "game/world/Interactable/WorldTrace.h"

namespace Interactable {

void Disc::OnEnable() { Core::EventEmitter::OnTrySuckItem.Add(this, &Disc::HandleTrySuckItem); }

void Disc::OnDisable() { Core::EventEmitter::OnTrySuckItem.Remove(this, &Disc::HandleTrySuckItem); }

InteractParams Disc::StartInteract() {
    Take();
    return {};
}

void Disc::HandleTrySuckItem(Engine::GameObject* sucker, int id) {
    (void)sucker;
    // The event reaches every enabled disc, so each one compares the id with its own.
    if (id == gameObject().GetInstanceID()) Take();
}

void Disc::Take() {
    if (_taken) return;
    _taken = true;
    // With 10 and 25 the draw adds 0 to 14, giving 10 to 24.
    const int value = MinValue + _random.Range(0, MaxValue - MinValue);
    if (Core::GameState* game = Core::GameState::Current()) game->SetMind(game->Mind() + value);
    Trace("pickup", {Engine::Field("kind", "Mind"), Engine::Field("amount", value), Engine::Field("object", name())});
    Core::EventEmitter::EmitPickup(Types::Pickup::Mind, value);
    Core::EventEmitter::EmitReach(false);
    Core::EventEmitter::EmitRestricInteract(&gameObject());
    SwitchTriggersOff(gameObject());

    if (DickRenderer) DickRenderer->SetEnabled(false);
    if (Effect) Effect->SetActive(true);
    Core::EventEmitter::EmitSound(Types::SClip::Disc);
    StartRoutine(Common::Coroutines::TimerAction([this](float t) { FlyStep(t); }, FLY_TIME, FLY_STEP,
                                                 [this] { Core::EventEmitter::EmitDespawn(&gameObject()); }));
}

void Disc::FlyStep(float t) {
    if (!Effect) return;
    // At t = 0.5 the sine is 1, so height is 20 and scale 1; at 0 and 1 they are 0 and 0.1. The
    // clamp removes a tiny negative sine from rounding at t = 1.
    const float a = std::clamp(std::sin(Engine::Mathf::PI * t), 0.0f, 1.0f);
    Engine::Transform& effect = Effect->transform();
    effect.SetLocalPosition({0, FLY_HEIGHT * a, 0});
    const float scale = 0.1f + 0.9f * a;
    effect.SetLocalScale({scale, scale, scale});
    // The turn builds on the previous pose, while position and scale are computed afresh from t.
    effect.SetLocalRotation(effect.localRotation() * Engine::Quaternion::Euler(0, 0, FLY_TURN));
}

}  // namespace Interactable
