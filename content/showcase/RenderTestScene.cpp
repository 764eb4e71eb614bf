/*
 * Lays out one scene that exercises the renderer's features side by side: ambient light, fog and
 * sky, a directional and a point light, primitives, a fill material, emission, sprite sheets,
 * particles and text. Build places everything once; afterwards Spin turns the boxes and
 * FrameStepper advances the two sprite effects on each update. The sprite sheet is drawn in code
 * by RingSheet, so its grid and the material's column and row counts have to agree.
 */
#include "content/showcase/RenderTestScene.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Render.h"

namespace Content {
namespace {

using namespace Engine;

// Turns its object about the vertical axis.
class Spin : public Component {
public:
    explicit Spin(float degreesPerSecond) : _speed(degreesPerSecond) {}

protected:
    // Multiplying by the frame's time keeps the speed independent of the frame rate: at 15 degrees
    // per second, a frame of 0.1 s turns the box by 1.5 degrees.
    void Update() override { transform().Rotate({0, _speed * Time::deltaTime(), 0}, true); }

private:
    float _speed;
};

// Steps "_Frame" of its renderer's own material through the sheet, 0.03 s a frame, over and over.
class FrameStepper : public Component {
public:
    // The count is the divisor of a remainder in Update, so it must not be zero. It may be smaller
    // than the number of cells in the sheet, which then loops early.
    explicit FrameStepper(int frames) : _frames(frames) {}

protected:
    void Update() override {
        _elapsed += Time::deltaTime();
        // The frame comes from the total time, not from a counter, so a slow update skips frames
        // instead of falling behind. After 0.25 s the division gives 8: an 8-frame effect is back
        // at frame 0, a 5-frame one is at frame 3. Without a renderer the time still runs on, but
        // nothing is set.
        if (auto* r = GetComponent<Renderer>())
            r->material()->SetInt("_Frame", static_cast<int>(_elapsed / 0.03f) % _frames);
    }

private:
    int _frames;
    float _elapsed = 0;
};

// A 4 x 2 sheet of rings that grow from frame to frame, each frame its own hue.
std::shared_ptr<Texture> RingSheet() {
    // The sheet comes to 256 x 128 pixels. Build repeats the 4 and the 2 as "_Columns" and
    // "_Rows", so a change here has to be made there too.
    constexpr int CELL = 64, COLUMNS = 4, ROWS = 2;
    const int width = CELL * COLUMNS, height = CELL * ROWS;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (int frame = 0; frame < COLUMNS * ROWS; ++frame) {
        // Frames fill the sheet row by row. Frame 5 falls in column 1 of row 1, so its centre is
        // at 1 * 64 + 32 = 96 in both directions.
        int cx = (frame % COLUMNS) * CELL + CELL / 2, cy = (frame / COLUMNS) * CELL + CELL / 2;
        // Radii run from 8 for frame 0 to 29 for frame 7, inside the cell's half width of 32.
        float radius = 8.0f + 3.0f * static_cast<float>(frame);
        // Dividing by 7, the last frame's index, gives the final frame the end colour exactly. The
        // 7 follows from the eight cells and has to change with them.
        Color hue = Color::Lerp(Color(1, 0.85f, 0.2f), Color(1, 0.2f, 0.6f), static_cast<float>(frame) / 7.0f);
        for (int y = cy - CELL / 2; y < cy + CELL / 2; ++y) {
            for (int x = cx - CELL / 2; x < cx + CELL / 2; ++x) {
                float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
                // Opacity is full on the radius and falls to zero four pixels to either side. In
                // frame 0, with radius 8, a pixel at distance 10 gets 1 - 2 / 4 = 0.5.
                float ring = Mathf::Clamp01(1.0f - std::fabs(d - radius) / 4.0f);
                uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                // The hue is written even where the ring is fully transparent, so filtering at the
                // ring's edge blends towards the same colour and not towards black.
                p[0] = static_cast<uint8_t>(hue.r * 255);
                p[1] = static_cast<uint8_t>(hue.g * 255);
                p[2] = static_cast<uint8_t>(hue.b * 255);
                p[3] = static_cast<uint8_t>(ring * 255);
            }
        }
    }
    // The buffer is handed over here and must not be used afterwards.
    return Texture::FromPixels(width, height, std::move(pixels));
}

std::shared_ptr<Material> Lit(Color color) {
    auto m = Material::Create("Lit");
    m->SetColor(color);
    return m;
}

void Build() {
    RenderSettings::SetAmbientSkyColor(Color(0.45f, 0.5f, 0.6f));
    RenderSettings::SetAmbientEquatorColor(Color(0.35f, 0.35f, 0.38f));
    RenderSettings::SetAmbientGroundColor(Color(0.15f, 0.13f, 0.12f));
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color(0.7f, 0.76f, 0.85f));
    RenderSettings::SetFogDensity(0.02f);
    RenderSettings::SetSkybox(Material::Create("Sky"));

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // Framed for the phone's portrait screen; a landscape one shows more ground at the sides.
    cameraObject->transform().SetPosition({0, 4.2f, -10.5f});
    cameraObject->transform().LookAt({0, 1.1f, 0.5f});
    cameraObject->AddComponent<Camera>();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, 30, 0));
    sun->AddComponent<Light>(LightType::Directional)->intensity = 0.9f;
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform().SetPosition({-2.0f, 1.5f, -1.0f});
    Light* point = lamp->AddComponent<Light>(LightType::Point);
    point->color = Color(1.0f, 0.55f, 0.2f);
    point->intensity = 2.5f;
    point->range = 6;

    CreatePrimitive(PrimitiveType::Plane, "Ground", nullptr, Lit(Color(0.55f, 0.6f, 0.5f)))
        ->transform()
        .SetLocalScale({12, 1, 12});  // far enough to fade into the fog
    const Color colors[] = {Color(0.9f, 0.25f, 0.2f), Color(0.2f, 0.5f, 0.9f), Color(0.95f, 0.8f, 0.2f),
                            Color(0.3f, 0.8f, 0.4f), Color(0.7f, 0.35f, 0.85f)};
    // The index spreads everything at once: x runs from -2.6 to 2.6 in steps of 1.3, every second
    // box stands 0.4 further back, the starting angles go from 0 to 80 degrees and the speeds from
    // 15 to 55 degrees per second. The loop's 5 has to match the number of colours.
    for (int i = 0; i < 5; ++i) {
        GameObject* box = CreatePrimitive(PrimitiveType::Box, "Box", nullptr, Lit(colors[i]));
        box->transform().SetPosition(
            {-2.6f + 1.3f * static_cast<float>(i), 0.5f, 1.5f + 0.4f * static_cast<float>(i % 2)});
        box->transform().SetRotation(Quaternion::Euler(0, 20.0f * static_cast<float>(i), 0));
        box->AddComponent<Spin>(15.0f + 10.0f * static_cast<float>(i));
    }
    GameObject* sphere = CreatePrimitive(PrimitiveType::Sphere, "Sphere", nullptr, Lit(Color(0.9f, 0.9f, 0.95f)));
    sphere->transform().SetPosition({1.2f, 0.6f, -1.4f});
    sphere->transform().SetLocalScale(Vector3::One() * 1.2f);
    GameObject* capsule = CreatePrimitive(PrimitiveType::Capsule, "Capsule", nullptr, Lit(Color(0.3f, 0.75f, 0.8f)));
    capsule->transform().SetPosition({-1.5f, 1.0f, -0.8f});

    auto oil = Material::Create("Fill");
    oil->SetColor(Color(0.15f, 0.12f, 0.08f));
    oil->SetColor("_EmptyColor", Color(0.8f, 0.85f, 0.9f, 1));
    oil->SetFloat("_Fill", 0.6f);
    GameObject* tank = CreatePrimitive(PrimitiveType::Cylinder, "Tank", nullptr, oil);
    tank->transform().SetPosition({2.3f, 0.8f, 0.3f});
    tank->transform().SetLocalScale({0.8f, 0.8f, 0.8f});

    auto glow = Material::Create("Lit");
    glow->SetColor(Color(0.2f, 0.2f, 0.2f));
    glow->EnableKeyword("_EMISSION");
    glow->SetColor("_EmissionColor", Color(0.2f, 0.9f, 0.4f));
    GameObject* beacon = CreatePrimitive(PrimitiveType::Box, "Beacon", nullptr, glow);
    beacon->transform().SetPosition({0, 2.4f, 2.5f});
    beacon->transform().SetLocalScale({0.4f, 0.4f, 0.4f});

    auto sheet = Material::Create("SpriteSheet");
    sheet->SetMainTexture(RingSheet());
    sheet->SetInt("_Columns", 4);
    sheet->SetInt("_Rows", 2);
    // Both effects are given the same sheet material, yet they run at different lengths: 8 frames
    // for the first and 8 - 3 = 5 for the second. This works because FrameStepper writes to its
    // renderer's own material, so neither overwrites the other's frame.
    for (int i = 0; i < 2; ++i) {
        GameObject* effect = GameObject::Create("Effect");
        effect->transform().SetPosition({-0.6f + 1.6f * static_cast<float>(i), 1.3f, -2.0f});
        effect->transform().SetLocalScale({1.2f, 1.2f, 0});
        effect->AddComponent<SpriteRenderer>()->SetSharedMaterial(sheet);
        effect->AddComponent<FrameStepper>(8 - 3 * i);
    }

    GameObject* sparks = GameObject::Create("Sparks");
    sparks->transform().SetPosition({0, 0.2f, 0});
    auto* particles = sparks->AddComponent<ParticleSystem>();
    particles->emissionRate = 40;
    particles->startSpeed = 2.5f;
    particles->startLifetime = 1.2f;
    particles->gravity = {0, -2.0f, 0};
    particles->startColor = Color(1, 0.9f, 0.4f, 1);
    // The end colour has zero alpha, so sparks fade out over their 1.2 s and do not vanish
    // abruptly.
    particles->endColor = Color(1, 0.3f, 0.1f, 0);
    // A burst at build time puts sparks in a screenshot taken early, before the steady 40 a second
    // have built up to about 40 * 1.2 = 48 alive.
    particles->Emit(30);

    GameObject* label = GameObject::Create("Label");
    label->transform().SetPosition({0, 3.3f, 2.5f});
    auto* text = label->AddComponent<TextLabel>("HALVANE");
    text->characterSize = 0.8f;
    text->SetColor(Color(0.1f, 0.1f, 0.15f));
}

}  // namespace

void RegisterRenderTestScene() { Engine::SceneManager::Register("RenderTest", Build); }

}  // namespace Content
