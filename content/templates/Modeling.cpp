/*
 * Turns plain numbers into what a template shows: materials, posed child objects, particles,
 * looping sounds, merged meshes and painted textures. Solid and Emitter build on Part and Pivot,
 * which hang an object under its parent. MeshBuilder gathers primitives in common vertex arrays
 * with one index list per material; Merge copies these into a mesh and Show puts it on an object.
 * Canvas shapes all go through Blend into one pixel array, which ToTexture copies out, so later
 * strokes don't reach a texture already made.
 */
#include "content/templates/Modeling.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/Traits/CameraTargetBehavior.h"

namespace Content::Modeling {

using Engine::Color;
using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

MaterialPtr Paint(Color color) {
    auto material = Engine::Material::Create("Lit");
    material->SetColor(color);
    return material;
}

MaterialPtr Glow(Color color, Color glow) {
    MaterialPtr material = Paint(color);
    material->EnableKeyword("_EMISSION");
    material->SetColor("_EmissionColor", glow);
    return material;
}

MaterialPtr GuideRibbon() { return Glow(Color(0.3f, 1.0f, 0.6f), Color(0.2f, 0.8f, 0.45f)); }

MaterialPtr Glass(Color color) {
    MaterialPtr material = Paint(color);
    // Paint has already stored the alpha with the colour; the blend mode makes it count.
    material->SetBlendMode(Engine::BlendMode::Transparent);
    return material;
}

MaterialPtr Additive(Color color) {
    auto material = Engine::Material::Create("Unlit");
    material->SetColor(color);
    material->SetBlendMode(Engine::BlendMode::Additive);
    // Flat beams and halos have to show from behind too.
    material->SetDoubleSided(true);
    return material;
}

GameObject* Part(GameObject& parent, Engine::PrimitiveType type, const char* name, const MaterialPtr& paint,
                 Vector3 position, Vector3 scale, Vector3 euler) {
    GameObject* part = Engine::CreatePrimitive(type, name, &parent.transform(), paint);
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalRotation(Quaternion::Euler(euler));
    part->transform().SetLocalScale(scale);
    return part;
}

GameObject* Solid(GameObject& parent, const char* name, const MaterialPtr& paint, Vector3 position, Vector3 size) {
    // No rotation is passed, so the box keeps its parent's axes; a slanted wall needs a turned
    // parent.
    GameObject* part = Part(parent, Engine::PrimitiveType::Box, name, paint, position, size);
    // Taken from the camera behaviour's own constant, so the two can't drift apart if the number
    // changes.
    part->SetLayer(Traits::CameraTargetBehavior::CAMERA_BLOCK_LAYER);
    part->AddComponent<Engine::BoxCollider>();
    return part;
}

GameObject* Pivot(GameObject& parent, const char* name, Vector3 position, Vector3 euler) {
    GameObject* pivot = GameObject::Create(name, &parent.transform());
    pivot->transform().SetLocalPosition(position);
    pivot->transform().SetLocalRotation(Quaternion::Euler(euler));
    return pivot;
}

Engine::ParticleSystem* Emitter(GameObject& parent, const char* name, Vector3 position, const Spray& spray) {
    // The new object starts unturned, so the spray follows the parent's up until that object is
    // rotated. Each field of Spray is copied by hand below: a new field has no effect until it is
    // added here.
    auto* particles = Pivot(parent, name, position)->AddComponent<Engine::ParticleSystem>();
    particles->emissionRate = spray.rate;
    particles->startLifetime = spray.lifetime;
    particles->startSpeed = spray.speed;
    particles->startSize = spray.startSize;
    particles->endSize = spray.endSize;
    particles->spreadAngle = spray.spread;
    particles->gravity = spray.gravity;
    particles->startColor = spray.startColor;
    particles->endColor = spray.endColor;
    particles->maxParticles = spray.maxParticles;
    particles->playOnAwake = spray.playOnAwake;
    return particles;
}

Engine::AudioSource* LoopingSound(GameObject& object, const char* clip, float volume) {
    auto* source = object.AddComponent<Engine::AudioSource>();
    // Read and decoded once a file: every copy of a template plays the same clip. A file that could
    // not be read is tried again (and its error logged again) by the next copy.
    static std::map<std::string, Engine::AudioClipPtr, std::less<>> loaded;
    // The map's comparator accepts the char pointer directly, so a hit builds no string. The key
    // is the name as given: two spellings of one path are loaded separately.
    auto held = loaded.find(clip);
    if (held == loaded.end()) {
        Engine::AudioClipPtr read = Engine::AudioClip::Load(Path(clip));
        if (read) held = loaded.emplace(clip, std::move(read)).first;
    }
    // After a failed read the iterator is still at the end: the source gets no clip, but is set up
    // and returned all the same.
    source->SetClip(held == loaded.end() ? nullptr : held->second);
    source->SetLoop(true);
    source->SetSpatial(true);
    source->SetPlayOnAwake(true);
    source->SetVolume(volume);
    return source;
}

MeshBuilder& MeshBuilder::Add(Engine::PrimitiveType type, const MaterialPtr& paint, Vector3 position, Vector3 scale,
                              Vector3 euler) {
    const std::shared_ptr<Engine::Mesh> shape = Engine::Mesh::Primitive(type);
    const Quaternion turn = Quaternion::Euler(euler);
    // Taken before the loop grows the array, because a primitive's indices count from its own
    // first vertex. With 24 vertices already held, its index 3 becomes 27.
    const auto first = static_cast<uint32_t>(_vertices.size());
    const std::vector<Vector3>& normals = shape->normals();
    for (size_t i = 0; i < shape->vertices().size(); ++i) {
        // Scaled along the primitive's own axes, then turned, then moved; scaling after the turn
        // would skew a rotated part.
        _vertices.push_back(position + turn * Vector3::Scale(shape->vertices()[i], scale));
        // A normal stays square to its surface under a stretch by dividing by the scale, not multiplying.
        Vector3 n = i < normals.size() ? normals[i] : Vector3::Up();
        // Each scale component must be non-zero, even for a flat part. With scale (2, 1, 1), a
        // normal (0.71, 0.71, 0) becomes (0.35, 0.71, 0) before normalising: it leans towards y,
        // as the stretched slope does.
        _normals.push_back((turn * Vector3{n.x / scale.x, n.y / scale.y, n.z / scale.z}).Normalized());
        _uvs.push_back(i < shape->uv().size() ? shape->uv()[i] : Engine::Vector2{});
    }
    // Materials match by pointer, not by colour: two Paint calls with the same colour give two
    // sub-meshes and two draws. Reuse one pointer to keep parts together.
    auto group = std::find_if(_groups.begin(), _groups.end(), [&](const Group& g) { return g.paint == paint; });
    if (group == _groups.end()) group = _groups.insert(_groups.end(), Group{paint, {}});
    for (uint32_t index : shape->triangles()) group->triangles.push_back(first + index);
    return *this;
}

// Copies the arrays and leaves the builder as it was, so more parts can be added and merged again.
MergedModel MeshBuilder::Merge(std::string name) const {
    MergedModel model;
    model.mesh = Engine::Mesh::Create(std::move(name));
    model.mesh->SetVertices(_vertices);
    model.mesh->SetNormals(_normals);
    model.mesh->SetUVs(_uvs);
    // Set before the triangles, whose calls name a sub-mesh by index. An empty builder still asks
    // for one.
    model.mesh->SetSubMeshCount(static_cast<int>(std::max<size_t>(1, _groups.size())));
    for (size_t i = 0; i < _groups.size(); ++i) {
        model.mesh->SetTriangles(_groups[i].triangles, static_cast<int>(i));
        // Pushed in the same loop as the triangles, so material i belongs to sub-mesh i.
        model.materials.push_back(_groups[i].paint);
    }
    return model;
}

Engine::MeshRenderer* MeshBuilder::Build(GameObject& object) const { return Merge(object.name()).Show(object); }

Engine::MeshRenderer* MergedModel::Show(GameObject& object) const {
    object.AddComponent<Engine::MeshFilter>(mesh);
    auto* renderer = object.AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterials(materials);
    return renderer;
}

Canvas::Canvas(int width, int height, Color background)
    : _width(width), _height(height), _pixels(static_cast<size_t>(width) * height, background) {}

void Canvas::Blend(int x, int y, Color color) {
    // Clipping here lets the shapes below run over the edges. Rejecting zero alpha also keeps the
    // division by `out` from being zero by zero on a clear pixel.
    if (x < 0 || y < 0 || x >= _width || y >= _height || color.a <= 0) return;
    Color& under = _pixels[static_cast<size_t>(y) * _width + x];
    const float a = std::min(color.a, 1.0f);
    // What still shows of the old pixel. Half-opaque white over half-opaque black keeps 0.25,
    // giving alpha 0.75 and a grey of 0.5 / 0.75 = 0.67; without the division, colours over a
    // clear background would darken.
    const float kept = under.a * (1 - a);
    const float out = a + kept;
    under = Color((color.r * a + under.r * kept) / out, (color.g * a + under.g * kept) / out,
                  (color.b * a + under.b * kept) / out, out);
}

void Canvas::Rect(int x, int y, int width, int height, Color color) {
    // The far edges are exclusive, and a zero or negative size paints nothing.
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) Blend(column, row, color);
    }
}

void Canvas::Disc(float cx, float cy, float radius, Color color, float soft) {
    for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y) {
        for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
            // Measured from the pixel's centre, hence the half: a disc of radius 1 at (1, 1) fills
            // the four pixels around that corner evenly.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // The fade lies inside the radius: with radius 5 and soft 2, cover is 1 at distance 3,
            // 0.5 at 4 and 0 at 5. A zero `soft` takes the hard edge and avoids the division.
            float cover = soft > 0 ? std::clamp((radius - d) / soft, 0.0f, 1.0f) : (d <= radius ? 1.0f : 0.0f);
            if (cover > 0) Blend(x, y, Color(color.r, color.g, color.b, color.a * cover));
        }
    }
}

void Canvas::Ring(float cx, float cy, float inner, float outer, Color color) {
    for (int y = static_cast<int>(cy - outer) - 1; y <= static_cast<int>(cy + outer) + 1; ++y) {
        for (int x = static_cast<int>(cx - outer) - 1; x <= static_cast<int>(cx + outer) + 1; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // Both radii are inclusive, and each pixel is blended once, so a translucent ring
            // stays even.
            if (d >= inner && d <= outer) Blend(x, y, color);
        }
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, Color color) {
    const float dx = x1 - x0, dy = y1 - y0;
    // The floor keeps a stroke of no length from dividing by zero; it becomes a dot as wide as the
    // thickness.
    const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
    // A stroke one pixel thick along y = 3.5 paints row 3 alone, but along y = 3 it reaches the
    // centres of rows 2 and 3 and paints both.
    const float reach = thickness * 0.5f;
    for (int y = static_cast<int>(std::min(y0, y1) - reach) - 1; y <= static_cast<int>(std::max(y0, y1) + reach) + 1;
         ++y) {
        for (int x = static_cast<int>(std::min(x0, x1) - reach) - 1;
             x <= static_cast<int>(std::max(x0, x1) + reach) + 1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Place of the nearest point on the stroke, 0 at its start and 1 at its end. Clamping
            // rounds the ends: from (0, 0) to (10, 0), the centre (12.5, 0.5) gives 1.25, held at
            // 1, so its distance is taken from the end point.
            const float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0f, 1.0f);
            if (std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= reach) Blend(x, y, color);
        }
    }
}

std::shared_ptr<Engine::Texture> Canvas::ToTexture(bool smooth) const {
    std::vector<uint8_t> bytes(_pixels.size() * 4);
    // Rounds half away from zero as lround does (exactly: in double the half is added without
    // rounding) for the non-negative values clamping leaves, without a library call per channel: the
    // sheets hold tens of thousands of pixels.
    auto byte = [](float v) {
        // Clamped first because a colour may exceed 1 and a value outside the byte's range can't
        // be converted reliably; 0.5 gives 127.5, stored as 128.
        return static_cast<uint8_t>(static_cast<double>(std::clamp(v, 0.0f, 1.0f) * 255.0f) + 0.5);
    };
    uint8_t* out = bytes.data();
    for (const Color& p : _pixels) {
        out[0] = byte(p.r);
        out[1] = byte(p.g);
        out[2] = byte(p.b);
        out[3] = byte(p.a);
        out += 4;
    }
    std::shared_ptr<Engine::Texture> texture = Engine::Texture::FromPixels(_width, _height, std::move(bytes));
    // Without a texture there is no filter to set, and the null is passed on to the caller.
    if (texture && !smooth) texture->filter = Engine::TextureFilter::Point;
    return texture;
}

}  // namespace Content::Modeling
