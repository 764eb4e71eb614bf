// On each of Chordy's skins: when the skin becomes the one shown, points the chord at its arms.
#pragma once

#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/characters/Traits/ChordyBehavior.h"

namespace Traits {

class ChordyToggler : public Engine::Component {
public:
    Engine::Ref<Traits::ChordyBehavior> ChordyBehavior;
    // These are handed over on enabling, so a later change here does not reach the chord until the
    // skin is enabled again.
    Engine::Ref<Engine::TwoBoneIKConstraint> LeftConstraint;
    Engine::Ref<Engine::TwoBoneIKConstraint> RightConstraint;
    Engine::Ref<Engine::GameObject> RightTarget;
    Engine::Vector3 PlayFromPos;
    Engine::Quaternion PlayFromRot;
    Engine::Vector3 PlayToPos;
    Engine::Quaternion PlayToRot;

protected:
    // All seven values are copied together, so the arms and the strum's poses come from the same
    // skin. Disabling takes nothing back: the values stay until another skin's toggler overwrites
    // them.
    void OnEnable() override {
        Traits::ChordyBehavior* chord = ChordyBehavior.Get();
        if (!chord) return;
        chord->LeftConstraint = LeftConstraint;
        chord->RightConstraint = RightConstraint;
        chord->RightTarget = RightTarget;
        chord->PlayFromPos = PlayFromPos;
        chord->PlayFromRot = PlayFromRot;
        chord->PlayToPos = PlayToPos;
        chord->PlayToRot = PlayToRot;
    }
};

}  // namespace Traits
