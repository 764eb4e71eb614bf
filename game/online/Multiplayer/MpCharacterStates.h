// The networked states of the five characters with a state of their own, each with its adapter that
// the character's traits hold as its abstract (Traits::CharacterStates.h). An adapter reads its
// property without a spawn test (the declared value until then) and writes it only with authority.
//
// Change callbacks raise per-character bus events carrying the instance id of the character object:
// Chordy's chord, Razzy's disguise and Sam's hearts on the peers that do not run the character (the
// one that does raised its own already), Ssanik's legs on every peer.
#pragma once

#include "game/characters/Traits/CharacterStates.h"
#include "game/online/Multiplayer/NetworkBehaviour.h"

namespace Multiplayer {

class MpBallState : public NetworkBehaviour {
public:
    MpBallState();
    Types::BallAnimationAction GetAnimationAction() const;
    bool SetAnimationAction(Types::BallAnimationAction value);

private:
    Property _animationAction;
};

class MpChordyState : public NetworkBehaviour {
public:
    MpChordyState();
    bool GetIsPlaying() const { return GetBool(_isPlaying); }
    bool SetIsPlaying(bool value) { return HasStateAuthority() && Set(_isPlaying, value); }

private:
    void RenderIsPlaying();
    Property _isPlaying;
};

class MpRazzyState : public NetworkBehaviour {
public:
    MpRazzyState();
    bool GetIsHiding() const { return GetBool(_isHiding); }
    bool SetIsHiding(bool value) { return HasStateAuthority() && Set(_isHiding, value); }

private:
    void RenderIsHiding();
    Property _isHiding;
};

class MpSamState : public NetworkBehaviour {
public:
    MpSamState();
    int GetHearts() const { return GetInt(_hearts); }
    bool SetHearts(int value) { return HasStateAuthority() && Set(_hearts, int32_t{value}); }

private:
    void RenderHearts();
    Property _hearts;
};

class MpSsanikState : public NetworkBehaviour {
public:
    MpSsanikState();
    bool GetIsLeftLegMoving() const { return GetBool(_left); }
    bool SetIsLeftLegMoving(bool value) { return HasStateAuthority() && Set(_left, value); }
    bool GetIsRightLegMoving() const { return GetBool(_right); }
    bool SetIsRightLegMoving(bool value) { return HasStateAuthority() && Set(_right, value); }

private:
    void RenderLeftLegMoving();
    void RenderRightLegMoving();
    Property _left;
    Property _right;
};

// --- Adapters: each holds the authored reference State to its networked object. ---

class MpBallStateBehavior : public Traits::IBallStateBehavior {
public:
    MpBallState* State = nullptr;
    Types::BallAnimationAction GetBallAnimationAction() const override {
        return State ? State->GetAnimationAction() : Types::BallAnimationAction::Idle;
    }
    void SetBallAnimationAction(Types::BallAnimationAction value) override {
        if (State) State->SetAnimationAction(value);
    }
};

class MpChordyStateBehavior : public Traits::IChordyStateBehavior {
public:
    MpChordyState* State = nullptr;
    bool GetIsPlaying() const override { return State && State->GetIsPlaying(); }
    void SetIsPlaying(bool value) override {
        if (State) State->SetIsPlaying(value);
    }
};

class MpRazzyStateBehavior : public Traits::IRazzyStateBehavior {
public:
    MpRazzyState* State = nullptr;
    bool GetIsHiding() const override { return State && State->GetIsHiding(); }
    void SetIsHiding(bool value) override {
        if (State) State->SetIsHiding(value);
    }
};

class MpSamStateBehavior : public Traits::ISamStateBehavior {
public:
    MpSamState* State = nullptr;
    int GetHearts() const override { return State ? State->GetHearts() : 0; }
    void SetHearts(int value) override {
        if (State) State->SetHearts(value);
    }
};

class MpSsanikStateBehavior : public Traits::ISsanikStateBehavior {
public:
    MpSsanikState* State = nullptr;
    bool GetIsLeftLegMoving() const override { return State && State->GetIsLeftLegMoving(); }
    void SetIsLeftLegMoving(bool value) override {
        if (State) State->SetIsLeftLegMoving(value);
    }
    bool GetIsRightLegMoving() const override { return State && State->GetIsRightLegMoving(); }
    void SetIsRightLegMoving(bool value) override {
        if (State) State->SetIsRightLegMoving(value);
    }
};

}  // namespace Multiplayer
