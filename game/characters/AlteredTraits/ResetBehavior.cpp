#include "game/characters/AlteredTraits/ResetBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/characters/AlteredTraits/IAlteredState.h"
#include "game/core/Registries/SpawnPointsRegistry.h"

namespace AlteredTraits {

void ResetBehavior::OnTriggerEnter(Engine::Collider& other) {
    // The running copy is put back and the others follow it there: a copy elsewhere that moved itself
    // would also switch on the agent that only the running copy may have.
    if (!other.CompareTag("Reset") || !IAlteredState::RunsHere(gameObject())) return;
    Registries::SpawnPointsRegistry* registry = Registries::SpawnPointsRegistry::Current().Get();
    if (!registry) return;
    const Engine::GameObject* nearest = nullptr;
    float best = 0;
    for (const auto& ref : registry->MainList) {
        const Engine::GameObject* point = ref.Get();
        if (!point) continue;
        const float distance = point->transform().position().Magnitude();
        if (!nearest || distance < best) {
            nearest = point;
            best = distance;
        }
    }
    if (!nearest) return;
    // The agent owns the position while enabled: off for the move, and on again it starts from there.
    if (Agent) Agent->SetEnabled(false);
    transform().SetPosition(nearest->transform().position());
    transform().SetRotation(Engine::Quaternion::Identity());
    if (Agent) Agent->SetEnabled(true);
}

}  // namespace AlteredTraits
