/*
 * Turns the animator's current state and phase into local rotations and offsets each late update.
 * The state name picks one branch, which sets the body and hands limb lists to Swing with a phase
 * and a strength. Only the bite flag carries over between frames; angles are computed afresh, so
 * they never accumulate.
 */
#include "content/templates/altered/AlteredPose.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"

namespace Content {

using Engine::Quaternion;
using Engine::Vector3;

namespace {

constexpr float TAU = 2 * Engine::Mathf::PI;

void Swing(const std::vector<AlteredPose::Limb>& limbs, float phase, float share, bool aboutZ) {
    for (const AlteredPose::Limb& limb : limbs) {
        if (!limb.pivot) continue;
        // With share 1 and phase 0.25, a 30 degree limb whose own phase is 0 stands at 30, and one
        // at 0.5 stands at -30.
        const float angle = share * limb.swing * std::sin(TAU * (phase + limb.phase));
        limb.pivot->transform().SetLocalRotation(aboutZ ? Quaternion::Euler(0, 0, angle)
                                                        : Quaternion::Euler(angle, 0, 0));
    }
}

}  // namespace

void AlteredPose::LateUpdate() {
    if (!Animator || !Body) return;
    const Engine::AnimatorStateInfo state = Animator->GetCurrentAnimatorStateInfo();
    const float phase = state.Phase();
    Engine::Transform& body = Body->transform();
    const bool biting = state.IsName("Bite");
    // Passes only on a bite's first frame, so the flag must be updated after this test.
    if (biting && !_biting && BiteSource) BiteSource->Play();
    _biting = biting;
    float jaw = 0;
    if (state.IsName("Forward")) {
        Swing(Legs, phase, 1, false);
        Swing(Arms, phase + 0.5f, 0.6f, false);
        Swing(Wings, phase, 0.15f, true);
        body.SetLocalPosition(Vector3(0, Bob * std::fabs(std::sin(TAU * phase)), 0));
        body.SetLocalRotation(Quaternion::Euler(4, 0, 0));
    } else if (biting) {
        // A lunge with the jaws wide, snapping shut twice a second.
        const float snap = std::fabs(std::sin(TAU * phase));
        jaw = JawOpen * snap;
        Swing(Legs, 0, 0, false);
        // The fixed 0.25 makes the sine 1 for limbs of phase 0, leaving snap to drive them: up to
        // 45 degrees for a 30 degree swing.
        Swing(Arms, 0.25f, 1.5f * snap, false);
        body.SetLocalPosition(Vector3(0, 0, 0.12f * snap));
        body.SetLocalRotation(Quaternion::Euler(14 * snap, 0, 0));
    } else if (state.IsName("Fall")) {
        // Keeled over onto its back and lying there, legs kicking feebly.
        const float down = Engine::Mathf::SmoothStep(0, 1, phase * 3);
        // The topple completes at phase 1/3, where phase * 3 reaches 1.
        body.SetLocalRotation(Quaternion::Euler(-80 * down, 0, 0));
        body.SetLocalPosition(Vector3(0, 0.15f * down, -0.3f * down));
        Swing(Legs, phase * 3, 0.3f, false);
        Swing(Arms, phase * 3, 0.3f, false);
        jaw = JawOpen * 0.5f;
    } else if (state.IsName("Fly")) {
        Swing(Wings, phase, 1.6f, true);
        Swing(Legs, 0.25f, 0.5f, false);
        Swing(Arms, 0.25f, 1, false);
        body.SetLocalPosition(Vector3(0, 0.1f * std::sin(TAU * phase), 0));
        body.SetLocalRotation(Quaternion::Euler(20, 0, 0));
        jaw = JawOpen * 0.8f;
    }
    // Walking and unmatched states leave jaw at 0, which closes it again after a bite.
    if (Jaw) Jaw->transform().SetLocalRotation(Quaternion::Euler(jaw, 0, 0));
}

}  // namespace Content
