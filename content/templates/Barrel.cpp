// The fire barrel of the blizzard: a rust-red drum with dark hoops and a fire burning in it (glowing
// embers, crossed logs, flames that rise and spark), lighting the floor round it with a warm glow.
#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;

constexpr float TOP = 0.86f;  // of the drum, metres

// Flames and sparks add light to what is behind them.
void Flames(GameObject& fire, const char* name, const Spray& spray) {
    Emitter(fire, name, {0, TOP + 0.05f, 0}, spray)->material()->SetBlendMode(BlendMode::Additive);
}

MaterialPtr Flat(Color color) {
    auto material = Material::Create("Unlit");
    material->SetColor(color);
    return material;
}

// A tongue of flame: round at its foot, narrowing to a tip `height` above it, leaning by `lean` degrees.
void Tongue(GameObject& fire, const MaterialPtr& paint, Vector3 foot, float height, float width, float lean) {
    const Quaternion turn = Quaternion::Euler(0, 0, lean);
    Part(fire, PrimitiveType::Sphere, "Flame", paint, foot + turn * Vector3{0, width * 0.35f, 0},
         {width, width * 0.9f, width}, {0, 0, lean});
    Part(fire, PrimitiveType::Sphere, "Flame", paint, foot + turn * Vector3{0, height * 0.42f, 0},
         {width * 0.7f, height * 0.55f, width * 0.7f}, {0, 0, lean});
    Part(fire, PrimitiveType::Sphere, "Flame", paint, foot + turn * Vector3{0, height * 0.78f, 0},
         {width * 0.32f, height * 0.38f, width * 0.32f}, {0, 0, lean});
}

}  // namespace

void BuildBarrelModel(GameObject& root) {
    const MaterialPtr rust = Paint(Color(0.6f, 0.24f, 0.13f));
    const MaterialPtr hoop = Paint(Color(0.3f, 0.14f, 0.09f));
    const MaterialPtr stain = Paint(Color(0.9f, 0.62f, 0.2f));
    const MaterialPtr log = Paint(Color(0.35f, 0.22f, 0.13f));
    const MaterialPtr embers = Glow(Color(1.0f, 0.42f, 0.1f), Color(0.9f, 0.3f, 0.05f));

    Part(root, PrimitiveType::Cylinder, "Drum", rust, {0, TOP / 2, 0}, {0.6f, TOP / 2, 0.6f});
    // The top hoop stops just under the rim, so the embers show above it.
    for (float y : {0.04f, 0.3f, 0.58f, TOP - 0.03f}) {
        Part(root, PrimitiveType::Cylinder, "Hoop", hoop, {0, y, 0}, {0.625f, 0.022f, 0.625f});
    }
    // A faded band of paint between the hoops.
    Part(root, PrimitiveType::Cylinder, "Band", stain, {0, 0.44f, 0}, {0.606f, 0.07f, 0.606f});
    Part(root, PrimitiveType::Cylinder, "Embers", embers, {0, TOP - 0.008f, 0}, {0.54f, 0.012f, 0.54f});
    Part(root, PrimitiveType::Cylinder, "Log", log, {0, TOP + 0.05f, 0}, {0.09f, 0.3f, 0.09f}, {0, 30, 80});
    Part(root, PrimitiveType::Cylinder, "Log", log, {0, TOP + 0.07f, 0}, {0.08f, 0.28f, 0.08f}, {0, -50, 75});

    GameObject* fire = GameObject::Create("Fire", &root.transform());
    // Three tongues of flame, so the fire has a shape between the particles.
    // Flames make their own light: unlit, flat and bright.
    const MaterialPtr outer = Flat(Color(1.0f, 0.42f, 0.08f));
    const MaterialPtr inner = Flat(Color(1.0f, 0.82f, 0.3f));
    Tongue(*fire, outer, {0, TOP, 0}, 0.5f, 0.26f, 0);
    Tongue(*fire, outer, {0.12f, TOP, 0.06f}, 0.34f, 0.16f, -18);
    Tongue(*fire, outer, {-0.12f, TOP, -0.04f}, 0.3f, 0.15f, 20);
    Tongue(*fire, inner, {0, TOP + 0.02f, 0.07f}, 0.3f, 0.14f, 5);
    Flames(*fire, "Flames",
           {.rate = 28,
            .lifetime = 0.7f,
            .speed = 0.9f,
            .startSize = 0.32f,
            .endSize = 0.06f,
            .spread = 14,
            .gravity = {0, 0.6f, 0},
            .startColor = Color(1.0f, 0.75f, 0.3f, 0.9f),
            .endColor = Color(1.0f, 0.2f, 0.05f, 0),
            .maxParticles = 40});
    Flames(*fire, "Sparks",
           {.rate = 6,
            .lifetime = 1.1f,
            .speed = 1.5f,
            .startSize = 0.05f,
            .endSize = 0.02f,
            .spread = 30,
            .gravity = {0, 0.3f, 0},
            .startColor = Color(1.0f, 0.9f, 0.5f, 1),
            .endColor = Color(1.0f, 0.4f, 0.1f, 0),
            .maxParticles = 12});
    // The warm glow on the floor round the drum.
    auto glow = Material::Create("Particle");
    glow->SetColor(Color(1.0f, 0.5f, 0.15f, 0.35f));
    glow->SetFloat("_Soft", 1.0f);
    glow->SetBlendMode(BlendMode::Additive);
    Part(*fire, PrimitiveType::Quad, "Glow", glow, {0, 0.015f, 0}, {2.6f, 2.6f, 1}, {90, 0, 0});

    LoopingSound(*fire, "sounds/Fire.wav", 0.6f);

    // Warmth: standing this close keeps the cold away.
    root.SetTag("Barrel");
    root.AddComponent<SphereCollider>(1.5f, Vector3{0, 0.6f, 0})->SetIsTrigger(true);
    GameObject* body = GameObject::Create("Body", &root.transform());
    body->AddComponent<BoxCollider>(Vector3{0.62f, TOP, 0.62f}, Vector3{0, TOP / 2, 0});
}

}  // namespace Content
