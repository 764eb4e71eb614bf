// The oil machine, the centrepiece of a floor: a teal laboratory cabinet with a screen, lamps and a
// valve wheel on its front, a glass tank beside it in which the amber oil rises, a copper pipe from the
// cabinet into the tank, and a chimney at the back that steams while the machine works. Over it floats
// the dial of the timing check: a round face with an arc, a green target and a red needle.
#include <cmath>

#include "content/Content.h"
#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/Props/HoldBeforeCamera.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;

struct MachineLook {
    MaterialPtr steel = Paint(Color(0.22f, 0.26f, 0.32f));
    MaterialPtr body = Paint(Color(0.13f, 0.56f, 0.6f));
    MaterialPtr cream = Paint(Color(0.94f, 0.9f, 0.8f));
    MaterialPtr copper = Paint(Color(0.86f, 0.5f, 0.26f));
    MaterialPtr brass = Paint(Color(0.96f, 0.74f, 0.24f));
    MaterialPtr hazard = Paint(Color(0.98f, 0.78f, 0.1f));
    MaterialPtr ink = Paint(Color(0.1f, 0.1f, 0.12f));
    MaterialPtr knob = Paint(Color(0.86f, 0.16f, 0.12f));
    MaterialPtr screen = Glow(Color(0.04f, 0.12f, 0.1f), Color(0.02f, 0.16f, 0.1f));
    MaterialPtr trace = Glow(Color(0.3f, 1.0f, 0.6f), Color(0.2f, 0.85f, 0.45f));
    MaterialPtr beacon = Glow(Color(1.0f, 0.62f, 0.15f), Color(0.7f, 0.35f, 0.05f));
    MaterialPtr glass = Glass(Color(0.78f, 0.92f, 1.0f, 0.28f));
    MaterialPtr glint = Additive(Color(1, 1, 1, 0.35f));
    MaterialPtr lamps[3] = {Glow(Color(0.3f, 1.0f, 0.4f), Color(0.1f, 0.8f, 0.2f)),
                            Glow(Color(1.0f, 0.75f, 0.2f), Color(0.8f, 0.5f, 0.05f)),
                            Glow(Color(1.0f, 0.3f, 0.25f), Color(0.8f, 0.1f, 0.05f))};
    AudioClipPtr work = AudioClip::Load(Path("sounds/MachineWork.wav"));
};

struct DialLook {
    MaterialPtr face = Paint(Color(0.1f, 0.12f, 0.22f));
    MaterialPtr rim = Paint(Color(0.94f, 0.9f, 0.8f));
    MaterialPtr track = Glow(Color(0.35f, 0.4f, 0.55f), Color(0.12f, 0.14f, 0.22f));
    MaterialPtr good = Glow(Color(0.55f, 0.9f, 0.2f), Color(0.3f, 0.6f, 0.1f));
    MaterialPtr best = Glow(Color(0.75f, 1.0f, 0.45f), Color(0.55f, 0.95f, 0.3f));
    MaterialPtr needle = Glow(Color(1.0f, 0.25f, 0.2f), Color(0.7f, 0.1f, 0.05f));
    MaterialPtr hub = Paint(Color(0.96f, 0.74f, 0.24f));
    AudioClipPtr success = AudioClip::Load(Path("sounds/CheckHit.wav"));
    AudioClipPtr fail = AudioClip::Load(Path("sounds/CheckMiss.wav"));
};

constexpr float DEG = 3.14159265f / 180.0f;
// Where the tank stands and where the chimney rises from, in the machine's space.
constexpr float TANK_X = 0.42f;
constexpr Vector3 CHIMNEY_BASE{-0.6f, 1.29f, -0.32f};

// Boxes set end to end round an arc in the x-y plane of `parent` (the dial's face), from `from` to `to`
// degrees off its up axis, towards -x for positive angles as Euler z turns them.
void Arc(MeshBuilder& mesh, const MaterialPtr& paint, float radius, float from, float to, int pieces, Vector3 size,
         float z) {
    const float step = (to - from) / static_cast<float>(pieces - 1);
    for (int i = 0; i < pieces; ++i) {
        const float angle = from + step * static_cast<float>(i);
        mesh.Add(PrimitiveType::Box, paint, {-radius * std::sin(angle * DEG), radius * std::cos(angle * DEG), z}, size,
                 {0, 0, angle});
    }
}

// The valve wheel in its pivot's space: its rim lies in the x-z plane, so turning the pivot about its
// own y spins it.
MergedModel WheelModel(const MachineLook& look) {
    MeshBuilder wheel;
    const float radius = 0.15f;
    for (int i = 0; i < 12; ++i) {
        const float angle = 30.0f * static_cast<float>(i);
        wheel.Add(PrimitiveType::Box, look.knob, {radius * std::cos(angle * DEG), 0, radius * std::sin(angle * DEG)},
                  {0.085f, 0.035f, 0.035f}, {0, -(angle + 90), 0});
    }
    wheel.Add(PrimitiveType::Box, look.steel, {0, 0, 0}, {2 * radius, 0.02f, 0.025f});
    wheel.Add(PrimitiveType::Box, look.steel, {0, 0, 0}, {0.025f, 0.02f, 2 * radius});
    wheel.Add(PrimitiveType::Cylinder, look.brass, {0, 0.01f, 0}, {0.08f, 0.03f, 0.08f});
    // The grip stands out of the rim towards the player.
    wheel.Add(PrimitiveType::Cylinder, look.steel, {radius, 0.05f, 0}, {0.025f, 0.05f, 0.025f});
    wheel.Add(PrimitiveType::Sphere, look.brass, {radius, 0.1f, 0}, {0.05f, 0.05f, 0.05f});
    return wheel.Merge("Handle");
}

GameObject* BuildWheel(GameObject& cabinet, const MachineLook& look, Vector3 at) {
    GameObject* handle = Pivot(cabinet, "Handle", at, {90, 0, 0});
    static const MergedModel wheel = WheelModel(look);
    wheel.Show(*handle);
    return handle;
}

// The cabinet, all but its valve wheel.
void AddCabinet(MeshBuilder& shell, const MachineLook& look) {
    shell.Add(PrimitiveType::Box, look.steel, {0, 0.07f, 0}, {1.6f, 0.14f, 1.1f});
    // A hazard band along the plinth's front edge.
    for (int i = 0; i < 16; ++i) {
        shell.Add(PrimitiveType::Box, i % 2 ? look.ink : look.hazard,
                  {-0.75f + 0.1f * static_cast<float>(i), 0.07f, 0.556f}, {0.1f, 0.07f, 0.012f});
    }
    shell.Add(PrimitiveType::Box, look.body, {-0.3f, 0.69f, -0.05f}, {0.85f, 1.1f, 0.9f});
    shell.Add(PrimitiveType::Box, look.steel, {-0.3f, 1.265f, -0.05f}, {0.9f, 0.05f, 0.95f});
    shell.Add(PrimitiveType::Box, look.cream, {-0.3f, 0.9f, 0.405f}, {0.7f, 0.56f, 0.02f});
    shell.Add(PrimitiveType::Box, look.screen, {-0.3f, 1.04f, 0.418f}, {0.52f, 0.2f, 0.01f});
    // A pulse on the screen, as if it read the flow.
    const float pulse[] = {0.02f, 0.05f, 0.03f, 0.12f, 0.04f, 0.08f, 0.03f, 0.1f, 0.05f, 0.02f};
    for (int i = 0; i < 10; ++i) {
        shell.Add(PrimitiveType::Box, look.trace,
                  {-0.5f + 0.045f * static_cast<float>(i), 1.0f + pulse[i] * 0.5f, 0.424f}, {0.03f, pulse[i], 0.006f});
    }
    for (int i = 0; i < 3; ++i) {
        shell.Add(PrimitiveType::Sphere, look.lamps[i], {-0.45f + 0.15f * static_cast<float>(i), 0.76f, 0.42f},
                  {0.07f, 0.07f, 0.05f});
    }
    shell.Add(PrimitiveType::Cylinder, look.steel, {-0.3f, 0.38f, 0.41f}, {0.05f, 0.02f, 0.05f}, {90, 0, 0});
    shell.Add(PrimitiveType::Cylinder, look.steel, {-0.05f, 1.3f, 0.2f}, {0.14f, 0.02f, 0.14f});
    shell.Add(PrimitiveType::Sphere, look.beacon, {-0.05f, 1.32f, 0.2f}, {0.12f, 0.12f, 0.12f});
}

// The tank round its glass, and the pipe into it.
void AddTank(MeshBuilder& shell, const MachineLook& look) {
    const float x = TANK_X;
    shell.Add(PrimitiveType::Cylinder, look.steel, {x, 0.2f, 0}, {0.7f, 0.06f, 0.7f});
    shell.Add(PrimitiveType::Cylinder, look.brass, {x, 0.3f, 0}, {0.66f, 0.04f, 0.66f});
    // Marks up the front of the glass, a quarter of the tank apart.
    shell.Add(PrimitiveType::Box, look.ink, {x, 0.79f, 0.302f}, {0.012f, 0.8f, 0.006f});
    for (int i = 1; i <= 3; ++i) {
        shell.Add(PrimitiveType::Box, look.ink, {x, 0.34f + 0.225f * static_cast<float>(i), 0.302f},
                  {i == 2 ? 0.09f : 0.06f, 0.012f, 0.006f});
    }
    shell.Add(PrimitiveType::Cylinder, look.brass, {x, 1.28f, 0}, {0.66f, 0.04f, 0.66f});
    shell.Add(PrimitiveType::Sphere, look.steel, {x, 1.32f, 0}, {0.56f, 0.22f, 0.56f});
    // A pressure gauge on the pedestal.
    shell.Add(PrimitiveType::Cylinder, look.brass, {x, 0.2f, 0.352f}, {0.17f, 0.012f, 0.17f}, {90, 0, 0});
    shell.Add(PrimitiveType::Cylinder, look.cream, {x, 0.2f, 0.362f}, {0.14f, 0.006f, 0.14f}, {90, 0, 0});
    shell.Add(PrimitiveType::Box, look.knob, {x - 0.02f, 0.215f, 0.368f}, {0.012f, 0.06f, 0.004f}, {0, 0, 40});

    // The pipe that carries the oil from the cabinet over into the tank.
    shell.Add(PrimitiveType::Cylinder, look.copper, {0.0f, 1.45f, 0}, {0.1f, 0.19f, 0.1f});
    shell.Add(PrimitiveType::Sphere, look.copper, {0.0f, 1.64f, 0}, {0.13f, 0.13f, 0.13f});
    shell.Add(PrimitiveType::Cylinder, look.copper, {x / 2, 1.64f, 0}, {0.1f, x / 2, 0.1f}, {0, 0, 90});
    shell.Add(PrimitiveType::Sphere, look.copper, {x, 1.64f, 0}, {0.13f, 0.13f, 0.13f});
    shell.Add(PrimitiveType::Cylinder, look.copper, {x, 1.53f, 0}, {0.1f, 0.11f, 0.1f});
    shell.Add(PrimitiveType::Cylinder, look.brass, {0.0f, 1.3f, 0}, {0.16f, 0.03f, 0.16f});
}

void AddChimney(MeshBuilder& shell, const MachineLook& look) {
    const Vector3 base = CHIMNEY_BASE;
    shell.Add(PrimitiveType::Cylinder, look.copper, base + Vector3{0, 0.34f, 0}, {0.14f, 0.34f, 0.14f});
    shell.Add(PrimitiveType::Cylinder, look.brass, base + Vector3{0, 0.3f, 0}, {0.16f, 0.025f, 0.16f});
    shell.Add(PrimitiveType::Cylinder, look.steel, base + Vector3{0, 0.7f, 0}, {0.2f, 0.035f, 0.2f});
}

// Everything of the machine that no behaviour moves, hides or changes, merged into one mesh.
MergedModel MachineShell(const MachineLook& look) {
    MeshBuilder shell;
    AddCabinet(shell, look);
    AddTank(shell, look);
    AddChimney(shell, look);
    return shell.Merge("Shell");
}

// The oil that rises in the tank, the glass round it and the glint on the glass: drawn by renderers
// of their own, the oil with a material of each machine's own.
void BuildTankGlass(GameObject& root, const MachineLook& look, MachineParts& parts) {
    const float x = TANK_X;
    // The oil is drawn up to "_Fill" of its height and not at all above it, inside and out, so it
    // reads as liquid standing in the glass.
    auto oil = Material::Create("Fill");
    oil->SetName("Oil");
    oil->SetColor(Color(0.8f, 0.52f, 0.08f));
    oil->EnableKeyword("_EMISSION");
    oil->SetColor("_EmissionColor", Color(0.3f, 0.15f, 0.01f));
    oil->SetColor("_EmptyColor", Color::Clear());
    oil->SetFloat("_Fill", 0.0f);
    oil->SetDoubleSided(true);
    GameObject* oilColumn = Part(root, PrimitiveType::Cylinder, "Oil", oil, {x, 0.79f, 0}, {0.54f, 0.44f, 0.54f});
    parts.oil = oilColumn->GetComponent<Renderer>();
    Part(root, PrimitiveType::Cylinder, "Glass", look.glass, {x, 0.79f, 0}, {0.6f, 0.45f, 0.6f});
    // A glint down the glass says it is there.
    Part(root, PrimitiveType::Box, "Glint", look.glint, {x + 0.17f, 0.82f, 0.25f}, {0.035f, 0.72f, 0.005f}, {0, 35, 0});
}

// The steam from the chimney, shown while the machine works.
void BuildSteam(GameObject& root, MachineParts& parts) {
    const Vector3 base = CHIMNEY_BASE;
    ParticleSystem* steam = Emitter(root, "Steam", base + Vector3{0, 0.74f, 0},
                                    {.rate = 16,
                                     .lifetime = 1.6f,
                                     .speed = 0.55f,
                                     .startSize = 0.14f,
                                     .endSize = 0.55f,
                                     .spread = 14,
                                     .gravity = {0.05f, 0.25f, 0},
                                     .startColor = Color(1, 1, 1, 0.85f),
                                     .endColor = Color(0.85f, 0.88f, 0.92f, 0)});
    steam->gameObject().SetActive(false);
    parts.steam = &steam->gameObject();
}

// The dial's face, which shakes with the bar, the target and the needle, each in its own pivot's space.
struct DialModels {
    MergedModel face;
    MergedModel target;
    MergedModel needle;
};

DialModels MakeDialModels(const DialLook& look) {
    const Vector3 onZ{90, 0, 0};
    MeshBuilder face;
    face.Add(PrimitiveType::Cylinder, look.rim, {0, 0, -0.03f}, {0.98f, 0.02f, 0.98f}, onZ);
    face.Add(PrimitiveType::Cylinder, look.face, {0, 0, -0.01f}, {0.9f, 0.02f, 0.9f}, onZ);
    Arc(face, look.track, 0.34f, -90, 90, 19, {0.055f, 0.05f, 0.02f}, 0.015f);
    face.Add(PrimitiveType::Sphere, look.hub, {0, 0, 0.07f}, {0.1f, 0.1f, 0.05f});
    MeshBuilder target;
    Arc(target, look.good, 0.34f, -18, 18, 7, {0.06f, 0.08f, 0.02f}, 0.03f);
    Arc(target, look.best, 0.34f, -9, 9, 3, {0.065f, 0.1f, 0.022f}, 0.04f);
    MeshBuilder needle;
    needle.Add(PrimitiveType::Box, look.needle, {0, 0.19f, 0.06f}, {0.03f, 0.38f, 0.02f});
    needle.Add(PrimitiveType::Sphere, look.needle, {0, 0.38f, 0.06f}, {0.05f, 0.05f, 0.03f});
    return {face.Merge("Bar"), target.Merge("Hit"), needle.Merge("Pointer")};
}

// The dial of the timing check: the value 0 end of the bar is on the player's left, 1 on the right.
void BuildDial(GameObject& root, MachineParts::Dial& parts) {
    static const DialLook look;
    GameObject* dial = Pivot(root, "BarCheck", {0, 2.45f, 0.25f});
    GameObject* scene = GameObject::Create("Scene", &dial->transform(), false);
    // While it is shown the dial hangs before the player's camera, facing it, so that no wall, ceiling
    // or character comes between the player and the check.
    scene->AddComponent<Props::HoldBeforeCamera>();
    scene->transform().SetLocalScale({0.42f, 0.42f, 0.42f});
    GameObject* bar = Pivot(*scene, "Bar", {0, 0, 0});
    // Turned by the value, the target and the needle share the face's centre: a value's angle is
    // -90 + 180 x value degrees about z, so the good band (0.1 either side) spans 18 degrees each way.
    parts.fromAngles = {0, 0, -90};
    parts.toAngles = {0, 0, 90};
    GameObject* hit = Pivot(*bar, "Hit", {0, 0, 0}, parts.fromAngles);
    GameObject* pointer = Pivot(*bar, "Pointer", {0, 0, 0}, parts.fromAngles);
    static const DialModels models = MakeDialModels(look);
    models.face.Show(*bar);
    models.target.Show(*hit);
    models.needle.Show(*pointer);

    ParticleSystem* particles = Emitter(*scene, "Particles", {0, 0.34f, 0.08f},
                                        {.rate = 0,
                                         .lifetime = 0.6f,
                                         .speed = 1.6f,
                                         .startSize = 0.09f,
                                         .endSize = 0.02f,
                                         .spread = 180,
                                         .gravity = {0, -2.5f, 0},
                                         .startColor = Color(1.0f, 0.95f, 0.45f, 1),
                                         .endColor = Color(0.5f, 1.0f, 0.3f, 0),
                                         .maxParticles = 90,
                                         .playOnAwake = false});

    auto* source = dial->AddComponent<AudioSource>();
    parts.dial = dial;
    parts.scene = scene;
    parts.bar = bar;
    parts.pointer = pointer;
    parts.hit = hit;
    parts.particles = particles;
    parts.source = source;
    parts.successClip = look.success;
    parts.failClip = look.fail;
}

}  // namespace

MachineParts BuildMachineModel(GameObject& root) {
    // Painted and loaded once and shared by every machine: nothing changes these materials. The oil,
    // whose fill each machine sets, has a material of each machine's own (BuildTank).
    static const MachineLook look;
    MachineParts parts;
    root.SetTag("Interactable");
    static const MergedModel shell = MachineShell(look);
    shell.Show(*GameObject::Create("Shell", &root.transform()));
    parts.handle = BuildWheel(root, look, {-0.3f, 0.38f, 0.42f});
    BuildTankGlass(root, look, parts);
    BuildSteam(root, parts);
    BuildDial(root, parts.dial);

    // Reach: the player works the machine from its front and sides. It ends 0.75 m in front of the
    // body, short of the disc in the middle of the machine's room.
    root.AddComponent<BoxCollider>(Vector3{2.4f, 1.6f, 2.05f}, Vector3{0, 0.8f, 0.275f})->SetIsTrigger(true);
    GameObject* body = GameObject::Create("Body", &root.transform());
    body->AddComponent<BoxCollider>(Vector3{1.6f, 1.34f, 1.1f}, Vector3{0, 0.67f, 0});
    auto* source = root.AddComponent<AudioSource>();
    source->SetSpatial(true);
    source->SetClip(look.work);
    parts.source = source;
    return parts;
}

}  // namespace Content
