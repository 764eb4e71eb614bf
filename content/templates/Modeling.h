// What the object templates are modelled with: painted materials, primitive parts placed under a root,
// primitives merged into one mesh for objects that one renderer shows and hides whole, and small
// pictures painted pixel by pixel.
//
// Units are metres, y up; a primitive is the engine's (Box 1 m, Sphere 1 m across, Cylinder and Capsule
// 2 m tall and 1 m across), so a part's scale is its size, except that a cylinder's or capsule's y scale
// is half its height.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Engine {
class AudioSource;
class GameObject;
class Material;
class MeshRenderer;
class ParticleSystem;
}  // namespace Engine

namespace Content::Modeling {

using MaterialPtr = std::shared_ptr<Engine::Material>;

// A lit surface of one colour.
MaterialPtr Paint(Engine::Color color);
// A lit surface that also glows with `glow` (lamps, screens, embers): it shows in the dark.
MaterialPtr Glow(Engine::Color color, Engine::Color glow);
// The green glow of the ribbons that lead new players along the floor.
MaterialPtr GuideRibbon();
// A lit surface seen through: `color`'s alpha is how much of it shows (glass).
MaterialPtr Glass(Engine::Color color);
// Light added to what is behind, never darkening it (halos, beams): `color`'s alpha is its strength.
MaterialPtr Additive(Engine::Color color);

// One part of a model: a primitive under `parent` at a local pose and size.
Engine::GameObject* Part(Engine::GameObject& parent, Engine::PrimitiveType type, const char* name,
                         const MaterialPtr& paint, Engine::Vector3 position, Engine::Vector3 scale,
                         Engine::Vector3 euler = Engine::Vector3::Zero());
// A part that is drawn and blocks, the player's camera too (which then comes in before the wall
// instead of looking at its back): a box with its collider.
Engine::GameObject* Solid(Engine::GameObject& parent, const char* name, const MaterialPtr& paint,
                          Engine::Vector3 position, Engine::Vector3 size);
// An empty object under `parent` at a local pose: a pivot that a behaviour turns or moves.
Engine::GameObject* Pivot(Engine::GameObject& parent, const char* name, Engine::Vector3 position,
                          Engine::Vector3 euler = Engine::Vector3::Zero());

// How an emitter's particles fly (see Engine::ParticleSystem for the units).
struct Spray {
    float rate = 10;  // per second while playing; 0 for bursts only
    float lifetime = 1;
    float speed = 1;
    float startSize = 0.2f;
    float endSize = 0.2f;
    float spread = 25;  // degrees
    Engine::Vector3 gravity;
    Engine::Color startColor = Engine::Color::White();
    Engine::Color endColor = Engine::Color::Clear();
    int maxParticles = 64;
    bool playOnAwake = true;
};
// An emitter on a new object under `parent`, spraying along that object's up.
Engine::ParticleSystem* Emitter(Engine::GameObject& parent, const char* name, Engine::Vector3 position,
                                const Spray& spray);

// A sound played at `object`'s place over and over whenever it is switched on; `clip` is a file of the
// content folder ("sounds/Fire.wav").
Engine::AudioSource* LoopingSound(Engine::GameObject& object, const char* clip, float volume = 1.0f);

// A merged mesh and its materials, one sub-mesh per material. Built once, it is shown by every copy
// of a template: merging the primitives again for each copy would only make the same mesh again.
// Nothing changes the mesh once built; a copy that changes a material takes its renderer's own copy
// (Renderer::material()).
struct MergedModel {
    std::shared_ptr<Engine::Mesh> mesh;
    std::vector<MaterialPtr> materials;
    // Gives `object` the mesh and a renderer with the materials.
    Engine::MeshRenderer* Show(Engine::GameObject& object) const;
};

// Primitives merged into one mesh with one sub-mesh per material, drawn by one renderer: hiding that
// renderer hides the whole model, and it costs one draw per material.
class MeshBuilder {
public:
    // A primitive at a pose in the merged mesh's space, drawn with `paint`.
    MeshBuilder& Add(Engine::PrimitiveType type, const MaterialPtr& paint, Engine::Vector3 position,
                     Engine::Vector3 scale, Engine::Vector3 euler = Engine::Vector3::Zero());
    // Gives `object` the merged mesh and a renderer with the materials in the order they were first added.
    Engine::MeshRenderer* Build(Engine::GameObject& object) const;
    // The merged mesh, named `name`, and its materials in the order they were first added.
    MergedModel Merge(std::string name) const;

private:
    struct Group {
        MaterialPtr paint;
        std::vector<uint32_t> triangles;
    };
    std::vector<Engine::Vector3> _vertices;
    std::vector<Engine::Vector3> _normals;
    std::vector<Engine::Vector2> _uvs;
    std::vector<Group> _groups;
};

// A small picture painted in code, rows from the top, x to the right.
class Canvas {
public:
    Canvas(int width, int height, Engine::Color background = Engine::Color::Clear());

    int width() const { return _width; }
    int height() const { return _height; }
    // Blends `color` over the pixel by its alpha; pixels outside are ignored.
    void Blend(int x, int y, Engine::Color color);
    void Rect(int x, int y, int width, int height, Engine::Color color);
    // A filled disc; `soft` pixels of its rim fade out.
    void Disc(float cx, float cy, float radius, Engine::Color color, float soft = 0.0f);
    // A ring between two radii.
    void Ring(float cx, float cy, float inner, float outer, Engine::Color color);
    // A straight stroke `thickness` pixels wide.
    void Line(float x0, float y0, float x1, float y1, float thickness, Engine::Color color);

    // Pixel art keeps its hard edges (point sampling) unless `smooth`.
    std::shared_ptr<Engine::Texture> ToTexture(bool smooth = false) const;

private:
    int _width, _height;
    std::vector<Engine::Color> _pixels;
};

}  // namespace Content::Modeling
