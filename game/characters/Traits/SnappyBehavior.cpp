#include "game/characters/Traits/SnappyBehavior.h"

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/AlteredRegistry.h"
#include "game/core/Registries/CameraRegistry.h"
#include "game/core/UI/UIComponent.h"
#include "game/core/UI/UIController.h"

namespace Traits {

using Core::EventEmitter;

void SnappyBehavior::OnEnable() { EventEmitter::OnSpecial.Add(this, &SnappyBehavior::HandleSpecial); }

// The snapshot's routine dies here; whatever it changed in the rest of the game must not stay so.
void SnappyBehavior::OnDisable() {
    EventEmitter::OnSpecial.Remove(this, &SnappyBehavior::HandleSpecial);
    EndViewfinder();
}

void SnappyBehavior::HandleSpecial() {
    Core::GameState* game = Core::GameState::Current();
    if (!game || !game->IsSnapAvailable) return;
    // Without a camera to stand in for there is no view to hand back afterwards.
    if (!Registries::CameraRegistry::First()) return;
    StartRoutine(DoSnap());
}

Engine::Routine SnappyBehavior::DoSnap() {
    if (Core::GameState* game = Core::GameState::Current()) game->IsSnapAvailable = false;
    _mainCamera = Registries::CameraRegistry::First();
    if (_mainCamera) _mainCamera->SetActive(false);
    if (SnappyCamera) SnappyCamera->SetActive(true);
    if (UI::UIController* ui = UI::UIController::Current()) {
        ui->Push(Types::UIName::Viewfinder);
        _viewfinderShown = true;
    }
    co_await Engine::WaitForSeconds(SHOW_TIME);

    const int reward = PictureReward();
    EventEmitter::EmitSound(Types::SClip::Snap);
    Engine::Time::SetTimeScale(0);
    _timeHeld = true;
    for (int frame = 0; frame < FREEZE_FRAMES; ++frame) co_await Engine::EndOfFrame{};

    EndViewfinder();
    if (reward > 0) {
        if (Core::GameState* game = Core::GameState::Current()) game->SetMind(game->Mind() + reward);
        EventEmitter::EmitPickup(Types::Pickup::Mind, reward);
    }
    co_await Engine::WaitForSeconds(RECHARGE_TIME);

    if (Core::GameState* game = Core::GameState::Current()) game->IsSnapAvailable = true;
    EventEmitter::EmitSpecialAvailableSet();
}

int SnappyBehavior::PictureReward() {
    Engine::Ref<Registries::AlteredRegistry>& registry = Registries::AlteredRegistry::Current();
    if (!registry.IsAlive() || !SnappyCamera) return 0;
    int reward = 0;
    // A copy: nothing in the loop should change the list, but the registry is not ours.
    const Registries::AlteredRegistry::List altereds = registry->MainList;
    for (const auto& altered : altereds) {
        if (altered.IsAlive() && InPicture(*altered)) reward += _random.Range(MIND_FROM, MIND_TO);
    }
    return reward;
}

bool SnappyBehavior::InPicture(Engine::GameObject& altered) const {
    const Engine::Transform& camera = SnappyCamera->transform();
    const Engine::Vector3 origin = camera.position();
    Engine::Vector3 direction = altered.transform().position() - origin;
    const float distance = direction.Magnitude();
    direction = distance > 1e-5f ? direction * (1.0f / distance) : Engine::Vector3::Zero();
    if (Engine::Vector3::Dot(camera.forward(), direction) <= 0) return false;
    // An altered character's only collider is the trigger that meets players and volumes, so the
    // ray must take triggers; yet a trigger blocks no sight, so only solid geometry nearer than the
    // altered character hides it.
    const std::vector<Engine::RaycastHit> hits =
        Engine::Physics::RaycastAll(origin, direction, SNAP_DISTANCE, Engine::Physics::ALL_LAYERS, true);
    for (const Engine::RaycastHit& hit : hits) {
        // The collider may sit on a part of the altered character's body.
        const Engine::Transform& struck = hit.transform();
        if (&struck == &altered.transform() || struck.IsChildOf(&altered.transform())) return true;
        if (!hit.collider->isTrigger()) return false;
    }
    return false;
}

void SnappyBehavior::EndViewfinder() {
    if (_timeHeld) Engine::Time::SetTimeScale(1);
    _timeHeld = false;
    if (_mainCamera) _mainCamera->SetActive(true);
    _mainCamera.Reset();
    if (SnappyCamera) SnappyCamera->SetActive(false);
    if (_viewfinderShown) {
        // Another screen may have been pushed over the viewfinder or taken its place since.
        UI::UIController* ui = UI::UIController::Current();
        UI::UIComponent* shown = ui ? ui->Shown() : nullptr;
        if (shown && shown->UIName == Types::UIName::Viewfinder) ui->Pop();
    }
    _viewfinderShown = false;
}

}  // namespace Traits
