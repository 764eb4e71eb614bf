// Chordy's special: both arms come up, the right hand strums a chord, and a scanner camera lights up
// for a few seconds. Watching peers see the same arms and hear the chord from the published flag.
#pragma once

#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/IStateBehavior.h"
#include "game/core/Common/TimerBehaviour.h"

namespace Traits {

class ChordyBehavior : public Common::TimerBehaviour {
public:
    ENGINE_NAMED_NESTED_ENUM(Actions, StartChord = 0, PlayChord = 1, EndChord = 2);

    static constexpr float START_CHORD_TIME = 0.25f;
    static constexpr float PLAY_CHORD_TIME = 0.5f;
    static constexpr float FINISH_CHORD_TIME = 0.25f;
    static constexpr float SCANNER_TIME = 3.0f;
    static constexpr float SPECIAL_DELAY = 15.0f;

    Engine::Ref<IStateBehavior> StateBehavior;
    Engine::Ref<IChordyStateBehavior> ChordyStateBehavior;
    // The arms, blended from their animation (weight 0) to their targets (1); set by the shown
    // skin's toggler.
    Engine::Ref<Engine::TwoBoneIKConstraint> LeftConstraint;
    Engine::Ref<Engine::TwoBoneIKConstraint> RightConstraint;
    Engine::Ref<Engine::GameObject> RightTarget;
    // The right hand's strum, in its target's local space.
    Engine::Vector3 PlayFromPos;
    Engine::Vector3 PlayToPos;
    Engine::Quaternion PlayFromRot;
    Engine::Quaternion PlayToRot;
    Engine::Ref<Engine::Camera> ScannerCamera;

    // A chord is under way on this device, played or watched.
    bool IsPlaying() const { return _sequenceRunning; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void ListenSpecial();
    void ListenChordyPlaying(int id);
    // The arms coming up and the strum, which both sequences open with.
    Engine::Routine RaiseAndStrum();
    // The sequence of the controlling peer: arms, chord, recharge and scanner.
    Engine::Routine PlayChord();
    // The same arms and chord for a peer that only watches.
    Engine::Routine PlayChordView();
    void SetWeights(float weight);
    void PoseRightTarget(float t);
    void SetScanner(bool on);

    bool _sequenceRunning = false;
    bool _publishedPlaying = false;
};

}  // namespace Traits
