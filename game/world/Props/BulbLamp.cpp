/*
 * Listens for light toggles while enabled and swaps the bulb's shared material; enabling alone
 * leaves the material as it was.
 */
#include "game/world/Props/BulbLamp.h"

#include "engine/render/Renderer.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Props {

void BulbLamp::OnEnable() { Core::EventEmitter::OnLightToggle.Add(this, &BulbLamp::HandleLightToggle); }

void BulbLamp::OnDisable() { Core::EventEmitter::OnLightToggle.Remove(this, &BulbLamp::HandleLightToggle); }

void BulbLamp::HandleLightToggle() {
    if (!Renderer) return;
    const Core::GameState* gameState = Core::GameState::Current();
    // Without a GameState the lamp counts as lit.
    const bool on = !gameState || gameState->IsLightOn;
    Renderer->SetSharedMaterialAt(0, on ? LightOnMaterial : LightOffMaterial);
}

}  // namespace Props
