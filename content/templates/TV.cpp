// The TV: a red tube set with a cream front, two knobs and a speaker grille, rabbit-ear aerials on
// top, on a small wooden stand. Its programme is four bright pixel pictures (an oil drop, a thinking
// brain, colour bars, a sunny hill); once over, the screen is snow with a crack across it.
#include <cmath>
#include <cstdint>

#include "content/templates/FloorObjects.h"
#include "content/templates/Modeling.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Modeling;

constexpr int W = 64, H = 48;  // pixels of a picture
// The height of the set's centre, on its stand.
constexpr float SET_Y = 0.465f + 0.31f;

MaterialPtr Picture(const Canvas& canvas, const char* name) {
    auto material = Material::Create("Unlit");
    material->SetName(name);
    material->SetMainTexture(canvas.ToTexture());
    return material;
}

MaterialPtr OilDrop() {
    Canvas c(W, H, Color(0.3f, 0.62f, 0.92f));
    c.Rect(0, 36, W, 12, Color(0.35f, 0.7f, 0.35f));
    c.Disc(32, 28, 11, Color(0.85f, 0.6f, 0.12f));
    for (int y = 8; y < 20; ++y) {
        const float half = 11.0f * static_cast<float>(y - 8) / 12.0f;
        c.Rect(static_cast<int>(32 - half), y, static_cast<int>(2 * half) + 1, 1, Color(0.85f, 0.6f, 0.12f));
    }
    c.Disc(28, 26, 1.6f, Color(0.1f, 0.08f, 0.06f));
    c.Disc(36, 26, 1.6f, Color(0.1f, 0.08f, 0.06f));
    c.Line(28, 31, 32, 33, 1.4f, Color(0.1f, 0.08f, 0.06f));
    c.Line(32, 33, 36, 31, 1.4f, Color(0.1f, 0.08f, 0.06f));
    c.Disc(27, 21, 2.2f, Color(1, 1, 1, 0.55f));
    c.Disc(52, 9, 5, Color(1.0f, 0.92f, 0.4f));
    return Picture(c, "TV Oil");
}

MaterialPtr Brain() {
    Canvas c(W, H, Color(0.2f, 0.1f, 0.32f));
    const Color lobe(0.71f, 0.5f, 0.86f), fold(0.5f, 0.3f, 0.66f);
    c.Disc(25, 24, 12, lobe);
    c.Disc(39, 24, 12, lobe);
    c.Disc(32, 18, 10, lobe);
    c.Line(32, 10, 32, 35, 1.5f, fold);
    c.Line(18, 22, 26, 20, 1.5f, fold);
    c.Line(38, 20, 46, 22, 1.5f, fold);
    c.Line(20, 29, 27, 28, 1.5f, fold);
    c.Line(37, 28, 44, 29, 1.5f, fold);
    for (int i = 0; i < 6; ++i) {
        const float angle = 1.05f * static_cast<float>(i);
        c.Disc(32 + 24 * std::cos(angle), 24 + 18 * std::sin(angle), 1.5f, Color(1.0f, 0.95f, 0.5f));
    }
    return Picture(c, "TV Mind");
}

MaterialPtr ColourBars() {
    Canvas c(W, H);
    const Color bars[] = {Color(0.9f, 0.9f, 0.9f),  Color(0.9f, 0.9f, 0.1f),   Color(0.1f, 0.9f, 0.9f),
                          Color(0.1f, 0.85f, 0.1f), Color(0.9f, 0.1f, 0.9f),   Color(0.9f, 0.1f, 0.1f),
                          Color(0.1f, 0.1f, 0.9f),  Color(0.08f, 0.08f, 0.08f)};
    for (int i = 0; i < 8; ++i) c.Rect(i * 8, 0, 8, 36, bars[i]);
    for (int i = 0; i < 8; ++i) c.Rect(i * 8, 36, 8, 12, i % 2 ? Color(0.1f, 0.1f, 0.12f) : Color(0.2f, 0.2f, 0.6f));
    c.Disc(32, 20, 9, Color(0.1f, 0.1f, 0.12f));
    c.Ring(32, 20, 6, 9, Color(0.95f, 0.95f, 0.95f));
    return Picture(c, "TV Bars");
}

MaterialPtr Hill() {
    Canvas c(W, H, Color(0.55f, 0.8f, 1.0f));
    c.Disc(48, 12, 7, Color(1.0f, 0.85f, 0.25f));
    c.Disc(20, 62, 34, Color(0.3f, 0.72f, 0.3f));
    c.Disc(54, 66, 30, Color(0.22f, 0.6f, 0.26f));
    c.Rect(14, 24, 3, 8, Color(0.45f, 0.28f, 0.12f));
    c.Disc(15.5f, 21, 5, Color(0.15f, 0.5f, 0.2f));
    c.Disc(10, 8, 4, Color(1, 1, 1));
    c.Disc(15, 7, 5, Color(1, 1, 1));
    c.Disc(20, 9, 3.5f, Color(1, 1, 1));
    return Picture(c, "TV Hill");
}

// Snow, from a fixed sequence so that every TV shows the same, with a crack across it.
MaterialPtr Broken() {
    Canvas c(W, H);
    uint32_t state = 2463534242u;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const float v = 0.25f + 0.5f * static_cast<float>(state % 1000) / 1000.0f;
            c.Rect(x, y, 1, 1, Color(v, v, v * 1.05f));
        }
    }
    const float crack[][2] = {{8, 4}, {20, 16}, {17, 22}, {31, 28}, {29, 34}, {44, 40}, {58, 45}};
    for (int i = 0; i + 1 < 7; ++i) {
        c.Line(crack[i][0], crack[i][1], crack[i + 1][0], crack[i + 1][1], 1.6f, Color(0.05f, 0.05f, 0.06f));
    }
    c.Line(31, 28, 42, 20, 1.2f, Color(0.05f, 0.05f, 0.06f));
    return Picture(c, "TV Broken");
}

// The tube switched off: dark green glass with a glint.
MaterialPtr DarkGlass() {
    Canvas c(W, H, Color(0.1f, 0.14f, 0.13f));
    c.Line(8, 30, 22, 6, 5, Color(0.5f, 0.6f, 0.58f, 0.35f));
    c.Line(16, 34, 26, 17, 2, Color(0.5f, 0.6f, 0.58f, 0.25f));
    auto material = Picture(c, "TV Off");
    return material;
}

// The stand and the set round the screen, merged into one mesh.
MergedModel TVShell() {
    MeshBuilder set;
    const MaterialPtr wood = Paint(Color(0.55f, 0.35f, 0.2f));
    const MaterialPtr casing = Paint(Color(0.84f, 0.3f, 0.2f));
    const MaterialPtr front = Paint(Color(0.93f, 0.87f, 0.72f));
    const MaterialPtr dark = Paint(Color(0.12f, 0.11f, 0.12f));
    const MaterialPtr metal = Paint(Color(0.75f, 0.76f, 0.8f));

    // The stand.
    set.Add(PrimitiveType::Box, wood, {0, 0.44f, -0.02f}, {0.96f, 0.05f, 0.58f});
    set.Add(PrimitiveType::Box, wood, {0, 0.14f, -0.02f}, {0.86f, 0.03f, 0.5f});
    for (float x : {-0.42f, 0.42f}) {
        for (float z : {-0.26f, 0.22f}) {
            set.Add(PrimitiveType::Cylinder, wood, {x, 0.21f, z}, {0.05f, 0.21f, 0.05f});
        }
    }
    // The set: the tube's back narrows behind the casing.
    const float y = SET_Y;
    set.Add(PrimitiveType::Box, casing, {0, y, 0}, {0.82f, 0.62f, 0.5f});
    set.Add(PrimitiveType::Box, casing, {0, y + 0.01f, -0.33f}, {0.58f, 0.46f, 0.2f});
    set.Add(PrimitiveType::Box, front, {0, y, 0.255f}, {0.78f, 0.58f, 0.02f});
    // The controls on the player's right of the screen (-x), the screen on the left.
    for (float dy : {0.12f, -0.02f}) {
        set.Add(PrimitiveType::Cylinder, dark, {-0.29f, y + dy, 0.275f}, {0.08f, 0.02f, 0.08f}, {90, 0, 0});
        set.Add(PrimitiveType::Box, front, {-0.29f, y + dy + 0.02f, 0.298f}, {0.01f, 0.03f, 0.004f});
    }
    for (int i = 0; i < 4; ++i) {
        set.Add(PrimitiveType::Box, dark, {-0.29f, y - 0.11f - 0.035f * static_cast<float>(i), 0.268f},
                {0.13f, 0.015f, 0.01f});
    }
    set.Add(PrimitiveType::Sphere, dark, {0, y + 0.31f, -0.05f}, {0.14f, 0.08f, 0.14f});
    for (float side : {-1.0f, 1.0f}) {
        const float angle = 28.0f * side;
        const float rad = angle * 3.14159265f / 180.0f;
        set.Add(PrimitiveType::Cylinder, metal, {-0.2f * std::sin(rad), y + 0.31f + 0.2f * std::cos(rad), -0.05f},
                {0.012f, 0.2f, 0.012f}, {0, 0, angle});
        set.Add(PrimitiveType::Sphere, metal, {-0.4f * std::sin(rad), y + 0.31f + 0.4f * std::cos(rad), -0.05f},
                Vector3::One() * 0.03f);
    }

    return set.Merge("Set");
}

}  // namespace

TVParts BuildTVModel(GameObject& root) {
    TVParts parts;
    root.SetTag("Interactable");
    // The stand and the set round the screen: merged once, and the same for every TV.
    static const MergedModel shell = TVShell();
    shell.Show(*GameObject::Create("Set", &root.transform()));
    const float y = SET_Y;

    // The screen: the glass round the picture in the first slot, the picture in the second.
    // Painted once and shared by every TV: behaviours only swap a renderer's materials, never change them.
    static const std::vector<MaterialPtr> pictures = {OilDrop(), Brain(), ColourBars(), Hill()};
    static const MaterialPtr broken = Broken();
    static const MaterialPtr off = DarkGlass();
    parts.pictures = pictures;
    parts.broken = broken;
    GameObject* screen = GameObject::Create("Screen", &root.transform());
    screen->transform().SetLocalPosition({0.08f, y + 0.01f, 0.268f});
    static const MergedModel glass = [] {
        MeshBuilder quads;
        // A quad faces -z as built: turned round to face the player, unmirrored.
        quads.Add(PrimitiveType::Quad, Paint(Color(0.08f, 0.1f, 0.1f)), {0, 0, 0}, {0.52f, 0.44f, 1}, {0, 180, 0});
        quads.Add(PrimitiveType::Quad, off, {0, 0, 0.004f}, {0.46f, 0.36f, 1}, {0, 180, 0});
        return quads.Merge("Screen");
    }();
    parts.screens.push_back(glass.Show(*screen));

    GameObject* emitter = GameObject::Create("MindEmitter", &root.transform(), false);
    emitter->SetTag("Intelligence");
    emitter->AddComponent<SphereCollider>(2.0f, Vector3{0, 0.6f, 0.9f})->SetIsTrigger(true);
    Part(*emitter, PrimitiveType::Cylinder, "Glow", Additive(Color(0.72f, 0.52f, 1.0f, 0.12f)), {0, 0.012f, 0.9f},
         {3.6f, 0.005f, 3.6f});
    parts.mindEmitter = emitter;

    GameObject* sound = GameObject::Create("Sound", &root.transform(), false);
    sound->transform().SetLocalPosition({0, y, 0.2f});
    LoopingSound(*sound, "sounds/TVShow.wav");
    parts.sound = sound;

    root.AddComponent<BoxCollider>(Vector3{1.6f, 1.4f, 1.8f}, Vector3{0, 0.7f, 0.55f})->SetIsTrigger(true);
    GameObject* body = GameObject::Create("Body", &root.transform());
    body->AddComponent<BoxCollider>(Vector3{0.96f, 1.1f, 0.7f}, Vector3{0, 0.55f, -0.08f});
    return parts;
}

}  // namespace Content
