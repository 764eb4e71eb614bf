#include "content/templates/characters/Abilities.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "content/Content.h"
#include "content/templates/Modeling.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/Traits/AnimateSsanikBehavior.h"
#include "game/characters/Traits/AttackedBehavior.h"
#include "game/characters/Traits/CelestiaSpecialBehavior.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/characters/Traits/ChordyBehavior.h"
#include "game/characters/Traits/ChordyToggler.h"
#include "game/characters/Traits/RazzyBehavior.h"
#include "game/characters/Traits/RazzyToggler.h"
#include "game/characters/Traits/RoroAttackedBehavior.h"
#include "game/characters/Traits/RoroTimeBehavior.h"
#include "game/characters/Traits/SamBehavior.h"
#include "game/characters/Traits/SamMatBehavior.h"
#include "game/characters/Traits/SnappyBehavior.h"
#include "game/characters/Traits/SsanikLegBehavior.h"
#include "game/characters/Traits/SsanikMoveBehavior.h"
#include "game/characters/Traits/SsanikRotateBehavior.h"
#include "game/characters/Traits/SsanikSoundBehavior.h"

namespace Content {

using namespace Engine;
using Modeling::Paint;
using Types::CharacterName;

namespace {

// Over the character's own camera, which the specials' cameras stand in for.
constexpr float ABILITY_CAMERA_DEPTH = 3;

// The object at `path` of names under `root`, one level per name; null where one is missing.
GameObject* Child(GameObject& root, std::initializer_list<std::string_view> path) {
    Transform* at = &root.transform();
    for (std::string_view name : path) {
        at = at->Find(name);
        if (!at) return nullptr;
    }
    return &at->gameObject();
}

// A limb of the look (a pivot with its bone hanging straight down `length` metres) made into a
// two-bone chain reaching for a target under `skin`, which starts where the limb's end rests.
struct Limb {
    TwoBoneIKConstraint* constraint = nullptr;
    GameObject* target = nullptr;
};
Limb MakeLimb(GameObject& skin, GameObject* pivot, const char* targetName, float length, float weight) {
    if (!pivot) return {};
    GameObject* mid = Modeling::Pivot(*pivot, "Elbow", {0, -length / 2, 0});
    GameObject* tip = Modeling::Pivot(*mid, "Wrist", {0, -length / 2, 0});
    GameObject* target = Modeling::Pivot(skin, targetName, Vector3::Zero());
    target->transform().SetPosition(tip->transform().position());
    auto* constraint = skin.AddComponent<TwoBoneIKConstraint>();
    constraint->root = &pivot->transform();
    constraint->mid = &mid->transform();
    constraint->tip = &tip->transform();
    constraint->target = &target->transform();
    constraint->targetRotationWeight = 0;
    constraint->SetWeight(weight);
    return {constraint, target};
}

std::vector<AudioClipPtr> Clips(std::initializer_list<const char*> names) {
    std::vector<AudioClipPtr> clips;
    for (const char* name : names) clips.push_back(AudioClip::Load(Path(std::string("sounds/") + name + ".wav")));
    return clips;
}

Camera* CameraOf(const CharacterTraits& traits) { return traits.Camera ? traits.Camera->Camera.Get() : nullptr; }

void AddCelestia(GameObject& character, const CharacterTraits& traits) {
    // A lens on her bodice, closed by its shutter while a spot is saved; the shutter rests just above it.
    const float feet = traits.Controller ? FeetHeight(*traits.Controller) : 0.0f;
    const Vector3 OPEN{0, feet + 0.9f, 0.15f};
    const Vector3 CLOSED{0, feet + 0.78f, 0.16f};
    Modeling::Part(character, PrimitiveType::Cylinder, "Lens",
                   Modeling::Glow(Color(0.6f, 0.8f, 1), Color(0.3f, 0.4f, 0.6f)), CLOSED - Vector3{0, 0, 0.01f},
                   {0.1f, 0.01f, 0.1f}, {90, 0, 0});
    GameObject* shutter = Modeling::Part(character, PrimitiveType::Box, "Shutter", Paint(Color(0.25f, 0.2f, 0.4f)),
                                         OPEN, {0.13f, 0.13f, 0.01f});
    auto* celestia = character.AddComponent<Traits::CelestiaSpecialBehavior>();
    celestia->Camera = CameraOf(traits);
    celestia->Shutter = shutter;
    celestia->ShutterFrom = OPEN;
    celestia->ShutterTo = CLOSED;
    // Down over the lens and back up within the click.
    celestia->Curve = AnimationCurve({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
}

void AddChordy(GameObject& character, const CharacterTraits& traits) {
    // The scanner looks down on the floor around him.
    GameObject* scannerObject = Modeling::Pivot(character, "ScannerCamera", {0, 14, -4}, {70, 0, 0});
    auto* scanner = scannerObject->AddComponent<Camera>();
    scanner->depth = ABILITY_CAMERA_DEPTH;
    scanner->SetEnabled(false);
    auto* chordy = character.AddComponent<Traits::ChordyBehavior>();
    chordy->StateBehavior = traits.State;
    chordy->ChordyStateBehavior = dynamic_cast<Traits::IChordyStateBehavior*>(traits.OwnState);
    chordy->ScannerCamera = scanner;
}

void AddRazzy(GameObject& character, const CharacterTraits& traits) {
    // Standing on the floor where she stood.
    GameObject* berry = GameObject::Create("BerryForm", &character.transform(), false);
    if (traits.Controller) berry->transform().SetLocalPosition({0, FeetHeight(*traits.Controller), 0});
    Modeling::Part(*berry, PrimitiveType::Sphere, "Berry", Paint(Color(0.9f, 0.16f, 0.4f)), {0, 0.25f, 0},
                   Vector3::One() * 0.5f);
    Modeling::Part(*berry, PrimitiveType::Box, "Leaf", Paint(Color(0.25f, 0.75f, 0.3f)), {0, 0.52f, 0},
                   {0.2f, 0.03f, 0.2f}, {0, 45, 0});
    auto* razzy = character.AddComponent<Traits::RazzyBehavior>();
    razzy->StateBehavior = traits.State;
    razzy->RazzyStateBehavior = dynamic_cast<Traits::IRazzyStateBehavior*>(traits.OwnState);
    razzy->CharacterCollider = traits.Controller;
    razzy->CharacterController = traits.Controller;
    razzy->BerryObj = berry;
}

void AddSnappy(GameObject& character) {
    // In front of the body, so the picture's rays do not start inside it.
    GameObject* viewfinder = GameObject::Create("ViewfinderCamera", &character.transform(), false);
    viewfinder->transform().SetLocalPosition({0, 1.0f, 0.7f});
    viewfinder->AddComponent<Camera>()->depth = ABILITY_CAMERA_DEPTH;
    character.AddComponent<Traits::SnappyBehavior>()->SnappyCamera = viewfinder;
}

void AddSam(GameObject& character, const CharacterTraits& traits) {
    character.AddComponent<Traits::SamBehavior>()->StateBehavior = traits.State;
    auto* look = character.AddComponent<Traits::SamMatBehavior>();
    look->StateBehavior = traits.State;
    look->SamStateBehavior = dynamic_cast<Traits::ISamStateBehavior*>(traits.OwnState);
    // Sunny while unhurt, orange, then angry red; the mouth darkens with it.
    look->ColorMaterialList = {Paint(Color(1.0f, 0.82f, 0.18f)), Paint(Color(1.0f, 0.55f, 0.15f)),
                               Paint(Color(0.92f, 0.22f, 0.16f))};
    look->SmileMaterialList = {Paint(Color(0.12f, 0.1f, 0.1f)), Paint(Color(0.3f, 0.08f, 0.05f)),
                               Paint(Color(0.45f, 0.02f, 0.02f))};
}

void AddRoro(GameObject& character, CharacterTraits& traits) {
    // Her hits fell her for a while instead of costing hearts.
    if (auto* attacked = character.GetComponent<Traits::AttackedBehavior>()) attacked->SetEnabled(false);
    character.AddComponent<Traits::RoroAttackedBehavior>()->FallBehavior = traits.Fall;
    auto* time = character.AddComponent<Traits::RoroTimeBehavior>();
    time->StateBehavior = traits.State;
    time->BigScale = Vector3::One();
    time->SmallScale = {0.6f, 0.45f, 0.6f};
    traits.Runner->Behaviors.emplace_back(time);
}

void AddSsanik(GameObject& character, CharacterTraits& traits) {
    // Both thumbs drive the legs: the camera turns as the walker veers, never by a drag.
    if (traits.Camera) traits.Camera->StandartInput = false;
    auto* left = character.AddComponent<Traits::SsanikLegBehavior>();
    left->LegSide = Traits::SsanikLegBehavior::Leg::Left;
    auto* right = character.AddComponent<Traits::SsanikLegBehavior>();
    right->LegSide = Traits::SsanikLegBehavior::Leg::Right;
    auto* move = character.AddComponent<Traits::SsanikMoveBehavior>();
    move->LeftLeg = left;
    move->RightLeg = right;
    move->Controller = traits.Controller;
    move->CameraBehavior = traits.Camera;
    move->StateBehavior = traits.State;
    move->SpeedBehavior = traits.Speed;
    auto* rotate = character.AddComponent<Traits::SsanikRotateBehavior>();
    rotate->MoveBehavior = move;
    rotate->CameraBehavior = traits.Camera;
    rotate->FallBehavior = traits.Fall;
    rotate->StateBehavior = traits.State;
    auto* rig = character.AddComponent<Traits::AnimateSsanikBehavior>();
    rig->State = traits.State;
    rig->SsanikStateBehavior = dynamic_cast<Traits::ISsanikStateBehavior*>(traits.OwnState);
    auto* sound = character.AddComponent<Traits::SsanikSoundBehavior>();
    sound->SpeedBehavior = traits.Speed;
    sound->FallBehavior = traits.Fall;
    sound->Source = character.AddComponent<AudioSource>();
    sound->Rolls = Clips({"BallRoll"});
    sound->WaterSteps = Clips({"WaterStep1", "WaterStep2"});
    // The pushes fade before the mover reads them, and the body turns to where they led.
    for (Common::IRunnerBehavior* behavior :
         std::initializer_list<Common::IRunnerBehavior*>{left, right, move, rotate}) {
        traits.Runner->Behaviors.emplace_back(behavior);
    }
}

void WireChordySkins(GameObject& character, const CharacterLook& look) {
    auto* chordy = character.GetComponent<Traits::ChordyBehavior>();
    if (!chordy) return;
    constexpr float ARM = 0.34f;
    for (GameObject* skin : look.skins) {
        const Limb leftArm = MakeLimb(*skin, Child(*skin, {"Body", "ArmL"}), "LeftHandTarget", ARM, 0);
        const Limb rightArm = MakeLimb(*skin, Child(*skin, {"Body", "ArmR"}), "RightHandTarget", ARM, 0);
        if (!leftArm.target || !rightArm.target) continue;
        // The left hand holds the guitar's neck; the right one strums across the sound hole.
        leftArm.target->transform().SetLocalPosition({0.22f, 0.84f, 0.32f});
        auto* toggler = skin->AddComponent<Traits::ChordyToggler>();
        toggler->ChordyBehavior = chordy;
        toggler->LeftConstraint = leftArm.constraint;
        toggler->RightConstraint = rightArm.constraint;
        toggler->RightTarget = rightArm.target;
        toggler->PlayFromPos = {-0.05f, 0.74f, 0.34f};
        toggler->PlayToPos = {0.02f, 0.52f, 0.34f};
        toggler->PlayFromRot = Quaternion::Euler(0, 0, 20);
        toggler->PlayToRot = Quaternion::Euler(0, 0, -20);
    }
}

void WireRazzySkins(GameObject& character, const CharacterLook& look) {
    auto* razzy = character.GetComponent<Traits::RazzyBehavior>();
    if (!razzy) return;
    for (GameObject* skin : look.skins) {
        auto* toggler = skin->AddComponent<Traits::RazzyToggler>();
        toggler->RazzyBehavior = razzy;
        for (Renderer* renderer : skin->GetComponentsInChildren<Renderer>(true)) {
            toggler->CharacterRenderers.emplace_back(renderer);
        }
    }
    // The look shown first was enabled before its toggler existed.
    if (!look.skins.empty())
        razzy->CharacterRenderers = look.skins.front()->GetComponent<Traits::RazzyToggler>()->CharacterRenderers;
}

void WireSsanikRig(GameObject& character, const CharacterLook& look) {
    auto* rig = character.GetComponent<Traits::AnimateSsanikBehavior>();
    if (!rig || look.skins.empty()) return;
    GameObject& skin = *look.skins.front();
    const Limb legL = MakeLimb(skin, Child(skin, {"Body", "LegL"}), "LeftLegTarget", 0.4f, 1);
    const Limb legR = MakeLimb(skin, Child(skin, {"Body", "LegR"}), "RightLegTarget", 0.4f, 1);
    const Limb armL = MakeLimb(skin, Child(skin, {"Body", "ArmL"}), "LeftHandTarget", 0.32f, 1);
    const Limb armR = MakeLimb(skin, Child(skin, {"Body", "ArmR"}), "RightHandTarget", 0.32f, 1);
    rig->LeftLegTarget = legL.target;
    rig->RightLegTarget = legR.target;
    rig->LeftHandTarget = armL.target;
    rig->RightHandTarget = armR.target;
    rig->LeftLegConstraint = legL.constraint;
    rig->RightLegConstraint = legR.constraint;
    rig->LeftHandConstraint = armL.constraint;
    rig->RightHandConstraint = armR.constraint;
}

}  // namespace

void AddAbilities(GameObject& character, CharacterName name, CharacterTraits& traits) {
    switch (name) {
        case CharacterName::Celestia:
            AddCelestia(character, traits);
            break;
        case CharacterName::Chordy:
            AddChordy(character, traits);
            break;
        case CharacterName::Razzy:
            AddRazzy(character, traits);
            break;
        case CharacterName::Snappy:
            AddSnappy(character);
            break;
        case CharacterName::Sam:
            AddSam(character, traits);
            break;
        case CharacterName::Roro:
            AddRoro(character, traits);
            break;
        case CharacterName::Ssanik:
            AddSsanik(character, traits);
            break;
        default:
            break;
    }
}

void AddAbilityLooks(GameObject& character, CharacterName name, const CharacterLook& look) {
    switch (name) {
        case CharacterName::Chordy:
            WireChordySkins(character, look);
            break;
        case CharacterName::Razzy:
            WireRazzySkins(character, look);
            break;
        case CharacterName::Ssanik:
            WireSsanikRig(character, look);
            break;
        case CharacterName::Sam:
            if (auto* sam = character.GetComponent<Traits::SamMatBehavior>(); sam && !look.skins.empty()) {
                if (GameObject* body = Child(*look.skins.front(), {"Body", "BodyMesh"})) {
                    sam->Renderer = body->GetComponent<MeshRenderer>();
                }
            }
            break;
        case CharacterName::Roro:
            if (auto* roro = character.GetComponent<Traits::RoroTimeBehavior>(); roro && !look.skins.empty()) {
                roro->Bone = Child(*look.skins.front(), {"Body", "Bone"});
            }
            break;
        default:
            break;
    }
}

}  // namespace Content
