/*
 * Builds every playable character in code and registers each as a template. A look is made first,
 * one child object per skin slot with only slot 0 active, and each skin is moved to stand on its
 * own origin. The template then adds a sized controller, drops the skins to the floor, and adds
 * the shared traits, the ability looks and an animation driver that ticks from the traits' runner.
 * The lists inside a look run in parallel by slot, which is how a toggler pairs its skin with the
 * right animator or ball. Custom skins draw with one material per slot, created on first use and
 * kept until the program ends.
 */
#include "content/templates/characters/Characters.h"

#include <span>

#include "content/templates/OnlineForms.h"
#include "content/templates/characters/Abilities.h"
#include "content/templates/characters/CharacterLooks.h"
#include "content/templates/characters/CharacterTraits.h"
#include "engine/animation/Animator.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/characters/Skins/SkinToggler.h"
#include "game/characters/Traits/AnimateBallBehavior.h"
#include "game/characters/Traits/AnimateBirdBehavior.h"
#include "game/characters/Traits/AnimateHumanoidBehavior.h"
#include "game/characters/Traits/AnimateTogglers.h"
#include "game/characters/Traits/CameraTargetBehavior.h"
#include "game/characters/Traits/CharacterStates.h"
#include "game/core/Attributes/CharactersAttributes.h"

namespace Content {

using namespace Engine;
using Attributes::CharactersAttributes;
using Modeling::MaterialPtr;

namespace {

// The main colour of each character's plain look, and of its second look where it has one.
struct Colours {
    CharacterName character;
    Color plain;
    // Repeats the plain colour where a character has no second one, so MainColour needs no special
    // case.
    Color second;
};
constexpr Colours COLOURS[] = {
    {CharacterName::Rollie, Color(0.97f, 0.95f, 0.9f), Color(1.0f, 0.6f, 0.2f)},
    {CharacterName::Suk, Color(0.2f, 0.72f, 0.66f), Color(0.6f, 0.63f, 0.7f)},
    {CharacterName::Eg, Color(1.0f, 0.96f, 0.86f), Color(1.0f, 0.96f, 0.86f)},
    {CharacterName::Ballie, Color(0.55f, 0.3f, 0.9f), Color(1.0f, 0.4f, 0.85f)},
    {CharacterName::Chordy, Color(0.92f, 0.32f, 0.22f), Color(0.92f, 0.32f, 0.22f)},
    {CharacterName::Razzy, Color(0.9f, 0.16f, 0.4f), Color(0.9f, 0.16f, 0.4f)},
    {CharacterName::Pigi, Color(0.58f, 0.64f, 0.8f), Color(0.58f, 0.64f, 0.8f)},
    {CharacterName::Sam, Color(1.0f, 0.82f, 0.18f), Color(1.0f, 0.82f, 0.18f)},
    {CharacterName::Ssanik, Color(0.16f, 0.34f, 0.85f), Color(0.16f, 0.34f, 0.85f)},
    {CharacterName::Roro, Color(1.0f, 0.62f, 0.72f), Color(1.0f, 0.62f, 0.72f)},
    {CharacterName::Celestia, Color(0.72f, 0.6f, 0.96f), Color(0.72f, 0.6f, 0.96f)},
    {CharacterName::Snappy, Color(0.2f, 0.2f, 0.24f), Color(0.2f, 0.2f, 0.24f)},
};

// Slots 0 and 1 both take the plain colour and every slot from 2 up takes the second: Rollie is
// off-white in slot 1 and orange in slot 2. A character without an entry comes out white rather
// than failing.
Color MainColour(CharacterName character, int slot) {
    for (const Colours& entry : COLOURS) {
        if (entry.character == character) return slot >= 2 ? entry.second : entry.plain;
    }
    return Color(1, 1, 1);
}

// The picture a custom skin ships with: its colour, with polka dots a shade lighter.
std::shared_ptr<Texture> ShippedPicture(Color base) {
    constexpr int SIZE = 64;
    Modeling::Canvas canvas(SIZE, SIZE, base);
    // Each channel is capped at 1, since a light base would pass it: Eg's blue of 0.86 would
    // become 1.06 and is held at 1, while Suk's red of 0.2 simply becomes 0.4.
    const Color dot(std::min(1.0f, base.r + 0.2f), std::min(1.0f, base.g + 0.2f), std::min(1.0f, base.b + 0.2f));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Dots are 16 pixels apart, four to a row, and odd rows move right by half a step. Row
            // 0 has its centres at x 8, 24, 40 and 56, row 1 at 16, 32, 48 and 64.
            canvas.Disc(8.0f + 16.0f * static_cast<float>(x) + (y % 2 ? 8.0f : 0.0f),
                        8.0f + 16.0f * static_cast<float>(y), 4.0f, dot, 1.0f);
        }
    }
    auto texture = canvas.ToTexture(true);
    // With Repeat, a part whose texture coordinates run past 1 tiles the picture instead of
    // stretching its edge pixels.
    texture->wrap = TextureWrap::Repeat;
    return texture;
}

// Character and slot must both match. The pointer leads into the static list, which does not
// change once built, so it stays valid; null means the slot is an ordinary painted one.
const CustomSkin* FindCustom(CharacterName character, int slot) {
    for (const CustomSkin& custom : CustomSkins()) {
        if (custom.character == character && custom.slot == slot) return &custom;
    }
    return nullptr;
}

// A custom slot gets the shared material itself and not a copy, so a new picture set on that
// material shows on every copy of the character at once.
MaterialPtr MainPaint(CharacterName character, int slot) {
    if (const CustomSkin* custom = FindCustom(character, slot)) return custom->material;
    return Modeling::Paint(MainColour(character, slot));
}

// One skin of `character`: its model, and what poses it.
void BuildSkin(CharacterLook& look, GameObject& skin, CharacterName character, int slot) {
    const CharacterLooks::Style style{slot, MainPaint(character, slot)};
    if (BodyOf(character) == BodyKind::Ball) {
        // Both lists get one entry per skin on either path, null where it does not apply. Skipping
        // the null would shift the later slots, and a toggler would then be given another skin's
        // body.
        look.animators.push_back(nullptr);
        look.balls.push_back(CharacterLooks::Ballie(skin, style));
        return;
    }
    using Builder = CharacterKit::Skeleton (*)(GameObject&, const CharacterLooks::Style&);
    // The looks built on a skeleton share one signature, so the switch only picks a function and
    // the animator and rig steps after it are written once.
    Builder build = nullptr;
    switch (character) {
        case CharacterName::Rollie:
            build = CharacterLooks::Rollie;
            break;
        case CharacterName::Suk:
            build = CharacterLooks::Suk;
            break;
        case CharacterName::Eg:
            build = CharacterLooks::Eg;
            break;
        case CharacterName::Chordy:
            build = CharacterLooks::Chordy;
            break;
        case CharacterName::Razzy:
            build = CharacterLooks::Razzy;
            break;
        case CharacterName::Pigi:
            build = CharacterLooks::Pigi;
            break;
        case CharacterName::Sam:
            build = CharacterLooks::Sam;
            break;
        case CharacterName::Ssanik:
            build = CharacterLooks::Ssanik;
            break;
        case CharacterName::Roro:
            build = CharacterLooks::Roro;
            break;
        case CharacterName::Celestia:
            build = CharacterLooks::Celestia;
            break;
        // Snappy has no case of its own and is built here, as would be any character added without
        // a case.
        default:
            build = CharacterLooks::Snappy;
            break;
    }
    const CharacterKit::Skeleton skeleton = build(skin, style);
    const bool bird = BodyOf(character) == BodyKind::Bird;
    // The rig needs both the skeleton and the animator, so the model is built first and the rig
    // last. The same bird flag goes to both calls so that they agree on the kind of body.
    Animator* animator = CharacterKit::AddAnimator(skin, bird);
    CharacterKit::AddRig(skin, *animator, skeleton, bird);
    look.animators.push_back(animator);
    look.balls.push_back(nullptr);
}

// Lifts or lowers a freshly built skin so that its lowest part touches its parent's origin: each look
// is modelled from its hips, and feet of different sizes end at different heights.
void StandOnOrigin(GameObject& skin) {
    // The true takes in inactive objects too: the skins after slot 0 are created inactive and
    // would otherwise yield no renderers and stay where they are.
    const std::vector<Renderer*> parts = skin.GetComponentsInChildren<Renderer>(true);
    // With nothing drawn there is no lowest point, and front() below needs at least one entry.
    if (parts.empty()) return;
    float lowest = parts.front()->bounds().min().y;
    for (const Renderer* part : parts) lowest = std::min(lowest, part->bounds().min().y);
    const Vector3 at = skin.transform().localPosition();
    // Bounds are in world space, so the gap is measured from the skin's world height and then
    // taken off its local one. A skin at height 0 whose lowest part is at -0.62 has a gap of -0.62
    // and rises to 0.62. This relies on the parents being upright and unscaled.
    skin.transform().SetLocalPosition({at.x, at.y - (lowest - skin.transform().position().y), at.z});
}

// The capsule a character moves in: about its look's height, the ball as round as it is.
struct BodySize {
    float height;
    float radius;
};

// Twice the ball's radius is 0.92, which leaves its capsule a straight middle of only 0.04. The
// others, at 1.3 high and 0.7 across, keep a middle of 0.6.
BodySize SizeOf(CharacterName character) {
    if (BodyOf(character) == BodyKind::Ball) return {0.96f, 0.46f};
    return {1.3f, 0.35f};
}

// What the driver reads of the walking traits, through weak handles: a trait that is gone reads as
// standing still, on its feet, at normal speed.
Traits::AnimateInputs LocomotionOf(const CharacterTraits& traits) {
    // A callback is set only where its trait exists. Ssanik has no Move, so its InputMovement
    // keeps whatever AnimateInputs starts with.
    Traits::AnimateInputs inputs;
    if (traits.Move) {
        // The handle is copied into the callback, which therefore does not depend on the traits
        // struct, a local of the template's builder that is gone once the character is built.
        Ref<Traits::MoveBehavior> move = traits.Move;
        inputs.InputMovement = [move] {
            const Traits::MoveBehavior* walker = move.Get();
            // Walking happens on the ground plane, so the movement's x and z become the x and y of
            // the flat vector.
            return walker ? Vector2{walker->InputMovement.x, walker->InputMovement.z} : Vector2::Zero();
        };
    }
    if (traits.Fall) {
        Ref<Traits::FallBehavior> fall = traits.Fall;
        inputs.HasFallen = [fall] { return fall.Get() && fall->HasFallen; };
    }
    if (traits.Speed) {
        Ref<Traits::SpeedBehavior> speed = traits.Speed;
        inputs.SpeedModifier = [speed] { return speed.Get() ? speed->GetSpeedModifier() : 1.0f; };
    }
    return inputs;
}

// The animation driver of the character's body, and each skin's toggler pointing it at that skin.
void AddDriver(GameObject& root, const CharacterTraits& traits, const CharacterLook& look, CharacterName character) {
    Common::IRunnerBehavior* driver = nullptr;
    switch (BodyOf(character)) {
        case BodyKind::Ball: {
            auto* ball = root.AddComponent<Traits::AnimateBallBehavior>();
            ball->StateBehavior = traits.State;
            ball->Locomotion = LocomotionOf(traits);
            // The cast gives null when there is no own state or when it does not offer the ball
            // interface.
            ball->BallStateBehavior = dynamic_cast<Traits::IBallStateBehavior*>(traits.OwnState);
            ball->MeshObject = look.balls.front();
            // The three positions are local to the ball's parent and are read from slot 0's ball
            // alone. If it rests at a height of 0.5, JumpPosition is at 0.85 and DownedPosition at
            // 0.225.
            ball->NormalPosition = ball->RestPosition = look.balls.front()->transform().localPosition();
            ball->JumpPosition = ball->RestPosition + Vector3{0, 0.35f, 0};
            ball->DownedPosition = ball->RestPosition * 0.45f;
            // Up and down again within one hop.
            ball->JumpCurve = AnimationCurve({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
            for (size_t i = 0; i < look.skins.size(); ++i) {
                auto* toggler = look.skins[i]->AddComponent<Traits::BallMeshToggler>();
                toggler->Behavior = ball;
                toggler->MeshObject = look.balls[i];
            }
            driver = ball;
            break;
        }
        case BodyKind::Bird: {
            auto* bird = root.AddComponent<Traits::AnimateBirdBehavior>();
            bird->StateBehavior = traits.State;
            bird->Locomotion = LocomotionOf(traits);
            bird->Controller = traits.Controller;
            // Slot 0 is the skin that starts active, so the driver starts with its animator;
            // front() needs the look to have at least one skin, which BuildCharacterLook ensures.
            bird->Animator = look.animators.front();
            for (size_t i = 0; i < look.skins.size(); ++i) {
                auto* toggler = look.skins[i]->AddComponent<Traits::PigiToggler>();
                toggler->AnimateBirdBehavior = bird;
                toggler->Animator = look.animators[i];
            }
            driver = bird;
            break;
        }
        case BodyKind::Humanoid: {
            auto* humanoid = root.AddComponent<Traits::AnimateHumanoidBehavior>();
            humanoid->StateBehavior = traits.State;
            humanoid->Locomotion = LocomotionOf(traits);
            humanoid->Animator = look.animators.front();
            for (size_t i = 0; i < look.skins.size(); ++i) {
                auto* toggler = look.skins[i]->AddComponent<Traits::AnimatorToggler>();
                toggler->Behavior = humanoid;
                toggler->Animator = look.animators[i];
            }
            driver = humanoid;
            break;
        }
    }
    // Appended after the runner traits already added, so the driver poses the body from what they
    // worked out. Runner is used without a check: AddCharacterTraits must have filled it.
    traits.Runner->Behaviors.push_back(driver);
}

}  // namespace

// A character not named here is humanoid, and so gets the taller capsule, an animator built
// without the bird flag and the humanoid driver.
BodyKind BodyOf(CharacterName character) {
    if (character == CharacterName::Ballie) return BodyKind::Ball;
    if (character == CharacterName::Pigi) return BodyKind::Bird;
    return BodyKind::Humanoid;
}

// For a height of 1.3 and a skin width of, say, 0.08, this gives -(0.65 + 0.08) = -0.73. Set the
// controller's height before calling it.
float FeetHeight(const CharacterController& controller) { return -(controller.height() / 2 + controller.skinWidth()); }

std::string CharacterTemplateName(CharacterName character) { return "Character" + std::string(ToString(character)); }

// The list is built on the first call and never again, so pointers into it stay good. The builder
// must not call FindCustom or MainPaint, since they come back here while the static is still being
// initialised.
const std::vector<CustomSkin>& CustomSkins() {
    static const std::vector<CustomSkin> skins = [] {
        std::vector<CustomSkin> list;
        for (CharacterName character : PLAYABLE_CHARACTERS) {
            const std::span<const Types::Skin> slots = CharactersAttributes::SKINS_MAP[character];
            const std::span<const bool> custom = CharactersAttributes::IS_CUSTOM_SKIN[character];
            // Stops at the shorter of the two tables, so a slot without a flag counts as an
            // ordinary skin.
            for (size_t slot = 0; slot < slots.size() && slot < custom.size(); ++slot) {
                if (!custom[slot]) continue;
                const int index = static_cast<int>(slot);
                auto material = Material::Create("Lit");
                material->SetName(CharacterTemplateName(character) + "Custom" + std::to_string(index));
                auto shipped = ShippedPicture(MainColour(character, index));
                // The material and the list entry start out holding the same picture. Setting
                // another on the material later leaves the entry's one as it was.
                material->SetMainTexture(shipped);
                list.push_back({character, slots[slot], index, std::move(material), std::move(shipped)});
            }
        }
        return list;
    }();
    return skins;
}

CharacterLook BuildCharacterLook(GameObject& root, CharacterName character) {
    CharacterLook look;
    // A character without skin slots has its one plain look.
    const int count = std::max(1, CharactersAttributes::SKINS_COUNT[character]);
    // Online, every peer shows each character's own skin (MpSkinToggler), not the local player's choice.
    Skins::SkinToggler* toggler = nullptr;
    if (!BuildingOnlineForm()) {
        toggler = root.AddComponent<Skins::SkinToggler>();
        toggler->Character = character;
    }
    for (int slot = 0; slot < count; ++slot) {
        GameObject* skin = GameObject::Create("Skin" + std::to_string(slot), &root.transform(), slot == 0);
        BuildSkin(look, *skin, character, slot);
        // Must follow BuildSkin, since it measures the finished renderers. A template later adds
        // its own shift on top of the height set here.
        StandOnOrigin(*skin);
        look.skins.push_back(skin);
        if (toggler) toggler->Skins.push_back(skin);
    }
    return look;
}

void RegisterCharacterTemplates() {
    for (CharacterName character : PLAYABLE_CHARACTERS) {
        // The character is captured by value because the builder can run after this loop has moved
        // on.
        RegisterWithOnlineForm(CharacterTemplateName(character), [character](GameObject& root) {
            // The model first: the camera rig takes the renderers it finds under the character.
            const CharacterLook look = BuildCharacterLook(root, character);
            const BodySize size = SizeOf(character);
            // Added and sized ahead of AddCharacterTraits, which keeps a controller it finds and
            // otherwise adds one of default size. FeetHeight below reads these sizes too.
            auto* controller = root.AddComponent<CharacterController>();
            controller->SetHeight(size.height);
            controller->SetRadius(size.radius);
            // The controller's capsule is centred on the character's origin and keeps its skin's width
            // off the floor; the looks stand on their own origins, so they go down to the floor itself.
            for (GameObject* skin : look.skins) {
                // Adds to the height StandOnOrigin gave instead of replacing it: a skin raised by
                // 0.62 over a floor at -0.73 ends at -0.11.
                skin->transform().SetLocalPosition(skin->transform().localPosition() +
                                                   Vector3{0, FeetHeight(*controller), 0});
            }
            const CharacterTraits traits = AddCharacterTraits(root, character);
            AddAbilityLooks(root, character, look);
            AddDriver(root, traits, look, character);
            AddOnlineCharacterParts(root, look.skins);
            // What the abilities wear (Celestia's lens, Razzy's berry) is part of the body the close
            // camera must not look through.
            if (traits.Camera) {
                auto* occlusion = traits.Camera->GetComponent<Traits::CameraTargetBehavior>();
                // The camera rig filled this list before the ability parts existed. Without the
                // clear, the body's renderers would be listed twice after the refill.
                occlusion->RendererList.clear();
                for (Renderer* part : root.GetComponentsInChildren<Renderer>(true))
                    occlusion->RendererList.emplace_back(part);
            }
        });
    }
}

}  // namespace Content
