#include "content/templates/characters/CharacterKit.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/characters/Traits/AnimateRig.h"

namespace Content::CharacterKit {

using namespace Engine;
using Modeling::Paint;
using Modeling::Part;
using Modeling::Pivot;

Skeleton MakeSkeleton(GameObject& skin, const Frame& frame) {
    Skeleton skeleton;
    skeleton.body = Pivot(skin, "Body", Vector3::Zero());
    skeleton.head = Pivot(*skeleton.body, "Head", {0, frame.neckHeight, 0});
    skeleton.armL = Pivot(*skeleton.body, "ArmL", {frame.shoulderSpread, frame.shoulderHeight, 0});
    skeleton.armR = Pivot(*skeleton.body, "ArmR", {-frame.shoulderSpread, frame.shoulderHeight, 0});
    skeleton.legL = Pivot(*skeleton.body, "LegL", {frame.hipSpread, frame.hipHeight, 0});
    skeleton.legR = Pivot(*skeleton.body, "LegR", {-frame.hipSpread, frame.hipHeight, 0});
    return skeleton;
}

void Leg(GameObject& pivot, const MaterialPtr& paint, float length, float thickness, const MaterialPtr& foot) {
    Part(pivot, PrimitiveType::Capsule, "Leg", paint, {0, -length / 2, 0}, {thickness, length / 2, thickness});
    Part(pivot, PrimitiveType::Sphere, "Foot", foot, {0, -length + 0.03f, 0.05f},
         {thickness * 1.5f, thickness * 0.8f, thickness * 2.1f});
}

void Arm(GameObject& pivot, const MaterialPtr& paint, float length, float thickness, const MaterialPtr& hand) {
    Part(pivot, PrimitiveType::Capsule, "Arm", paint, {0, -length / 2, 0}, {thickness, length / 2, thickness});
    Part(pivot, PrimitiveType::Sphere, "Hand", hand, {0, -length, 0}, Vector3::One() * (thickness * 1.45f));
}

void Eyes(GameObject& head, Vector3 at, float spread, float size) {
    static const MaterialPtr white = Paint(Color(0.98f, 0.98f, 0.96f));
    static const MaterialPtr pupil = Paint(Color(0.08f, 0.07f, 0.1f));
    static const MaterialPtr shine = Modeling::Glow(Color(1, 1, 1), Color(0.6f, 0.6f, 0.6f));
    for (const float side : {1.0f, -1.0f}) {
        const Vector3 eye = at + Vector3{side * spread / 2, 0, 0};
        Part(head, PrimitiveType::Sphere, "Eye", white, eye, {size, size * 1.1f, size * 0.6f});
        Part(head, PrimitiveType::Sphere, "Pupil", pupil, eye + Vector3{0, -size * 0.05f, size * 0.24f},
             {size * 0.55f, size * 0.62f, size * 0.3f});
        Part(head, PrimitiveType::Sphere, "Shine", shine, eye + Vector3{size * 0.12f, size * 0.16f, size * 0.36f},
             Vector3::One() * (size * 0.16f));
    }
}

void Smile(GameObject& head, Vector3 at, float width) {
    static const MaterialPtr mouth = Paint(Color(0.25f, 0.08f, 0.1f));
    Part(head, PrimitiveType::Box, "Smile", mouth, at, {width * 0.5f, width * 0.1f, width * 0.1f});
    for (const float side : {1.0f, -1.0f}) {
        Part(head, PrimitiveType::Box, "SmileEnd", mouth, at + Vector3{side * width * 0.32f, width * 0.06f, 0},
             {width * 0.22f, width * 0.1f, width * 0.1f}, {0, 0, side * 35});
    }
}

Animator* AddAnimator(GameObject& skin, bool bird) {
    auto* animator = skin.AddComponent<Animator>();
    struct Clip {
        const char* name;
        float length;
        bool loop;
    };
    std::vector<Clip> clips = {{"Idle", 1.8f, true},
                               {"Forward", 0.8f, true},
                               {"Run", 0.5f, true},
                               {"Interact", 0.6f, true},
                               {"Fall", 0.5f, false}};
    if (bird) {
        clips.push_back({"Fly", 0.3f, true});
        clips.push_back({"Glide", 1.6f, true});
    }
    std::vector<AnimatorCondition> none;
    for (const Clip& clip : clips) animator->AddState(clip.name, clip.length, clip.loop);
    for (size_t i = 1; i < clips.size(); ++i) {
        animator->AddTransition("", clips[i].name, {{AnimatorConditionMode::If, clips[i].name}});
        none.push_back({AnimatorConditionMode::IfNot, clips[i].name});
        // Each boolean starts false, so a condition on it holds before its driver first writes it.
        animator->SetBool(clips[i].name, false);
    }
    animator->AddTransition("", "Idle", none);
    return animator;
}

namespace {

using Motion = Traits::AnimateRig::Motion;

void AddMotions(Traits::AnimateRig& rig, GameObject* bone, std::vector<Motion> motions) {
    if (!bone) return;
    rig.AddJoint(*bone).Motions = std::move(motions);
}

}  // namespace

Traits::AnimateRig* AddRig(GameObject& skin, Animator& animator, const Skeleton& skeleton, bool bird) {
    auto* rig = skin.AddComponent<Traits::AnimateRig>();
    rig->Animator = &animator;
    // Fallen: flat on the back, limbs flopped out.
    const Motion bodyFall{.State = "Fall", .Offset = {-82, 0, 0}, .Move = {0, 0.12f, -0.2f}};
    AddMotions(
        *rig, skeleton.body,
        {{.State = "Idle", .Lift = {0, 0.012f, 0}},
         {.State = "Forward", .Swing = {0, 0, 3}, .Lift = {0, 0.025f, 0}, .Cycles = 2, .Shift = 0.25f},
         {.State = "Run", .Offset = {12, 0, 0}, .Swing = {0, 0, 4}, .Lift = {0, 0.05f, 0}, .Cycles = 2, .Shift = 0.25f},
         {.State = "Interact", .Offset = {8, 0, 0}, .Lift = {0, 0.015f, 0}, .Cycles = 2},
         bodyFall,
         {.State = "Fly", .Lift = {0, 0.06f, 0}},
         {.State = "Glide", .Offset = {10, 0, 0}, .Swing = {0, 0, 5}, .Lift = {0, 0.03f, 0}}});
    AddMotions(*rig, skeleton.head,
               {{.State = "Idle", .Swing = {2, 0, 3}},
                {.State = "Interact", .Offset = {14, 0, 0}, .Swing = {4, 0, 0}, .Cycles = 2},
                {.State = "Fall", .Offset = {-10, 0, 20}}});
    for (const float side : {1.0f, -1.0f}) {
        GameObject* arm = side > 0 ? skeleton.armL : skeleton.armR;
        GameObject* leg = side > 0 ? skeleton.legL : skeleton.legR;
        const float shift = side > 0 ? 0.0f : 0.5f;
        if (bird) {
            AddMotions(*rig, arm,
                       {{.State = "Idle", .Offset = {0, 0, side * 8}, .Swing = {0, 0, side * 3}},
                        {.State = "Forward", .Offset = {0, 0, side * 12}, .Swing = {0, 0, side * 8}, .Cycles = 2},
                        {.State = "Run", .Offset = {0, 0, side * 30}, .Swing = {0, 0, side * 18}, .Cycles = 2},
                        {.State = "Interact", .Offset = {0, 0, side * 60}, .Swing = {0, 0, side * 40}, .Cycles = 2},
                        {.State = "Fall", .Offset = {0, 0, side * 70}},
                        {.State = "Fly", .Offset = {0, 0, side * 55}, .Swing = {0, 0, side * 45}},
                        {.State = "Glide", .Offset = {0, 0, side * 88}, .Swing = {0, 0, side * 4}}});
        } else {
            AddMotions(*rig, arm,
                       {{.State = "Idle", .Offset = {0, 0, side * 6}, .Swing = {0, 0, side * 2}},
                        {.State = "Forward", .Offset = {0, 0, side * 6}, .Swing = {28, 0, 0}, .Shift = 0.5f - shift},
                        {.State = "Run", .Offset = {-25, 0, side * 8}, .Swing = {50, 0, 0}, .Shift = 0.5f - shift},
                        {.State = "Interact",
                         .Offset = {-75, 0, -side * 10},
                         .Swing = {18, 0, 0},
                         .Cycles = 2,
                         .Shift = shift},
                        {.State = "Fall", .Offset = {0, 0, side * 70}}});
        }
        AddMotions(*rig, leg,
                   {{.State = "Forward", .Swing = {30, 0, 0}, .Shift = shift},
                    {.State = "Run", .Offset = {-8, 0, 0}, .Swing = {50, 0, 0}, .Shift = shift},
                    {.State = "Fall", .Offset = {-20, 0, side * 18}},
                    {.State = "Fly", .Offset = {30, 0, 0}},
                    {.State = "Glide", .Offset = {40, 0, 0}}});
    }
    return rig;
}

}  // namespace Content::CharacterKit
