// The built-in shaders a material can be drawn with, and the named properties each one reads.
//
//   "Lit" (also "Standard")  _Color, _MainTex, _EmissionColor with the keyword "_EMISSION";
//                            lights, ambient and fog
//   "Unlit"                  _Color, _MainTex; fog
//   "SpriteSheet"            _Color, _MainTex cut into _Columns x _Rows frames, _Frame the one
//                            shown (0 top-left, row by row); blended, both sides; fog
//   "Fill"                   as Lit, shown up to _Fill (0..1) of the mesh's height; above it
//                            _EmptyColor, or nothing while that is fully transparent
//   "Sky"                    _TopColor, _HorizonColor, _BottomColor: the background gradient
//                            (RenderSettings' skybox only; a mesh drawn with it shows nothing)
//   "Text"                   _Color times the coverage in _MainTex's alpha; blended, both sides
//   "Particle"               _Color times vertex colours and _MainTex, softened to a disc by
//                            _Soft (0..1); blended, both sides, no depth write
//   "Projector"              what a Projector casts: the surfaces it reaches are multiplied
//                            toward _Color (times _MainTex) by _Color's alpha times _MainTex's
//                            alpha, softened to a disc by _Soft (0..1, 0 for the whole square);
//                            the default is a soft round shadow (a mesh drawn with it shows
//                            nothing)
//
// A property a material leaves unset reads as the shader's default.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

enum class ShaderPropertyType { Color, Float, Int, Texture };

// How a material's pixels combine with what is drawn behind them.
enum class BlendMode {
    Opaque,       // replaces; drawn first, front to back, writing depth
    Transparent,  // straight alpha blending; drawn after the opaque, back to front
    Additive,     // adds colour times alpha; drawn with the transparent
    Multiply,     // multiplies what is behind by its colour; drawn with the transparent
};

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type;
    Color defaultColor;        // for Color
    double defaultNumber = 0;  // for Float and Int
};

class Shader {
public:
    enum class Id { Lit, Unlit, SpriteSheet, Fill, Sky, Text, Particle, Projector };

    // The built-in shader of that name, or null.
    static const Shader* Find(std::string_view name);
    static const Shader& Get(Id id);
    static const std::vector<const Shader*>& All();

    Id id() const { return _id; }
    const std::string& name() const { return _name; }
    const std::vector<ShaderProperty>& properties() const { return _properties; }
    // Null when the shader has no property of that name.
    const ShaderProperty* FindProperty(std::string_view name) const;
    // Keywords the shader reacts to ("_EMISSION").
    const std::vector<std::string>& keywords() const { return _keywords; }

    // What a material of this shader starts with.
    BlendMode defaultBlend() const { return _blend; }
    bool defaultDoubleSided() const { return _doubleSided; }

private:
    Shader(Id id, std::string name, std::vector<ShaderProperty> properties, std::vector<std::string> keywords,
           BlendMode blend, bool doubleSided);
    Id _id;
    std::string _name;
    std::vector<ShaderProperty> _properties;
    std::vector<std::string> _keywords;
    BlendMode _blend;
    bool _doubleSided;
};

}  // namespace Engine
