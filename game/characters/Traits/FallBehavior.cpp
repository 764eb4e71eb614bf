/*
 * Turns a banana peel underfoot or an earthquake into the same timed fall. Awake registers one
 * timer action, both causes start it through Fall, and its start and final callbacks switch
 * HasFallen through SetFallen. The earthquake subscription is held only while the component is
 * enabled.
 */
#include "game/characters/Traits/FallBehavior.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/characters/Traits/CharacterTrace.h"
#include "game/core/Attributes/CharactersAttributes.h"
#include "game/core/Core/EventEmitter.h"
#include "game/world/Pools/ItemsPool.h"
#include "game/world/RunItems/BananaPeel.h"

namespace Traits {

namespace {

const std::string& GetUpId() {
    static const std::string id(Engine::ToString(FallBehavior::Actions::GET_UP));
    return id;
}

}  // namespace

// Registered on waking rather than at the first frame: an earthquake may come before it.
void FallBehavior::Awake() {
    Common::TimerActionArgs args;
    args.id = GetUpId();
    args.time = Attributes::CharactersAttributes::FALL_TIME;
    args.StartAction = [this] { SetFallen(true); };
    args.FinalAction = [this] { SetFallen(false); };
    AddTimerAction(std::move(args));
}

void FallBehavior::OnEnable() { Core::EventEmitter::OnEarthquake.Add(this, &FallBehavior::HandleEarthquake); }

void FallBehavior::OnDisable() { Core::EventEmitter::OnEarthquake.Remove(this, &FallBehavior::HandleEarthquake); }

void FallBehavior::Fall() { ExecuteAction(GetUpId()); }

void FallBehavior::HandleEarthquake() {
    Trace(gameObject(), "fall", {Engine::Field("cause", "earthquake")});
    Fall();
}

void FallBehavior::OnTriggerEnter(Engine::Collider& other) {
    // Disabled is checked before the peel is touched, so an immune character leaves it lying for
    // others.
    if (Disabled || !other.CompareTag(BANANA_TAG)) return;
    Engine::GameObject& peel = other.gameObject();
    // Read before the peel goes back to its pool.
    const auto* peelComponent = peel.GetComponent<RunItems::BananaPeel>();
    const bool isPeel = peelComponent != nullptr;
    // An object with the banana tag but no BananaPeel component still knocks the character down;
    // it has no owner to report, so the event at the end is skipped.
    const int ownerId = isPeel ? peelComponent->OwnerId : 0;
    if (Pools::ItemsPool* pool = Pools::ItemsPool::Current()) pool->Release(Types::Items::Banana, &peel);
    Trace(gameObject(), "fall", {Engine::Field("cause", "banana")});
    Fall();
    if (isPeel) Core::EventEmitter::EmitBananaFall(ownerId, gameObject().GetInstanceID());
}

void FallBehavior::SetFallen(bool fallen) {
    // Traced only when the character was really down, so clearing an already clear flag leaves no
    // get_up entry.
    if (!fallen && HasFallen) Trace(gameObject(), "get_up");
    HasFallen = fallen;
}

}  // namespace Traits
