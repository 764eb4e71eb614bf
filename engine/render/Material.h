// How a surface is drawn: a built-in shader and the named properties the game sets on it
// (colours such as "_Color", textures such as "_MainTex", numbers such as "_Fill" and "_Frame",
// keywords such as "_EMISSION").
//
// Materials are shared (std::shared_ptr): every renderer given the same material shows each
// change at once. A renderer's material() makes that renderer a copy of its own, so one object's
// changes leave the others alone (see Renderer.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/Shader.h"

namespace Engine {

class Texture;

class Material {
public:
    // A material of the built-in shader `shaderName` (see Shader.h). An unknown name is logged as
    // an error and gives a Lit material, so the object still shows.
    static std::shared_ptr<Material> Create(std::string_view shaderName = "Lit");
    static std::shared_ptr<Material> Create(const Shader& shader);
    // A copy with the same shader, properties, keywords and modes, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
    // The white Lit material that primitives start with. Shared by all of them: change a copy.
    static std::shared_ptr<Material> Default();

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const Shader& shader() const { return *_shader; }
    // Keeps the properties (the new shader reads those it knows); unknown names as in Create.
    void SetShader(std::string_view shaderName);

    // Properties. Getters return what was set, else the shader's default, else white / 0 / null.
    // Numbers are kept as doubles, so SetInt and GetFloat (or SetFloat and GetInt, rounding to
    // the nearest) see the same value.
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    // Set on this material or declared by its shader.
    bool HasProperty(std::string_view name) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    BlendMode blendMode() const { return _blend; }
    void SetBlendMode(BlendMode mode);
    // Drawn from both sides (sprites, text); otherwise back faces are skipped.
    bool doubleSided() const { return _doubleSided; }
    void SetDoubleSided(bool doubleSided);

    // Changes on every edit, so a renderer knows to upload its uniforms again.
    uint64_t version() const { return _version; }

    // Every property set on this material, for copies and inspection.
    const std::map<std::string, Color, std::less<>>& colors() const { return _colors; }
    const std::map<std::string, double, std::less<>>& numbers() const { return _numbers; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return _textures; }

private:
    explicit Material(const Shader& shader);
    void Touch();

    std::string _name;
    const Shader* _shader;
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, double, std::less<>> _numbers;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    std::set<std::string, std::less<>> _keywords;
    BlendMode _blend;
    bool _doubleSided;
    uint64_t _version = 0;
};

}  // namespace Engine
