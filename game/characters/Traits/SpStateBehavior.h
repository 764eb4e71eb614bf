// The single-player state access: the run's values live in GameState (the screens read them there
// and the per-floor reset restores them), the rest belongs to this one character object.
#pragma once

#include "game/characters/Traits/IStateBehavior.h"

namespace Traits {

class SpStateBehavior : public IStateBehavior {
public:
    bool HasAccess() const override { return true; }

    Types::State GetState() const override;
    void SetState(Types::State value) override;

    float GetStamina() const override;
    void SetStamina(float value) override;

    bool GetIsRunning() const override;
    void SetIsRunning(bool value) override;

    int GetHearts() const override;
    void SetHearts(int hearts) override;
    // The run's hearts become `hearts` through GameState's operations that own them (nothing without a
    // GameState); the networked state's authority writes them the same way.
    static void SetRunHearts(int hearts);

    Types::HumanoidAnimationAction GetHumanoidAnimationAction() const override { return _humanoidAnimationAction; }
    void SetHumanoidAnimationAction(Types::HumanoidAnimationAction action) override {
        _humanoidAnimationAction = action;
    }

    int GetIceCount() const override { return _iceCounter; }
    void SetIceCount(int value) override { _iceCounter = value; }

    bool GetInWater() const override { return _inWater; }
    void SetInWater(bool value) override;

    int GetSlowDebuffActive() const override { return _slowDebuffActive; }
    void SetSlowDebuffActive(int value) override { _slowDebuffActive = value; }

    int GetHorseMilkActive() const override { return _horseMilkActive; }
    void SetHorseMilkActive(int value) override { _horseMilkActive = value; }

    bool GetCanInteract() const override { return _canInteract; }
    // Raises OnReach on every call, also when the value stays.
    void SetCanInteract(bool value) override;

    int GetEyesCount() const override;
    void SetEyesCount(int value) override;

    bool GetIsDowned() const override { return _isDowned; }
    // Also retags the object: "PlayerDowned" while downed, "Player" otherwise.
    void SetIsDowned(bool value) override;

    int GetSkin() const override { return _skin; }
    void SetSkin(int value) override { _skin = value; }

private:
    Types::HumanoidAnimationAction _humanoidAnimationAction = Types::HumanoidAnimationAction::Idle;
    int _iceCounter = 0;
    bool _inWater = false;
    int _slowDebuffActive = 0;
    int _horseMilkActive = 0;
    bool _canInteract = false;
    int _skin = 0;
    bool _isDowned = false;
};

}  // namespace Traits
