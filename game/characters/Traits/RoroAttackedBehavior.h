// Roro's hits: an attack fells her for a while instead of costing hearts, and she cannot be felled
// again until a moment after she is up.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "game/characters/Traits/FallBehavior.h"
#include "game/core/Common/TimerBehaviour.h"
#include "game/core/Types/AttackType.h"

namespace Traits {

class RoroAttackedBehavior : public Common::TimerBehaviour {
public:
    // The fall itself runs on the fall trait's own timer, so a banana peel and a hit make one fall
    // that lasts from the latest of them; this trait times only the grace after it.
    ENGINE_NAMED_NESTED_ENUM(Actions, FALL_TIMEOUT = 1);

    // The grace beyond the fall.
    static constexpr float TIMEOUT_D = 0.5f;

    Engine::Ref<Traits::FallBehavior> FallBehavior;

    bool IsFallTimeout() const { return _isFallTimeout; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleAttack(int attackerId, int targetId, Types::AttackType type, int attack);

    bool _isFallTimeout = false;
};

}  // namespace Traits
