/*
 * The persistent counter decides whether the disk exists: enabling removes it when the counter is
 * above 0, and collecting raises the counter. Otherwise the mesh's resting position is stored for
 * the fixed step to animate around.
 */
#include "game/world/Vexlos/Disk.h"

#include <cmath>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/IAnalytics.h"
#include "game/world/Interactable/WorldTrace.h"

namespace Vexlos {

void Disk::OnEnable() {
    InteractBehavior::OnEnable();
    if (Core::CountersController::Get(Counter) > 0) {
        Engine::Destroy(&gameObject());
        return;
    }
    if (DiskMesh) _originalPos = DiskMesh->transform().localPosition();
    OnInteract = [this] { Collect(); };
}

void Disk::Collect() {
    Core::CountersController::Inc(Counter);
    Core::IAnalytics::Current().LogStringEvent("disk_picked", "name", Engine::ToString(Counter));
    Interactable::Trace("pickup", {Engine::Field("kind", Engine::ToString(Counter)), Engine::Field("amount", 1)});
    // Stops another press from counting the disk twice. Clearing it while it runs works because
    // HandleInteract calls a copy.
    OnInteract = nullptr;
    Engine::Destroy(&gameObject());
}

void Disk::FixedUpdate() {
    if (!DiskMesh) return;
    Engine::Transform& mesh = DiskMesh->transform();
    mesh.SetLocalRotation(mesh.localRotation() * Engine::Quaternion::Euler(0, RotationD, 0));
    // Measured from the stored height, so the bob does not drift: sin(2t) repeats about every 3.14
    // s, and 0.1 moves the mesh 0.1 up and down.
    const float bob = FloatD * std::sin(2 * Engine::Time::fixedTime());
    mesh.SetLocalPosition({_originalPos.x, _originalPos.y + bob, _originalPos.z});
}

}  // namespace Vexlos
