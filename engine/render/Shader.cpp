/*
 * Defines the fixed table of built-in shaders and the lookups into it. The table is built on the
 * first call to All(), and Get, Find and the materials' property lookups work from those same
 * entries. The pointers and references handed out stay valid until static data is torn down at
 * exit, so callers keep them without owning them.
 */
#include "engine/render/Shader.h"

#include <array>

namespace Engine {
namespace {

// The last value is the unused number; the helpers below leave the colour empty in the same way
// for number and texture properties.
ShaderProperty ColorProperty(std::string name, Color value) {
    return {std::move(name), ShaderPropertyType::Color, value, 0};
}
ShaderProperty FloatProperty(std::string name, double value) {
    return {std::move(name), ShaderPropertyType::Float, {}, value};
}
ShaderProperty IntProperty(std::string name, int value) {
    // Widened because Int and Float share one default field; a double holds every 32-bit int
    // exactly.
    return {std::move(name), ShaderPropertyType::Int, {}, static_cast<double>(value)};
}
ShaderProperty TextureProperty(std::string name) { return {std::move(name), ShaderPropertyType::Texture, {}, 0}; }

}  // namespace

Shader::Shader(Id id, std::string name, std::vector<ShaderProperty> properties, std::vector<std::string> keywords,
               BlendMode blend, bool doubleSided)
    : _id(id),
      _name(std::move(name)),
      _properties(std::move(properties)),
      _keywords(std::move(keywords)),
      _blend(blend),
      _doubleSided(doubleSided) {}

// Entries must stand in the order of the Id enum, because Get uses the id as an index. A new
// shader needs its enum value, its entry at the same position and a larger array size.
const std::vector<const Shader*>& Shader::All() {
    static const std::array<Shader, 8> shaders = {{
        Shader(Id::Lit, "Lit",
               {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex"),
                ColorProperty("_EmissionColor", Color::Black())},
               {"_EMISSION"}, BlendMode::Opaque, false),
        Shader(Id::Unlit, "Unlit", {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex")}, {},
               BlendMode::Opaque, false),
        Shader(Id::SpriteSheet, "SpriteSheet",
               {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex"), IntProperty("_Frame", 0),
                IntProperty("_Columns", 1), IntProperty("_Rows", 1)},
               {}, BlendMode::Transparent, true),
        Shader(Id::Fill, "Fill",
               {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex"), FloatProperty("_Fill", 1),
                ColorProperty("_EmptyColor", Color::Clear()), ColorProperty("_EmissionColor", Color::Black())},
               {"_EMISSION"}, BlendMode::Opaque, false),
        Shader(Id::Sky, "Sky",
               {ColorProperty("_TopColor", Color(0.32f, 0.52f, 0.86f)),
                ColorProperty("_HorizonColor", Color(0.78f, 0.84f, 0.9f)),
                ColorProperty("_BottomColor", Color(0.36f, 0.34f, 0.32f))},
               {}, BlendMode::Opaque, true),
        Shader(Id::Text, "Text", {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex")}, {},
               BlendMode::Transparent, true),
        Shader(Id::Particle, "Particle",
               {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex"), FloatProperty("_Soft", 1)}, {},
               BlendMode::Transparent, true),
        Shader(Id::Projector, "Projector",
               {ColorProperty("_Color", Color(0, 0, 0, 0.6f)), TextureProperty("_MainTex"), FloatProperty("_Soft", 1)},
               {}, BlendMode::Multiply, false),
    }};
    static const std::vector<const Shader*> all = [] {
        std::vector<const Shader*> list;
        // Taken by reference so the address is that of the array's element; a copy's address would
        // dangle after the loop step.
        for (const Shader& s : shaders) list.push_back(&s);
        return list;
    }();
    return all;
}

// Id::Fill has the value 3 and so picks the fourth entry.
const Shader& Shader::Get(Id id) { return *All()[static_cast<size_t>(id)]; }

const Shader* Shader::Find(std::string_view name) {
    // An alias checked ahead of the table: the shader returned reports its name as "Lit", not
    // "Standard". Matching is exact, including case.
    if (name == "Standard") return &Get(Id::Lit);
    for (const Shader* s : All()) {
        if (s->name() == name) return s;
    }
    return nullptr;
}

// A linear search over a short list. The result points into this shader's own property list, so it
// lives as long as the shader does.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const ShaderProperty& p : _properties) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace Engine
