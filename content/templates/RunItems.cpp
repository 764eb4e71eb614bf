// The placed run items, built from primitives at a size that reads next to a character: a red twin-bell
// alarm clock about 0.45 m tall and a bright peel lying flat. Both stand on their object's origin, which
// the items pool puts at the feet of the character that placed them.
#include "content/templates/RunItems.h"

#include <memory>

#include "content/Content.h"
#include "content/templates/Modeling.h"
#include "content/templates/OnlineForms.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "game/world/RunItems/Alarm.h"
#include "game/world/RunItems/BananaPeel.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::PrimitiveType;
using Engine::Quaternion;
using Engine::Vector3;
using Modeling::Paint;
using Modeling::Part;

// Made per object: the pool makes few and keeps them, so there is nothing worth sharing across builds.
struct AlarmLook {
    std::shared_ptr<Engine::Material> body = Paint(Color(0.86f, 0.16f, 0.14f));
    std::shared_ptr<Engine::Material> brass = Paint(Color(0.96f, 0.74f, 0.24f));
    std::shared_ptr<Engine::Material> face = Paint(Color(0.99f, 0.96f, 0.86f));
    std::shared_ptr<Engine::Material> ink = Paint(Color(0.12f, 0.1f, 0.12f));
    Engine::AudioClipPtr clock = Engine::AudioClip::Load(Path("sounds/Clock.wav"));
    Engine::AudioClipPtr ring = Engine::AudioClip::Load(Path("sounds/Alarm.wav"));
};

void BuildAlarm(GameObject& root) {
    const AlarmLook look;
    // The dial faces -z. A cylinder is 2 m tall along y: turned onto z, its y scale is half the depth.
    const Vector3 onZ{90, 0, 0};
    Part(root, PrimitiveType::Cylinder, "Body", look.body, {0, 0.22f, 0}, {0.32f, 0.07f, 0.32f}, onZ);
    Part(root, PrimitiveType::Cylinder, "Rim", look.brass, {0, 0.22f, -0.07f}, {0.29f, 0.006f, 0.29f}, onZ);
    Part(root, PrimitiveType::Cylinder, "Dial", look.face, {0, 0.22f, -0.076f}, {0.25f, 0.004f, 0.25f}, onZ);
    Part(root, PrimitiveType::Box, "HourHand", look.ink, {0, 0.255f, -0.082f}, {0.016f, 0.07f, 0.006f});
    Part(root, PrimitiveType::Box, "MinuteHand", look.ink, {0.04f, 0.22f, -0.082f}, {0.09f, 0.012f, 0.006f});
    Part(root, PrimitiveType::Sphere, "Pin", look.brass, {0, 0.22f, -0.086f}, {0.022f, 0.022f, 0.012f});
    // Two domed bells on top, tilted apart, with the hammer between them.
    Part(root, PrimitiveType::Sphere, "BellLeft", look.brass, {-0.1f, 0.39f, 0}, {0.14f, 0.1f, 0.14f}, {0, 0, 25});
    Part(root, PrimitiveType::Sphere, "BellRight", look.brass, {0.1f, 0.39f, 0}, {0.14f, 0.1f, 0.14f}, {0, 0, -25});
    Part(root, PrimitiveType::Box, "Hammer", look.ink, {0, 0.41f, 0}, {0.02f, 0.08f, 0.02f});
    Part(root, PrimitiveType::Sphere, "HammerHead", look.brass, {0, 0.45f, 0}, {0.04f, 0.04f, 0.04f});
    Part(root, PrimitiveType::Cylinder, "LegLeft", look.ink, {-0.1f, 0.035f, 0}, {0.045f, 0.035f, 0.045f}, {0, 0, 20});
    Part(root, PrimitiveType::Cylinder, "LegRight", look.ink, {0.1f, 0.035f, 0}, {0.045f, 0.035f, 0.045f}, {0, 0, -20});

    auto* source = root.AddComponent<Engine::AudioSource>();
    source->SetLoop(true);
    source->SetSpatial(true);
    auto* alarm = root.AddComponent<RunItems::Alarm>();
    alarm->Source = source;
    alarm->Clock = look.clock;
    alarm->AlarmSound = look.ring;
}

struct PeelLook {
    std::shared_ptr<Engine::Material> skin = Paint(Color(0.99f, 0.86f, 0.18f));
    std::shared_ptr<Engine::Material> inside = Paint(Color(0.98f, 0.9f, 0.55f));
    std::shared_ptr<Engine::Material> tip = Paint(Color(0.36f, 0.24f, 0.1f));
};

void BuildBananaPeel(GameObject& root) {
    const PeelLook look;
    Part(root, PrimitiveType::Sphere, "Heart", look.inside, {0, 0.035f, 0}, {0.1f, 0.06f, 0.1f});
    Part(root, PrimitiveType::Cylinder, "Stem", look.tip, {0.01f, 0.075f, 0}, {0.03f, 0.03f, 0.03f}, {0, 0, -30});
    // Four flaps splayed out unevenly like a dropped peel, their dark tips curling up a little.
    const float angles[] = {15, 105, 190, 280};
    const float lengths[] = {1.0f, 0.85f, 1.1f, 0.9f};
    for (int i = 0; i < 4; ++i) {
        const Quaternion turn = Quaternion::Euler(0, angles[i], 0);
        const Vector3 out = turn * Vector3{0, 0, 1};
        const float length = lengths[i];
        // A capsule is 2 m long along y: laid along z by the turn about x (a little short of flat, so
        // the tip lifts), then turned about y.
        Part(root, PrimitiveType::Capsule, "Flap", look.skin, out * (0.09f * length) + Vector3{0, 0.022f, 0},
             {0.08f, 0.075f * length, 0.025f}, {84, angles[i], 0});
        Part(root, PrimitiveType::Sphere, "Tip", look.tip, out * (0.165f * length) + Vector3{0, 0.035f, 0},
             {0.03f, 0.025f, 0.03f});
    }
    // Tall enough to reach into a character's controller, which only counts real overlap.
    auto* volume = root.AddComponent<Engine::BoxCollider>(Vector3{0.4f, 0.25f, 0.4f}, Vector3{0, 0.125f, 0});
    volume->SetIsTrigger(true);
    root.AddComponent<RunItems::BananaPeel>();
}

}  // namespace

void RegisterRunItemTemplates() {
    RegisterWithOnlineForm(ALARM_TEMPLATE, BuildAlarm);
    RegisterWithOnlineForm(BANANA_TEMPLATE, BuildBananaPeel);
}

}  // namespace Content
