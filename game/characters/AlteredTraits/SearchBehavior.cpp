/*
 * Runs a repeating search for players and steers the character by its result. RunnerUpdate
 * alternates between a search and a timed delay, and turns the body toward the current prey on
 * each update in between. Search casts a ray per living character, picks the nearest player hit,
 * sends MoveBehavior a destination and publishes the sight map. What it leaves in SeePlayer,
 * PlayerId and Distance is read by other behaviors, such as the chord attack. PrevSeePlayer must
 * be copied from SeePlayer before each search, because that is how a fresh loss of sight is told
 * from having seen nobody.
 */
#include "game/characters/AlteredTraits/SearchBehavior.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/characters/AlteredTraits/AlteredTrace.h"
#include "game/characters/AlteredTraits/IMoveBehavior.h"
#include "game/characters/AlteredTraits/NameBehavior.h"
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Core/GameState.h"
#include "game/core/Registries/LiveCharactersRegistry.h"
#include "game/progression/Cards/CardsModifiers.h"

namespace AlteredTraits {

using Attributes::AlteredsStats;
using Engine::Vector3;

namespace {

constexpr float WIGGLE_MIN_DISTANCE = 0.3f;
// The chase weaves up to 1.5 units to either side; at a rate of 2 radians per second one full sway
// takes about 3.14 seconds.
constexpr float WIGGLE_WIDTH = 1.5f;
constexpr float WIGGLE_RATE = 2.0f;

}  // namespace

void SearchBehavior::Awake() {
    AddTimerAction(
        DELAY, nullptr, [this] { _isDelayed = false; }, AlteredsStats::TICK, false, [this] { _isDelayed = true; });
}

// A custom range wins over the lighting, and with no game state the lit range applies.
float SearchBehavior::Range() const {
    if (_customRangeSet) return _customRange;
    const Core::GameState* state = Core::GameState::Current();
    return !state || state->IsLightOn ? AlteredsStats::RANGE : AlteredsStats::DARK_RANGE;
}

void SearchBehavior::RunnerUpdate(float deltaTime) {
    RunnerTimerBehaviour::RunnerUpdate(deltaTime);
    if (_state == State::None) {
        // While movement is stopped the search is skipped but the delay still runs, so the last
        // sighting stays in force until a later tick.
        if (!MoveBehavior || !MoveBehavior->IsStopped()) {
            PrevSeePlayer = SeePlayer;
            Search();
        }
        _state = State::Delay;
        ExecuteAction(DELAY);
    } else if (!_isDelayed) {
        // Only the state changes here; the search itself comes on the next update.
        _state = State::None;
    }
    if (!_hasNearestTarget) return;
    // The prey may be gone by now: then there is nothing to turn to.
    Engine::GameObject* target = _nearestTarget.Get();
    if (!target || target->IsBeingDestroyed()) return;
    // About the vertical axis only: a prey standing higher (a player's root rides above the floor) would
    // tip the body back, and a tipped body's trigger swings off the prey it keeps biting.
    Vector3 look = target->transform().position() - transform().position();
    look.y = 0;
    // Prey straight above or below leaves no heading to turn to.
    if (look.SqrMagnitude() <= 0) return;
    // Each update covers a share of the turn that remains: at the default RotationD of 2, a 0.05
    // second step takes a tenth of it, so the turn slows as it closes.
    transform().SetLocalRotation(Engine::Quaternion::Lerp(
        transform().localRotation(), Engine::Quaternion::LookRotation(look), RotationD * deltaTime));
}

// The timer, its flag and the state are cleared together so that the next RunnerUpdate goes
// straight to its search branch. PrevTargetPos may stay, because Search reads it only when
// PrevSeePlayer is true.
void SearchBehavior::HandOver() {
    StopAction(DELAY);
    _isDelayed = false;
    _state = State::None;
    SeePlayer = false;
    PrevSeePlayer = false;
    PlayerId = 0;
    Distance = NOBODY;
    _hasNearestTarget = false;
    _nearestTarget.Reset();
}

void SearchBehavior::ResetTargets() {
    Registries::LiveCharactersRegistry* registry = Registries::LiveCharactersRegistry::Current().Get();
    const size_t count = registry ? registry->MainList.size() : 0;
    bool same = _targets.size() == count;
    for (size_t i = 0; same && i < count; ++i) {
        // An empty reference counts toward the list's size but gets no entry, so while one is
        // listed the map is rebuilt at each search.
        const Engine::GameObject* character = registry->MainList[i].Get();
        same = character && _targets.count(character->GetInstanceID()) > 0;
    }
    if (!same) {
        _targets.clear();
        for (size_t i = 0; i < count; ++i) {
            if (const Engine::GameObject* character = registry->MainList[i].Get()) {
                _targets.emplace(character->GetInstanceID(), false);
            }
        }
    }
    for (auto& entry : _targets) entry.second = false;
}

void SearchBehavior::Search() {
    ResetTargets();
    const Vector3 position = transform().position();
    const Vector3 eye = position + Vector3(0, EYE_HEIGHT, 0);
    const Vector3 forward = transform().forward();
    const float range = Range();

    Engine::GameObject* nearest = nullptr;
    float nearestDistance = 0;
    Registries::LiveCharactersRegistry* registry = Registries::LiveCharactersRegistry::Current().Get();
    const size_t count = registry ? registry->MainList.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        const Engine::GameObject* character = registry->MainList[i].Get();
        if (!character) continue;
        // The ray starts at eye height and aims a little above the character's root, not at the
        // root itself.
        const Vector3 aim = character->transform().position() + Vector3(0, AIM_HEIGHT, 0) - eye;
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(eye, aim, range, SIGHT_MASK, hit)) continue;
        // A wall or a prop in the way, or a downed player (no longer tagged "Player"), is not seen.
        Engine::GameObject& seen = hit.gameObject();
        if (!seen.CompareTag("Player")) continue;
        // The front half-space is seen to the full range; a player exactly sideways or behind is
        // noticed only within CLOSE_RANGE.
        if (Vector3::Dot(forward, aim) <= 0 && hit.distance > AlteredsStats::CLOSE_RANGE) continue;
        // The entry marked belongs to the object the ray hit, which can be a different player
        // standing in the line.
        _targets[seen.GetInstanceID()] = true;
        if (!nearest || hit.distance < nearestDistance) {
            nearest = &seen;
            nearestDistance = hit.distance;
        }
    }

    const bool tracing = Tracing();
    if (nearest) {
        const Vector3 target = nearest->transform().position();
        PrevTargetPos = target;
        Vector3 destination = target;
        if (WiggleEnabled && nearestDistance > WIGGLE_MIN_DISTANCE) {
            Vector3 flat = target - position;
            flat.y = 0;
            // Flattening the line first keeps the sideways offset horizontal even when the prey
            // stands higher or lower.
            const Vector3 side = Vector3::Cross(flat.Normalized(), Vector3::Up());
            destination += side * (WIGGLE_WIDTH * std::sin(WIGGLE_RATE * Engine::Time::time()));
        }
        if (MoveBehavior) MoveBehavior->SetDestination(destination);
        const Core::GameState* state = Core::GameState::Current();
        // With this card the prey's true position, without the weave, is announced at each search
        // that sees someone.
        if (state && Cards::CardsModifiers::HasCard(state->StackCards, Types::Cards::AlteredsCoordination)) {
            Core::EventEmitter::EmitWarning(target);
        }
        _nearestTarget = nearest;
        PlayerId = nearest->GetInstanceID();
        Distance = nearestDistance;
        if (tracing) {
            TraceAltered(gameObject(), "altered_sight",
                         {Engine::Field("who", PlayerId), Engine::Field("whoName", nearest->name()),
                          Engine::Field("distance", Distance)});
            // Where it is too: with the players' own positions the chase can be judged from a trace.
            TraceAltered(gameObject(), "altered_chase",
                         {Engine::Field("target", PlayerId), Engine::Field("x", destination.x),
                          Engine::Field("z", destination.z), Engine::Field("from_x", position.x),
                          Engine::Field("from_z", position.z)});
        }
    } else {
        // The largest float fails any "close enough" test. PlayerId is left alone and still names
        // the last player seen.
        Distance = NOBODY;
        // True only on the first search after a loss, so the follow destination is given once and
        // not renewed.
        if (PrevSeePlayer) {
            const Vector3 direction = (PrevTargetPos - position).Normalized();
            Engine::RaycastHit hit;
            // The walk goes on past the point of loss, along the same line, until an obstacle or
            // the full follow range: a hit at 4 units gives a length of 3.95, just short of the
            // surface.
            const float length = Engine::Physics::Raycast(eye, direction, AlteredsStats::FOLLOW_RANGE, SIGHT_MASK, hit)
                                     ? hit.distance - FOLLOW_MARGIN
                                     : AlteredsStats::FOLLOW_RANGE;
            const Vector3 destination = position + direction * length;
            if (MoveBehavior) MoveBehavior->SetDestination(destination);
            if (tracing) {
                TraceAltered(gameObject(), "altered_follow",
                             {Engine::Field("target", PlayerId), Engine::Field("x", destination.x),
                              Engine::Field("z", destination.z)});
            }
        }
    }
    _hasNearestTarget = nearest != nullptr;
    const Types::AlteredName name = NameBehavior ? NameBehavior->SelfName : Types::AlteredName::Vexlo;
    // Sent after each search, even when nobody was seen. SeePlayer is updated only afterwards, so
    // code called from within this event still reads the previous value.
    Core::EventEmitter::EmitEyesUpdate(gameObject().GetInstanceID(), _targets, name);
    bool any = false;
    for (const auto& entry : _targets) any = any || entry.second;
    SeePlayer = any;
}

}  // namespace AlteredTraits
