// The single-player altered state: plain fields, nothing happens on a write.
#pragma once

#include "game/characters/AlteredTraits/IAlteredState.h"

namespace AlteredTraits {

// Keeps the altered character's state in its own members, each getter returning what its setter
// last stored or the initial value before that. Nothing ties the values together: storing a
// warning position does not raise its flag, so each needs its own call.
class SpAlteredState : public IAlteredState {
public:
    // Granted unconditionally, as the values live in this object and no other owner has to be
    // asked.
    bool HasAccess() const override { return true; }
    Types::HumanoidAnimationAction GetAnimationAction() const override { return _humanoidAnimationAction; }
    void SetAnimationAction(Types::HumanoidAnimationAction value) override { _humanoidAnimationAction = value; }
    bool GetHasWarningPosition() const override { return _hasWarningPosition; }
    void SetHasWarningPosition(bool value) override { _hasWarningPosition = value; }
    Engine::Vector3 GetWarningPosition() const override { return _warningPosition; }
    void SetWarningPosition(Engine::Vector3 value) override { _warningPosition = value; }
    bool GetIsHiding() const override { return _isHiding; }
    void SetIsHiding(bool value) override { _isHiding = value; }

private:
    Types::HumanoidAnimationAction _humanoidAnimationAction = Types::HumanoidAnimationAction::Idle;
    bool _hasWarningPosition = false;
    Engine::Vector3 _warningPosition;
    bool _isHiding = false;
};

}  // namespace AlteredTraits
