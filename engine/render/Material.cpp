/*
 * Stores the values set on a material by name and answers reads from its own maps first, then from
 * the defaults its shader declares. Setters that change what is drawn end in Touch, which takes a
 * fresh number from one counter shared by all materials, so comparing version() is enough to
 * notice an edit. Names are not checked against the shader, so a value may be set before SetShader
 * brings in a shader that reads it.
 */
#include "engine/render/Material.h"

#include <atomic>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

// Each known name brings its own leading space, so the list reads on directly after "built in:" in
// the message.
const Shader& ShaderOrLit(std::string_view name) {
    if (const Shader* shader = Shader::Find(name)) return *shader;
    std::string known;
    for (const Shader* s : Shader::All()) known += " " + s->name();
    Log::Error("material: unknown shader '" + std::string(name) + "' (built in:" + known + "); drawing it Lit");
    return Shader::Get(Shader::Id::Lit);
}

// Versions are unique across materials, so a renderer caching by version cannot mistake a
// freshly made material for the one that had its address before.
uint64_t NextVersion() {
    // Atomic, so materials made or edited on different threads still get different numbers; the
    // first one handed out is 1.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

}  // namespace

// Keeps a plain pointer to the shader, which therefore has to outlive the material. Blend mode and
// sidedness are only copied from the shader here; SetShader leaves both as they are.
Material::Material(const Shader& shader)
    : _name(shader.name()),
      _shader(&shader),
      _blend(shader.defaultBlend()),
      _doubleSided(shader.defaultDoubleSided()),
      _version(NextVersion()) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) { return Create(ShaderOrLit(shaderName)); }

std::shared_ptr<Material> Material::Create(const Shader& shader) {
    return std::shared_ptr<Material>(new Material(shader));
}

std::shared_ptr<Material> Material::Clone() const {
    // The member-wise copy takes the source's version along with the rest, so the Touch below is
    // what gives the clone a number of its own. Textures are shared with the source, not
    // duplicated.
    std::shared_ptr<Material> copy(new Material(*this));
    copy->_name = _name + " (Instance)";
    copy->Touch();
    return copy;
}

std::shared_ptr<Material> Material::Default() {
    static std::shared_ptr<Material> material = [] {
        auto m = Create(Shader::Get(Shader::Id::Lit));
        m->SetName("Default");
        return m;
    }();
    return material;
}

void Material::Touch() { _version = NextVersion(); }

// An unknown name switches the material to Lit instead of keeping the shader it had.
void Material::SetShader(std::string_view shaderName) {
    _shader = &ShaderOrLit(shaderName);
    Touch();
}

namespace {

// Sets `map[name] = value`, making the key string only when the name is new. False when the
// property already had that value: per-frame code often sets what is already there, and the
// version should then stay, or the renderer would upload the same uniforms again.
template <class Map, class V>
bool Upsert(Map& map, std::string_view name, V&& value) {
    // The maps compare with std::less<>, so this lookup takes the string_view without building a
    // std::string.
    if (auto it = map.find(name); it != map.end()) {
        if (it->second == value) return false;
        it->second = std::forward<V>(value);
    } else {
        map.emplace(std::string(name), std::forward<V>(value));
    }
    return true;
}

}  // namespace

void Material::SetColor(std::string_view name, Color value) {
    if (Upsert(_colors, name, value)) Touch();
}

Color Material::GetColor(std::string_view name) const {
    if (auto it = _colors.find(name); it != _colors.end()) return it->second;
    if (const ShaderProperty* p = _shader->FindProperty(name); p && p->type == ShaderPropertyType::Color)
        return p->defaultColor;
    return Color::White();
}

void Material::SetFloat(std::string_view name, float value) {
    // NaN never equals itself, so setting it repeatedly gives a new version each time.
    if (Upsert(_numbers, name, static_cast<double>(value))) Touch();
}

float Material::GetFloat(std::string_view name) const {
    if (auto it = _numbers.find(name); it != _numbers.end()) return static_cast<float>(it->second);
    if (const ShaderProperty* p = _shader->FindProperty(name)) return static_cast<float>(p->defaultNumber);
    return 0;
}

void Material::SetInt(std::string_view name, int value) {
    if (Upsert(_numbers, name, static_cast<double>(value))) Touch();
}

int Material::GetInt(std::string_view name) const {
    double value = 0;
    if (auto it = _numbers.find(name); it != _numbers.end()) {
        value = it->second;
    } else if (const ShaderProperty* p = _shader->FindProperty(name)) {
        value = p->defaultNumber;
    }
    // Written as a negated "less than" so that NaN is caught too, since converting it or a value
    // too large for int would be undefined. 3e9 gives INT32_MAX; NaN fails the > 0 test and gives
    // INT32_MIN. Below that, halves round away from zero: 2.5 gives 3.
    if (!(std::fabs(value) < 2147483647.0)) return value > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<int>(std::lround(value));
}

// Setting null for a new name still stores an entry, so HasProperty then answers true while
// GetTexture returns null.
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    if (Upsert(_textures, name, std::move(texture))) Touch();
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    if (auto it = _textures.find(name); it != _textures.end()) return it->second;
    return nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    return _shader->FindProperty(name) || _colors.count(name) || _numbers.count(name) || _textures.count(name);
}

void Material::EnableKeyword(std::string_view keyword) {
    if (_keywords.emplace(keyword).second) Touch();
}

void Material::DisableKeyword(std::string_view keyword) {
    // Found first and erased by iterator, because erasing by a string_view key needs C++23.
    if (auto it = _keywords.find(keyword); it != _keywords.end()) {
        _keywords.erase(it);
        Touch();
    }
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return _keywords.count(keyword) > 0; }

void Material::SetBlendMode(BlendMode mode) {
    if (_blend == mode) return;
    _blend = mode;
    Touch();
}

void Material::SetDoubleSided(bool doubleSided) {
    if (_doubleSided == doubleSided) return;
    _doubleSided = doubleSided;
    Touch();
}

}  // namespace Engine
