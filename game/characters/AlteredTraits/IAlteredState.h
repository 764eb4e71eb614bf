// The little state of an altered character that every peer must see alike: the body action, a pending
// warning order and Razzy's disguise. Traits reach it only through this class, never an implementation.
// It also tells whether this game runs the character: offline always, online only the peer that holds
// it, where alone its traits decide (a copy elsewhere still meets players and peels in its own world).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Types/HumanoidAnimationAction.h"

namespace AlteredTraits {

class IAlteredState : public Engine::Component {
public:
    virtual bool HasAccess() const = 0;
    // Whether this game runs `character`; one without a state (a bare rig) runs where it stands.
    static bool RunsHere(const Engine::GameObject& character);

    virtual Types::HumanoidAnimationAction GetAnimationAction() const = 0;
    virtual void SetAnimationAction(Types::HumanoidAnimationAction value) = 0;
    virtual bool GetHasWarningPosition() const = 0;
    virtual void SetHasWarningPosition(bool value) = 0;
    virtual Engine::Vector3 GetWarningPosition() const = 0;
    virtual void SetWarningPosition(Engine::Vector3 value) = 0;
    virtual bool GetIsHiding() const = 0;
    virtual void SetIsHiding(bool value) = 0;
};

}  // namespace AlteredTraits
