// The 3D dial of a machine's bar check: shown while a check runs (OnCheckToggle for the bar), its
// pointer turned after GameState::BarCheckProgres on every fixed step and its target marker after
// GameState::BarCheckHit at each toggle; a graded tap plays the success sound (higher for each tap
// of the chain) with a burst of particles, a failure the fail sound and a decaying shake of the bar.
// Leaving the machine (any state but Machine and Hint) hides it.
//
// Every machine carries a dial of its own: with Machine set, the dial answers the check events of
// that machine's checks alone (Machine::CheckRaiser), so working one machine shows no other's dial.
// Without it, the dial answers every bar check.
//
// The dial is switched by Scene's active flag, so this component must not sit on Scene or inside
// it. Angles are local Euler angles in degrees, interpolated component by component.
#pragma once

#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/Common/TimerBehaviour.h"
#include "game/core/Types/CheckType.h"
#include "game/core/Types/State.h"

namespace Engine {
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace Engine

namespace Machines {

class Machine;

class BarCheck : public Common::TimerBehaviour {
public:
    // Timer ids.
    ENGINE_NAMED_NESTED_ENUM(Actions, Shake);

    static constexpr float DX = 0.25f;      // shake amplitude, local x
    static constexpr float SHAKE_TIME = 1;  // seconds
    static constexpr int SUCCESS_PARTICLES = 30;
    // Pitch of the success sound for the first, second and third tap of a chain.
    static constexpr std::array<float, 3> CHAIN_PITCH{1.0f, 1.1f, 1.2f};

    // Authored.
    Engine::Ref<Engine::GameObject> Scene;
    Engine::Ref<Engine::GameObject> Bar;
    Engine::Ref<Engine::GameObject> Pointer;
    Engine::Ref<Engine::GameObject> Hit;
    Engine::Vector3 PointerFromAngles;
    Engine::Vector3 PointerToAngles;
    Engine::Vector3 HitFromAngles;
    Engine::Vector3 HitToAngles;
    Engine::Ref<Engine::ParticleSystem> ParticleSystem;
    Engine::AudioClipPtr SuccessClip;
    Engine::AudioClipPtr FailClip;
    Engine::Ref<Engine::AudioSource> Source;
    Engine::Ref<Machines::Machine> Machine;  // whose checks this dial shows; every machine's when empty

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    // The check event being delivered comes from the machine this dial shows.
    bool IsOwnCheck() const;
    void HandleStateChange(Types::State state);
    void HandleCheckToggle(Types::CheckType check, bool isEnabled);
    void HandleCheckEffect(Types::CheckType check, int chainI, bool success);
    void TurnPointer();
    void Play(const Engine::AudioClipPtr& clip, float pitch);
    void ResetBar();
};

}  // namespace Machines
