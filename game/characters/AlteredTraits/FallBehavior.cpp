#include "game/characters/AlteredTraits/FallBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/characters/AlteredTraits/AlteredTrace.h"
#include "game/characters/AlteredTraits/IAlteredState.h"
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Core/EventEmitter.h"
#include "game/world/Pools/ItemsPool.h"
#include "game/world/RunItems/BananaPeel.h"

namespace AlteredTraits {

void FallBehavior::Awake() {
    AddTimerAction(
        GET_UP, nullptr, [this] { HasFallen = false; }, Attributes::AlteredsStats::FALL_TIME, false,
        [this] { HasFallen = true; });
}

void FallBehavior::HandOver() {
    StopAction(GET_UP);
    HasFallen = false;
}

void FallBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (Disabled || !other.CompareTag(RunItems::BananaPeel::TAG)) return;
    Engine::GameObject& peelObject = other.gameObject();
    // Read before the peel goes back to its pool, which may switch it off.
    const RunItems::BananaPeel* peel = peelObject.GetComponent<RunItems::BananaPeel>();
    const bool hasPeel = peel != nullptr;
    const int ownerId = hasPeel ? peel->OwnerId : 0;
    if (Pools::ItemsPool* pool = Pools::ItemsPool::Current()) pool->Release(Types::Items::Banana, &peelObject);
    // Any copy takes up the peel and tells whose it was; the fall is the running copy's, as only there
    // does it get up again.
    if (IAlteredState::RunsHere(gameObject())) {
        ExecuteAction(GET_UP);
        if (Tracing()) TraceAltered(gameObject(), "altered_fall");
    }
    if (hasPeel) Core::EventEmitter::EmitBananaFall(ownerId, gameObject().GetInstanceID());
}

}  // namespace AlteredTraits
