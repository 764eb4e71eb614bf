// Chordy's slowing chord: with a seen player close enough it lifts its instrument, strums and lands a
// slow on whichever player its search names by then; then it cools down for a while.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/Common/TimerBehaviour.h"

namespace Engine {
class AudioSource;
class RigConstraint;
}  // namespace Engine

namespace AlteredTraits {

class SearchBehavior;

class SlowDebuffAttackBehavior : public Common::TimerBehaviour {
public:
    static constexpr const char* RESTORE = "Restore";
    static constexpr const char* START_CHORD = "StartChord";
    static constexpr const char* PLAY_CHORD = "PlayChord";
    static constexpr const char* END_CHORD = "EndChord";
    static constexpr float START_CHORD_TIME = 0.25f;
    static constexpr float PLAY_CHORD_TIME = 0.5f;
    static constexpr float FINISH_CHORD_TIME = 0.25f;

    Engine::Ref<AlteredTraits::SearchBehavior> SearchBehavior;
    Engine::Ref<Engine::AudioSource> AudioSource;
    Engine::Ref<Engine::RigConstraint> LeftConstraint;
    Engine::Ref<Engine::RigConstraint> RightConstraint;
    Engine::Ref<Engine::GameObject> RightTarget;
    Engine::Vector3 PlayFromPos;
    Engine::Quaternion PlayFromRot;
    Engine::Vector3 PlayToPos;
    Engine::Quaternion PlayToRot;
    bool IsDelayed = false;

    // Every chord that lands, after its slow is raised: the chord player's object id and the id its
    // slow names. Online the slow may name this game's copy of another game's player, whose copy
    // hands it on to that game, where alone the player is slowed.
    static Engine::Event<int, int>& OnLanded() {
        static Engine::Event<int, int> event;
        return event;
    }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void SetWeights(float weight);
};

}  // namespace AlteredTraits
