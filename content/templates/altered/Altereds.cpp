// What each altered character carries. Every one wanders, looks, bites, dashes, falls on peels,
// hears warnings, leans into turns, steps audibly, scares and resets; on top of that:
//   Vexlo   the plain stalker, swaying as it chases
//   Rollie  a quick hound that dashes often
//   Suk     steals oil instead of biting
//   Eg      slow, pulsing
//   Ballie  rolls, winds up and leaps
//   Chordy  plays the slowing chord
//   Razzy   walks the item boxes and hides as one
//   Edgar   swoops
//   Sam     hits harder with every hit
//   Ssanik  fast, swaying and swooping
#include "content/templates/altered/Altereds.h"

#include <functional>

#include "content/Content.h"
#include "content/templates/Modeling.h"
#include "content/templates/OnlineForms.h"
#include "content/templates/altered/AlteredModels.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/characters/AlteredTraits/AlteredSound.h"
#include "game/characters/AlteredTraits/AnimateBallBehavior.h"
#include "game/characters/AlteredTraits/AnimateEgBehavior.h"
#include "game/characters/AlteredTraits/AnimateHumanoidBehavior.h"
#include "game/characters/AlteredTraits/AttackBehavior.h"
#include "game/characters/AlteredTraits/BallSoundBehavior.h"
#include "game/characters/AlteredTraits/BallSpeedBehavior.h"
#include "game/characters/AlteredTraits/DashBehavior.h"
#include "game/characters/AlteredTraits/FallBehavior.h"
#include "game/characters/AlteredTraits/FlyBehavior.h"
#include "game/characters/AlteredTraits/IAlteredState.h"
#include "game/characters/AlteredTraits/NameBehavior.h"
#include "game/characters/AlteredTraits/OilAttackBehavior.h"
#include "game/characters/AlteredTraits/RazzyHideBehavior.h"
#include "game/characters/AlteredTraits/RazzyMoveBehavior.h"
#include "game/characters/AlteredTraits/RegisterBehavior.h"
#include "game/characters/AlteredTraits/ResetBehavior.h"
#include "game/characters/AlteredTraits/SamBehavior.h"
#include "game/characters/AlteredTraits/ScareBehavior.h"
#include "game/characters/AlteredTraits/SearchBehavior.h"
#include "game/characters/AlteredTraits/SlowDebuffAttackBehavior.h"
#include "game/characters/AlteredTraits/SpeedBehavior.h"
#include "game/characters/AlteredTraits/TiltBehavior.h"
#include "game/characters/AlteredTraits/WardrobeBehavior.h"
#include "game/characters/AlteredTraits/WarningBehavior.h"
#include "game/core/Attributes/AlteredsStats.h"
#include "game/core/Common/SpRunner.h"
#include "game/world/Level/SpSpawnable.h"

namespace Content {
namespace {

using namespace Engine;
using namespace AlteredTraits;
using K = Types::AlteredName;

// The tuning of one kind.
struct Kind {
    K name;
    float speed;          // units per second on the first floor
    bool oil = false;     // steals oil instead of biting
    bool wiggle = false;  // sways from side to side as it chases
    bool flies = false;
    float dashDelay = 10;
};

constexpr Kind KINDS[] = {
    {K::Vexlo, 1.1f, false, true},
    {K::Rollie, 1.3f, false, false, false, 6},
    {K::Suk, 1.0f, true},
    {K::Eg, 0.9f},
    {K::Ballie, 1.2f},
    {K::Chordy, 1.0f},
    {K::Razzy, 1.2f},
    {K::Edgar, 1.0f, false, false, true},
    {K::Sam, 1.0f},
    {K::Ssanik, 1.5f, false, true, true, 8},
};

void SetLayer(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (Transform* child : object.transform().children()) SetLayer(child->gameObject(), layer);
}

AudioClipPtr Clip(const char* name) { return AudioClip::Load(Path(name)); }

AudioSource* Source(GameObject& parent, const char* name, float volume) {
    auto* source = GameObject::Create(name, &parent.transform())->AddComponent<AudioSource>();
    source->SetSpatial(true);
    source->SetPlayOnAwake(false);
    source->SetVolume(volume);
    return source;
}

// The parts of one altered character that its build steps wire to each other.
struct Altered {
    AlteredModel model;
    Common::SpRunner* runner = nullptr;
    AlteredTraits::IAlteredState* state = nullptr;
    NameBehavior* name = nullptr;
    NavMeshAgent* agent = nullptr;
    FallBehavior* fall = nullptr;
    DashBehavior* dash = nullptr;
    SearchBehavior* search = nullptr;
    SpeedBehavior* speed = nullptr;
    BallSpeedBehavior* ball = nullptr;
    MoveBehavior* move = nullptr;
    AttackBehavior* attack = nullptr;
    WarningBehavior* warning = nullptr;
    AnimateHumanoidBehavior* animate = nullptr;
    AlteredSound* steps = nullptr;
    FlyBehavior* fly = nullptr;
};

// Each step adds its components in turn: the order they are added is the order they wake.

// The body, the simulation's runner and state, and who it is.
void BuildIdentity(GameObject& root, const Kind& kind, Altered& a) {
    a.model = BuildAlteredModel(root, kind.name);
    root.AddComponent<Level::SpSpawnable>();
    a.runner = root.AddComponent<Common::SpRunner>();
    a.state = AddAlteredState(root);
    root.AddComponent<RegisterBehavior>();
    a.name = root.AddComponent<NameBehavior>();
    a.name->SelfName = kind.name;
}

// The navigation agent and the trigger that meets players, peels, water, wardrobes and reset volumes.
void BuildBodyInWorld(GameObject& root, Altered& a) {
    a.agent = root.AddComponent<NavMeshAgent>();
    a.agent->SetStoppingDistance(0.3f);
    a.agent->SetAngularSpeed(360);
    a.agent->SetAcceleration(12);
    auto* trigger = root.AddComponent<CapsuleCollider>(0.4f, 1.5f, CapsuleCollider::Axis::Y, Vector3(0, 0.75f, 0));
    trigger->SetIsTrigger(true);
}

// Falling, dashing, searching, its speed and its way of moving (a rolling ball, a hiding Razzy).
void BuildChase(GameObject& root, const Kind& kind, Altered& a) {
    a.fall = root.AddComponent<FallBehavior>();
    a.dash = root.AddComponent<DashBehavior>();
    a.dash->FullAccelerationDelay = kind.dashDelay;
    a.search = root.AddComponent<SearchBehavior>();
    a.search->NameBehavior = a.name;
    a.search->WiggleEnabled = kind.wiggle;
    a.dash->SearchBehavior = a.search;

    if (kind.name == K::Ballie) {
        a.speed = a.ball = root.AddComponent<BallSpeedBehavior>();
        a.ball->SearchBehavior = a.search;
    } else {
        a.speed = root.AddComponent<SpeedBehavior>();
    }
    a.speed->BaseSpeed = kind.speed;
    a.speed->DashBehavior = a.dash;

    if (kind.name == K::Razzy) {
        auto* razzy = root.AddComponent<RazzyMoveBehavior>();
        auto* hide = root.AddComponent<RazzyHideBehavior>();
        hide->State = a.state;
        hide->VisibleForm = a.model.lean;
        hide->HiddenForm = a.model.disguise;
        razzy->SearchBehavior = a.search;
        razzy->HideBehavior = hide;
        a.move = razzy;
    } else {
        a.move = root.AddComponent<MoveBehavior>();
    }
    a.move->Agent = a.agent;
    a.move->SpeedBehavior = a.speed;
    a.move->FallBehavior = a.fall;
    a.search->MoveBehavior = a.move;
}

// The bite (or the theft of oil), hearing warnings, resets and wardrobes.
void BuildAttack(GameObject& root, const Kind& kind, Altered& a) {
    a.attack = kind.oil ? root.AddComponent<OilAttackBehavior>() : root.AddComponent<AttackBehavior>();
    a.attack->MoveBehavior = a.move;
    a.attack->SearchBehavior = a.search;
    a.attack->FallBehavior = a.fall;
    if (a.ball) a.ball->AttackBehavior = a.attack;

    a.warning = root.AddComponent<WarningBehavior>();
    a.warning->AlteredState = a.state;
    a.warning->MoveBehavior = a.move;
    root.AddComponent<ResetBehavior>()->Agent = a.agent;
    auto* wardrobe = root.AddComponent<WardrobeBehavior>();
    wardrobe->SearchBehavior = a.search;
}

// The body's animation and its lean into turns.
void BuildAnimation(GameObject& root, Altered& a) {
    a.animate = root.AddComponent<AnimateHumanoidBehavior>();
    a.animate->AlteredState = a.state;
    a.animate->Animator = a.model.body->GetComponent<Animator>();
    a.animate->FallBehavior = a.fall;
    a.animate->AttackBehavior = a.attack;
    a.animate->SpeedBehavior = a.speed;

    auto* tilt = root.AddComponent<TiltBehavior>();
    tilt->TiltTarget = a.model.lean;
    tilt->AngleM = 1.5f;
    tilt->AngleT = 0.1f;
}

// Footfalls, splashes and the bite's snarl.
void BuildSounds(GameObject& root, Altered& a) {
    a.steps = root.AddComponent<AlteredSound>();
    a.steps->Source = Source(root, "Steps", 0.5f);
    a.steps->Steps = {Clip("sounds/AlteredStep1.wav"), Clip("sounds/AlteredStep2.wav")};
    a.steps->WaterSteps = {Clip("sounds/AlteredSplash.wav")};
    a.steps->AttackBehavior = a.attack;
    a.steps->SpeedBehavior = a.speed;
    a.steps->FallBehavior = a.fall;
    a.steps->MoveBehavior = a.move;

    // The bite's snarl plays whenever the body takes the bite action, on every peer alike.
    a.model.pose->BiteSource = Source(root, "Bite", 0.8f);
    a.model.pose->BiteSource->SetClip(Clip("sounds/AlteredBite.wav"));
}

// The camera that shows the scare from in front of its eyes.
void BuildScare(GameObject& root, const Altered& a) {
    GameObject* scare = GameObject::Create("ScareCamera", &root.transform());
    scare->transform().SetLocalPosition(Vector3(0, a.model.eyeHeight, 1.1f));
    scare->transform().SetLocalEulerAngles(Vector3(5, 180, 0));
    auto* camera = scare->AddComponent<Camera>();
    camera->depth = 50;
    scare->SetActive(false);
    root.AddComponent<ScareBehavior>()->Camera = camera;
}

// The swoop of the kinds that fly.
void BuildFlight(GameObject& root, Altered& a) {
    a.fly = root.AddComponent<FlyBehavior>();
    a.fly->SearchBehavior = a.search;
    a.fly->Agent = a.agent;
    a.fly->FallBehavior = a.fall;
    a.fly->AttackBehavior = a.attack;
    // No sooner again than the bite's pause: a flier that swooped every second, biting between
    // swoops, would take full hearts in the time one bite pauses.
    a.fly->FullFlyDelay = Attributes::AlteredsStats::ATTACK_DELAY;
    // Out fast, a moment over the prey, back a little slower.
    a.fly->Curve = AnimationCurve({{0, 0}, {0.35f, 1}, {0.5f, 1}, {1, 0}});
    a.fly->AnimateHumanoidBehavior = a.animate;
    a.fly->SoundBehavior = a.steps;
}

// What one kind alone carries: Ballie's roll, Eg's pulse, Chordy's chord, Sam's flame.
void BuildOwnTraits(GameObject& root, const Kind& kind, Altered& a) {
    const AlteredModel& model = a.model;
    switch (kind.name) {
        case K::Ballie: {
            auto* roll = model.ball->AddComponent<AnimateBallBehavior>();
            roll->SpeedBehavior = a.speed;
            auto* rolling = root.AddComponent<BallSoundBehavior>();
            rolling->Source = Source(root, "Rolling", 0.6f);
            rolling->Source->SetClip(Clip("sounds/BallRoll.wav"));
            rolling->Source->SetLoop(true);
            rolling->SpeedBehavior = a.speed;
            // A ball makes no footfalls.
            a.steps->Steps.clear();
            break;
        }
        case K::Eg: {
            auto* pulse = root.AddComponent<AnimateEgBehavior>();
            pulse->AnimationTime = 1.2f;
            pulse->Curve = AnimationCurve({{0, 0}, {0.4f, 1}, {1, 0}});
            pulse->BackBody = model.backBody;
            pulse->FrontBody = model.frontBody;
            pulse->Head = model.head;
            pulse->BackBodyScaleTo = Vector3(1.08f, 1.05f, 1.12f);
            pulse->FrontBodyScaleTo = Vector3(1.06f, 1.04f, 0.9f);
            pulse->HeadPosFrom = model.head->transform().localPosition();
            pulse->HeadPosTo = pulse->HeadPosFrom + Vector3(0, 0.02f, 0.12f);
            break;
        }
        case K::Chordy: {
            auto* chord = root.AddComponent<SlowDebuffAttackBehavior>();
            chord->SearchBehavior = a.search;
            chord->AudioSource = Source(root, "Chord", 0.9f);
            chord->AudioSource->SetClip(Clip("sounds/Chord.wav"));
            chord->RightTarget = model.strumHand;
            chord->PlayFromPos = model.strumHand->transform().localPosition() + Vector3(0, 0.15f, 0);
            chord->PlayToPos = model.strumHand->transform().localPosition() - Vector3(0, 0.15f, 0);
            chord->PlayFromRot = Quaternion::Euler(0, 0, 20);
            chord->PlayToRot = Quaternion::Euler(0, 0, -20);
            break;
        }
        case K::Sam: {
            auto* sam = root.AddComponent<SamBehavior>();
            sam->AttackBehavior = a.attack;
            sam->Flame = model.flame;
            sam->FlameScaleFrom = Vector3(0.8f, 0.8f, 0.8f);
            sam->FlameScaleTo = Vector3(1.4f, 2.0f, 1.4f);
            sam->Renderer = model.skin;
            sam->Source = Modeling::LoopingSound(*model.flame, "sounds/Fire.wav", 0.1f);
            break;
        }
        default:
            break;
    }
}

void BuildAltered(GameObject& root, const Kind& kind) {
    Altered a;
    BuildIdentity(root, kind, a);
    BuildBodyInWorld(root, a);
    BuildChase(root, kind, a);
    BuildAttack(root, kind, a);
    BuildAnimation(root, a);
    BuildSounds(root, a);
    BuildScare(root, a);
    if (kind.flies) BuildFlight(root, a);
    BuildOwnTraits(root, kind, a);

    // What the character's simulation tick steps, in the order each reads the last.
    a.runner->Behaviors = {a.search, a.move, a.attack, a.dash, a.fall, a.warning, a.animate};
    if (a.fly) a.runner->Behaviors.emplace_back(a.fly);
    AddOnlineAlteredParts(root, a.agent);
    SetLayer(root, ALTERED_LAYER);
}

}  // namespace

std::string AlteredTemplate(Types::AlteredName kind) { return "Altered" + std::string(Engine::ToString(kind)); }

std::vector<Types::AlteredName> AlteredKinds() {
    std::vector<Types::AlteredName> kinds;
    for (const Kind& kind : KINDS) kinds.push_back(kind.name);
    return kinds;
}

std::vector<std::string> AlteredTemplates() {
    std::vector<std::string> names;
    for (const Kind& kind : KINDS) names.push_back(AlteredTemplate(kind.name));
    return names;
}

void RegisterAlteredTemplates() {
    for (const Kind& kind : KINDS) {
        RegisterWithOnlineForm(AlteredTemplate(kind.name), [&kind](GameObject& root) { BuildAltered(root, kind); });
    }
}

}  // namespace Content
