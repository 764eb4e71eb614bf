/*
 * Compares a snapshot of the state access with the previous one on each fixed step and traces just
 * the fields that differ. A separate timer traces the position. Both need a state access and
 * tracing to be on for this object.
 */
#include "game/characters/Traits/TraceBehavior.h"

#include <cmath>
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/Traits/CharacterTrace.h"

namespace Traits {

namespace {

// Matched by position with the values in FixedUpdate. The assertion there checks the count but not
// the order, so a field must be added or moved in both lists alike.
constexpr std::array<const char*, 13> NAMES = {
    "State",           "Stamina",     "IsRunning", "Hearts",   "Animation", "IceCount", "InWater", "SlowDebuffActive",
    "HorseMilkActive", "CanInteract", "EyesCount", "IsDowned", "Skin"};

Engine::TraceValue Int(int value) { return Engine::TraceValue{static_cast<int64_t>(value)}; }

}  // namespace

void TraceBehavior::FixedUpdate() {
    if (!StateBehavior || !Tracing(gameObject())) {
        // Forgetting the snapshot makes all fields be written again once tracing resumes, so the
        // trace starts from a full state.
        _seen = false;
        return;
    }
    const IStateBehavior& state = *StateBehavior;
    // Rounded down to the step: 87 is written as 80, and the next entry comes when stamina falls
    // below 80, as 70.
    const float staminaStep = std::floor(state.GetStamina() / STAMINA_STEP) * STAMINA_STEP;
    const std::array<Engine::TraceValue, VALUES> now = {
        Engine::TraceValue{std::string(Engine::ToString(state.GetState()))},
        Int(static_cast<int>(staminaStep)),
        Engine::TraceValue{state.GetIsRunning()},
        Int(state.GetHearts()),
        Engine::TraceValue{std::string(Engine::ToString(state.GetHumanoidAnimationAction()))},
        Int(state.GetIceCount()),
        Engine::TraceValue{state.GetInWater()},
        Int(state.GetSlowDebuffActive()),
        Int(state.GetHorseMilkActive()),
        Engine::TraceValue{state.GetCanInteract()},
        Int(state.GetEyesCount()),
        Engine::TraceValue{state.GetIsDowned()},
        Int(state.GetSkin()),
    };
    static_assert(NAMES.size() == VALUES);
    for (int i = 0; i < VALUES; ++i) {
        if (_seen && now[i] == _last[i]) continue;
        Trace(gameObject(), "access", {Engine::Field("field", NAMES[i]), {"value", now[i]}});
    }
    _last = now;
    _seen = true;

    _sincePosition += Engine::Time::fixedDeltaTime();
    if (_sincePosition >= POSITION_PERIOD) {
        // Subtracting keeps the overshoot, so the entries do not drift later with each period.
        _sincePosition -= POSITION_PERIOD;
        const Engine::Vector3 p = transform().position();
        Trace(gameObject(), "position", {Engine::Field("x", p.x), Engine::Field("y", p.y), Engine::Field("z", p.z)});
    }
}

}  // namespace Traits
