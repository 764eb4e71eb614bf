// A player character's shared state: everything other peers must see and the screens follow is
// read and written only through this component. The template wires the single-player form or the
// networked one; traits hold this abstract type, set in the template, and never look it up.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Types/HumanoidAnimationAction.h"
#include "game/core/Types/State.h"

namespace Traits {

class IStateBehavior : public Engine::Component {
public:
    // This peer controls the character and may act for it.
    virtual bool HasAccess() const = 0;

    virtual Types::State GetState() const = 0;
    // A request: the state machine makes the change and records it.
    virtual void SetState(Types::State value) = 0;

    virtual float GetStamina() const = 0;
    virtual void SetStamina(float value) = 0;

    virtual bool GetIsRunning() const = 0;
    virtual void SetIsRunning(bool value) = 0;

    virtual int GetHearts() const = 0;
    virtual void SetHearts(int hearts) = 0;

    virtual Types::HumanoidAnimationAction GetHumanoidAnimationAction() const = 0;
    virtual void SetHumanoidAnimationAction(Types::HumanoidAnimationAction action) = 0;

    // Ice volumes the character is inside.
    virtual int GetIceCount() const = 0;
    virtual void SetIceCount(int value) = 0;

    virtual bool GetInWater() const = 0;
    virtual void SetInWater(bool value) = 0;

    virtual int GetSlowDebuffActive() const = 0;
    virtual void SetSlowDebuffActive(int value) = 0;

    virtual int GetHorseMilkActive() const = 0;
    virtual void SetHorseMilkActive(int value) = 0;

    // An interactable is within reach; setting it shows or hides the interact button.
    virtual bool GetCanInteract() const = 0;
    virtual void SetCanInteract(bool value) = 0;

    // How many altered characters see the character now.
    virtual int GetEyesCount() const = 0;
    virtual void SetEyesCount(int value) = 0;

    virtual bool GetIsDowned() const = 0;
    virtual void SetIsDowned(bool value) = 0;

    virtual int GetSkin() const = 0;
    virtual void SetSkin(int value) = 0;
};

}  // namespace Traits
