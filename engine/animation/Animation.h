// The animation folder: animator parameters and states, authored curves, and procedural rig
// constraints with weights.
//
// Animators do not pose meshes: they keep named parameters and, per layer, a current state with
// its normalised time, which the game's renderers read to pose their procedural models. Curves
// are plain values evaluated wherever the game needs them. Rig constraints (two-bone inverse
// kinematics, aiming) turn bones directly, blended by their weight from the pose the bones had.
//
// Limits: no blending or cross-fades between states (a transition switches at once), no
// animation clips or skinning, no root motion; constraints keep bone lengths and solve each chain
// on its own, in no set order between constraints.
//
// Timing: animators advance once per frame after every Update and before LateUpdate, by the
// frame's scaled delta (frozen when the time scale is 0); constraints solve in their LateUpdate,
// after the animators and after game code has moved their targets in Update.
#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/MultiAimConstraint.h"
#include "engine/animation/RigConstraint.h"
#include "engine/animation/TwoBoneIKConstraint.h"
