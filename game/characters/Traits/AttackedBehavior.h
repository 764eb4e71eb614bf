// Applies the attacks of altered characters and of the cold: oil theft, lost hearts, and at no
// hearts left being downed (online) or knocked out.
#pragma once

#include "engine/core/Object.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/characters/Traits/SeenBehavior.h"
#include "game/core/Types/AttackType.h"

namespace Traits {

class AttackedBehavior : public Engine::Component {
public:
    Engine::Ref<IStateBehavior> StateBehavior;
    // A character at zero hearts is downed instead of knocked out.
    bool DownedEnabled = false;
    Engine::Ref<SeenBehavior> Seen;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleAttack(int attackerId, int targetId, Types::AttackType type, int attack);
    void RaiseHitEffect(int attackerId);
    void KnockOut();
};

}  // namespace Traits
