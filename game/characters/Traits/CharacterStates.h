// The five characters with a state of their own beyond IStateBehavior: each abstract access and
// its single-player form, which keeps the value in the character object.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Types/BallAnimationAction.h"

namespace Traits {

// The ball body's animation action.
class IBallStateBehavior : public Engine::Component {
public:
    virtual Types::BallAnimationAction GetBallAnimationAction() const = 0;
    virtual void SetBallAnimationAction(Types::BallAnimationAction value) = 0;
};

class SpBallStateBehavior : public IBallStateBehavior {
public:
    Types::BallAnimationAction GetBallAnimationAction() const override { return _animationAction; }
    void SetBallAnimationAction(Types::BallAnimationAction value) override { _animationAction = value; }

private:
    Types::BallAnimationAction _animationAction = Types::BallAnimationAction::Idle;
};

// Chordy is playing his chord.
class IChordyStateBehavior : public Engine::Component {
public:
    virtual bool GetIsPlaying() const = 0;
    virtual void SetIsPlaying(bool value) = 0;
};

class SpChordyStateBehavior : public IChordyStateBehavior {
public:
    bool GetIsPlaying() const override { return _isPlaying; }
    void SetIsPlaying(bool value) override { _isPlaying = value; }

private:
    bool _isPlaying = false;
};

// Razzy is hiding in berry form.
class IRazzyStateBehavior : public Engine::Component {
public:
    virtual bool GetIsHiding() const = 0;
    virtual void SetIsHiding(bool value) = 0;
};

class SpRazzyStateBehavior : public IRazzyStateBehavior {
public:
    bool GetIsHiding() const override { return _isHiding; }
    void SetIsHiding(bool value) override { _isHiding = value; }

private:
    bool _isHiding = false;
};

// The hearts Sam's look shows.
class ISamStateBehavior : public Engine::Component {
public:
    virtual int GetHearts() const = 0;
    virtual void SetHearts(int value) = 0;
};

class SpSamStateBehavior : public ISamStateBehavior {
public:
    int GetHearts() const override { return _hearts; }
    void SetHearts(int value) override { _hearts = value; }

private:
    int _hearts = 3;
};

// Which of Ssanik's legs is being moved.
class ISsanikStateBehavior : public Engine::Component {
public:
    virtual bool GetIsLeftLegMoving() const = 0;
    virtual void SetIsLeftLegMoving(bool value) = 0;
    virtual bool GetIsRightLegMoving() const = 0;
    virtual void SetIsRightLegMoving(bool value) = 0;
};

class SpSsanikStateBehavior : public ISsanikStateBehavior {
public:
    bool GetIsLeftLegMoving() const override { return _isLeftLegMoving; }
    void SetIsLeftLegMoving(bool value) override { _isLeftLegMoving = value; }
    bool GetIsRightLegMoving() const override { return _isRightLegMoving; }
    void SetIsRightLegMoving(bool value) override { _isRightLegMoving = value; }

private:
    bool _isLeftLegMoving = false;
    bool _isRightLegMoving = false;
};

}  // namespace Traits
