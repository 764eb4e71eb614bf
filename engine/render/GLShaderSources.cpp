/*
 * Builds the GLSL text for the scene, sky and overlay passes. Prelude supplies the version line,
 * which must come before everything else in a shader; the other functions leave it out, so it has
 * to be put in front of their text. A scene fragment shader is COMMON_FRAGMENT followed by one
 * main, and its inputs must match the outputs of SceneVertex by name and type. Attribute locations
 * and uniform names are a contract with the code that feeds them.
 */
#include "engine/render/internal/GLShaderSources.h"

namespace Engine::GLShaderSources {

// GLSL ES has no default float precision in fragment shaders, so the ES text sets one before any
// float is declared. Desktop 3.30 needs none.
std::string Prelude(bool desktopGL) {
    if (desktopGL) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

// Lighting, fog and projectors work in world space, so the position is passed on from there.
// vObjectY keeps the height before uModel, so a fill level measured with it stays with the object
// when that moves or turns. Interpolation changes the length of a normal, so SurfaceNormal
// normalises it per fragment instead of here.
std::string SceneVertex() {
    return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out float vObjectY;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUV = aUV;
    vColor = aColor;
    vObjectY = aPosition.y;
    gl_Position = uViewProj * world;
}
)";
}

namespace {

// Lighting, ambient and fog shared by the scene shaders. Lights: xyz the direction a
// directional light travels (w 0) or a point light's position (w 1).
const char* COMMON_FRAGMENT = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in float vObjectY;
layout(location = 0) out vec4 fragColor;
uniform vec3 uCameraPos;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec3 uLightColor[8];
uniform float uLightRange[8];
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec2 uBoundsY;

vec3 SurfaceNormal() {
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
    return gl_FrontFacing ? n : -n;
}

vec3 Ambient(vec3 n) {
    return n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
}

vec3 Lighting(vec3 n) {
    vec3 sum = Ambient(n);
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec4 light = uLightPos[i];
        vec3 toLight;
        float attenuation = 1.0;
        if (light.w == 0.0) {
            toLight = -light.xyz;
        } else {
            vec3 d = light.xyz - vWorldPos;
            float dist = length(d);
            toLight = d / max(dist, 1e-4);
            // Inverse-square falloff, windowed to reach exactly zero at the range.
            float x = dist / uLightRange[i];
            float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
            attenuation = window * window / (1.0 + 25.0 * x * x);
        }
        sum += uLightColor[i] * max(dot(n, toLight), 0.0) * attenuation;
    }
    return sum;
}

// How much of a surface shows through the fog: 1 without fog.
float FogVisibility() {
    if (uFogOn == 0) return 1.0;
    float d = length(vWorldPos - uCameraPos) * uFogDensity;
    return exp(-d * d);
}

vec3 Fog(vec3 color) {
    return mix(uFogColor, color, FogVisibility());
}
)";

// Emission is added after lighting, so it shows in the dark, but before fog, so distance still
// hides it. KW_EMISSION is a factor: 0 leaves emission out and 1 adds it in full.
const char* LIT_MAIN = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
uniform float KW_EMISSION;
void main() {
    vec4 base = _Color * texture(_MainTex, vUV) * vColor;
    vec3 rgb = base.rgb * Lighting(SurfaceNormal()) + _EmissionColor.rgb * KW_EMISSION;
    fragColor = vec4(Fog(rgb), base.a);
}
)";

// Fog changes the colour and leaves alpha alone. SceneFragment also falls back to this main.
const char* UNLIT_MAIN = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    vec4 base = _Color * texture(_MainTex, vUV) * vColor;
    fragColor = vec4(Fog(base.rgb), base.a);
}
)";

// Frames count row by row from the top left while v runs from the bottom, hence rows - 1 - row.
// With 4 columns, 2 rows and frame 5, column and row are both 1, the cell is (1, 0), and a vUV of
// (0.5, 0.5) becomes (0.375, 0.25). Column and row counts are raised to 1 to avoid dividing by
// zero, and a frame out of range sticks at the first or last cell.
const char* SPRITE_MAIN = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform int _Frame;
uniform int _Columns;
uniform int _Rows;
void main() {
    int columns = max(_Columns, 1);
    int rows = max(_Rows, 1);
    int frame = clamp(_Frame, 0, columns * rows - 1);
    int column = frame - (frame / columns) * columns;
    int row = frame / columns;  // from the top of the sheet
    vec2 cell = vec2(float(column), float(rows - 1 - row));
    vec2 uv = (cell + clamp(vUV, 0.0, 1.0)) / vec2(float(columns), float(rows));
    vec4 base = _Color * texture(_MainTex, uv) * vColor;
    if (base.a <= 0.004) discard;
    fragColor = vec4(Fog(base.rgb), base.a);
}
)";

// The level is a height in object space between the two bounds: bounds of -1 and 1 with a fill of
// 0.25 put it at -0.5. Above it _EmptyColor replaces texture and vertex colour, or the fragment is
// dropped if that colour's alpha is 0. Lighting and emission apply to both parts.
const char* FILL_MAIN = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Fill;
uniform vec4 _EmptyColor;
uniform vec4 _EmissionColor;
uniform float KW_EMISSION;
void main() {
    float level = mix(uBoundsY.x, uBoundsY.y, clamp(_Fill, 0.0, 1.0));
    vec4 base;
    if (vObjectY > level) {
        if (_EmptyColor.a <= 0.0) discard;
        base = _EmptyColor;
    } else {
        base = _Color * texture(_MainTex, vUV) * vColor;
    }
    vec3 rgb = base.rgb * Lighting(SurfaceNormal()) + _EmissionColor.rgb * KW_EMISSION;
    fragColor = vec4(Fog(rgb), base.a);
}
)";

// The texture gives only coverage, through its alpha. Discarding the nearly clear fragments keeps
// the empty parts of a glyph's quad from writing depth as well as colour.
const char* TEXT_MAIN = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    float alpha = texture(_MainTex, vUV).a * _Color.a * vColor.a;
    if (alpha <= 0.004) discard;
    fragColor = vec4(Fog(_Color.rgb * vColor.rgb), alpha);
}
)";

// r is 0 at the centre of the quad and 1 at the middle of each edge. _Soft is the width of the
// fading rim: at 0.5, alpha is full up to r 0.5, half at 0.75 and zero from 1 on. Tiny values skip
// the fade, which avoids dividing by zero and keeps the square corners.
const char* PARTICLE_MAIN = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Soft;
void main() {
    vec4 base = _Color * texture(_MainTex, vUV) * vColor;
    if (_Soft > 0.001) {
        float r = length(vUV - vec2(0.5)) * 2.0;
        base.a *= clamp((1.0 - r) / min(_Soft, 1.0), 0.0, 1.0);
    }
    if (base.a <= 0.004) discard;
    fragColor = vec4(Fog(base.rgb), base.a);
}
)";

// Drawn over a surface already in the frame and multiplied into it (see SetBlend): white leaves
// it as it is. The fog hides a projection as it hides the surface under it.
const char* PROJECTOR_MAIN = R"(
uniform mat4 uProjector;
uniform vec3 uProjectorDir;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Soft;
void main() {
    vec4 clip = uProjector * vec4(vWorldPos, 1.0);
    if (clip.w <= 0.0) discard;
    vec3 ndc = clip.xyz / clip.w;
    if (any(greaterThan(abs(ndc), vec3(1.0)))) discard;
    if (dot(SurfaceNormal(), uProjectorDir) >= 0.0) discard;
    vec2 uv = ndc.xy * 0.5 + 0.5;
    vec4 picture = texture(_MainTex, uv);
    float coverage = _Color.a * picture.a;
    if (_Soft > 0.001) {
        float r = length(uv - vec2(0.5)) * 2.0;
        coverage *= clamp((1.0 - r) / min(_Soft, 1.0), 0.0, 1.0);
    }
    coverage *= FogVisibility();
    fragColor = vec4(mix(vec3(1.0), _Color.rgb * picture.rgb, clamp(coverage, 0.0, 1.0)), 1.0);
}
)";

}  // namespace

std::string SceneFragment(Shader::Id id) {
    std::string source = COMMON_FRAGMENT;
    switch (id) {
        case Shader::Id::Lit:
            return source + LIT_MAIN;
        case Shader::Id::Unlit:
            return source + UNLIT_MAIN;
        case Shader::Id::SpriteSheet:
            return source + SPRITE_MAIN;
        case Shader::Id::Fill:
            return source + FILL_MAIN;
        case Shader::Id::Text:
            return source + TEXT_MAIN;
        case Shader::Id::Particle:
            return source + PARTICLE_MAIN;
        // This main keeps only surfaces turned towards the projector: their normal points against
        // uProjectorDir, so the dot product is negative. Edge-on surfaces are dropped too.
        case Shader::Id::Projector:
            return source + PROJECTOR_MAIN;
        // The sky is drawn with SkyVertex and SkyFragment; here its id gets the unlit main, so the
        // returned text still has a main.
        case Shader::Id::Sky:
            break;
    }
    return source + UNLIT_MAIN;
}

// Needs no vertex attributes: ids 0, 1 and 2 give the three corners. For id 1, x is 1 * 4 - 1 = 3
// and y is 0 - 1 = -1. With z equal to w the sky lies on the far plane, so a depth test against a
// buffer cleared to 1 must let equal depths pass.
std::string SkyVertex() {
    return R"(
out vec2 vNdc;
void main() {
    // One triangle over the whole view: (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

std::string SkyFragment() {
    return R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    vec3 color = dir.y >= 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, pow(dir.y, 0.6))
                              : mix(_HorizonColor.rgb, _BottomColor.rgb, pow(-dir.y, 0.4));
    fragColor = vec4(color, 1.0);
}
)";
}

// Positions are in the units of uScreen, from the top left with y down: on an 800 x 600 screen
// (400, 150) becomes (0, 0.5). Neither side of uScreen may be zero.
std::string OverlayVertex() {
    return R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
    // Textures are stored bottom row first; the overlay's v runs from the top.
    vUV = vec2(aUV.x, 1.0 - aUV.y);
    // 0xRRGGBBAA read as four bytes in memory order (little-endian): A, B, G, R.
    vColor = aColor.wzyx;
}
)";
}

// Any mode other than 0 or 1 takes the coverage branch, which ignores the texture's colour.
std::string OverlayFragment() {
    return R"(
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uMode;  // 0 colour only, 1 colour times texture, 2 colour with the texture's alpha as coverage
void main() {
    if (uMode == 0) {
        fragColor = vColor;
    } else if (uMode == 1) {
        fragColor = vColor * texture(uTexture, vUV);
    } else {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUV).a);
    }
}
)";
}

}  // namespace Engine::GLShaderSources
