/*
 * Pays out Mind at intervals and counts full watches while the character stays in an
 * "Intelligence" volume. OnTriggerStay raises a flag that RunnerUpdate uses up, so both timers
 * stand still on ticks without a report. Leaving the volume also clears the watch time, but not
 * the delay before the next gain.
 */
#include "game/characters/Traits/IntelligenceListenBehavior.h"

#include "engine/physics/Collider.h"
#include "game/core/Attributes/TVAttributes.h"
#include "game/core/Core/CountersController.h"
#include "game/core/Core/EventEmitter.h"
#include "game/core/Core/GameState.h"

namespace Traits {

void IntelligenceListenBehavior::OnTriggerStay(Engine::Collider& other) {
    if (other.CompareTag("Intelligence")) _canListen = true;
}

void IntelligenceListenBehavior::OnTriggerExit(Engine::Collider& other) {
    if (!other.CompareTag("Intelligence")) return;
    _canListen = false;
    _listenTime = 0.0f;
}

void IntelligenceListenBehavior::RunnerUpdate(float deltaTime) {
    // Listening lasts only while the contact is reported, one report a tick.
    if (!_canListen) return;
    _canListen = false;
    if (_delay <= 0.0f) {
        // Range leaves out its upper bound: 1 and 3 give 1 or 2. Equal or reversed bounds give
        // MinValue.
        const int amount = MaxValue > MinValue ? _random.Range(MinValue, MaxValue) : MinValue;
        if (Core::GameState* game = Core::GameState::Current()) game->SetMind(game->Mind() + amount);
        Core::EventEmitter::EmitPickup(Types::Pickup::Mind, amount);
        _delay = DELAY;
    } else {
        _delay -= deltaTime;
    }
    _listenTime += deltaTime;
    if (_listenTime >= Attributes::TVAttributes::ENABLE_TIME - 0.5f) {
        Core::CountersController::Inc(Types::Counter::FullTvWatch);
        _listenTime = 0.0f;
    }
}

}  // namespace Traits
