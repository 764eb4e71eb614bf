/*
 * Draws frames with OpenGL, into the window or into a framebuffer of its own. A frame runs from
 * BeginFrame through its views and the overlay to EndFrame, after which ReadPixels can fetch the
 * picture. Views below the frame's size collect in a smaller target, which is scaled up before
 * anything is drawn at full size. Programs are linked, and textures and meshes uploaded, when a
 * draw first needs them; version numbers tell when an upload is out of date. The GL context must
 * be current for each call that touches GL, the constructor and destructor included.
 */
#include "engine/render/internal/GLRenderDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/GLShaderSources.h"
#include "engine/render/internal/GpuResources.h"

namespace Engine {
namespace {

// The size of the program table, which LinkedProgram indexes by shader id without a check: each id
// that reaches it must be below this number.
constexpr int SHADER_COUNT = 8;

// What a mesh vertex looks like on the GPU.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
// The attribute pointers and buffer sizes rest on there being no padding: 12 + 12 + 8 + 4 = 36
// bytes, with uv at 24 and color at 32.
static_assert(sizeof(GpuVertex) == 36);
static_assert(sizeof(Vertex2D) == 20);

// A material property that the linked program really uses. unit is -1 for anything but a texture.
struct PropertyUniform {
    std::string name;
    ShaderPropertyType type;
    GLint location;
    int unit;  // textures
};

// A linked program with its uniform locations. An id of 0 with failed unset means it was not tried
// yet; failed keeps a broken shader from being compiled, and its error logged, again on each draw.
// A location of -1 may be passed to glUniform calls, which ignore it, so a shader need not declare
// all of these.
struct Program {
    GLuint id = 0;
    bool failed = false;
    GLint model = -1, viewProj = -1, normalMatrix = -1, cameraPos = -1;
    GLint lightCount = -1, lightPos = -1, lightColor = -1, lightRange = -1;
    GLint ambientSky = -1, ambientEquator = -1, ambientGround = -1;
    GLint fogOn = -1, fogColor = -1, fogDensity = -1, boundsY = -1, invViewProj = -1;
    GLint projector = -1, projectorDir = -1;
    std::vector<PropertyUniform> properties;
    std::vector<std::pair<std::string, GLint>> keywords;
    uint64_t viewSerial = 0;  // the view whose uniforms it holds
};

// Returns 0 after logging the compiler's message, with the shader object already deleted. On
// success the caller owns the result.
GLuint Compile(GLenum stage, const std::string& source, const std::string& what) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        Log::Error("renderer: the " + what + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const std::string& vertex, const std::string& fragment, const std::string& what) {
    // Both stages are compiled before either is judged, so one run logs the errors of both.
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader that is still attached is only marked by this and goes away with its program, so
    // nothing has to keep the two names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        Log::Error("renderer: the " + what + " shader does not link: " + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Sets the blend state in full for each mode, so it does not matter which mode came before.
void SetBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            // The destination alpha stays opaque, so a read-back shows what the window shows.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds the source scaled by its alpha and leaves the destination's alpha as it was:
            // 0.5 at alpha 0.5 over 0.2 gives 0.45.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Multiply:
            glEnable(GL_BLEND);
            // The source colour times what is there, without regard to the source alpha: 0.5 over
            // 0.8 gives 0.4, and white changes nothing.
            glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
            break;
    }
}

}  // namespace

// The device's GL objects and the state of the frame being drawn. Uniform setters and draws here
// act on the program in use, so a caller must have called glUseProgram for the program it passes.
struct GLRenderDevice::Impl {
    bool desktopGL;
    Target target;
    std::string description;
    // The number that textures and meshes keep beside their GL names, by which the bind methods
    // tell names of this context from those of another.
    uint32_t context = Gpu::OpenContext();
    // Goes up by one for each view drawn. The first view is 1, so it differs from the 0 that a new
    // program starts with and its uniforms get set.
    uint64_t viewSerial = 0;
    int width = 1, height = 1;

    std::array<Program, SHADER_COUNT> programs;
    Program sky, overlay;
    // Has no attributes; the sky triangle is drawn with it bound.
    GLuint emptyVao = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    std::shared_ptr<Texture> white;

    GLuint framebuffer = 0, colorBuffer = 0, depthBuffer = 0;
    int framebufferWidth = 0, framebufferHeight = 0;
    // The 3D views of a frame drawn below the screen's resolution go here first, and are scaled up
    // onto the frame before the overlay.
    GLuint scaled = 0, scaledColor = 0, scaledDepth = 0;
    int scaledWidth = 0, scaledHeight = 0;
    bool drawingScaled = false;
    bool reportedBadBatch = false;

    std::string Prelude() const { return GLShaderSources::Prelude(desktopGL); }

    // Looks up the uniforms once after linking. A null shader gets the fixed names alone, without
    // properties or keywords.
    void Locate(Program& p, const Shader* shader) {
        auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        p.model = at("uModel");
        p.viewProj = at("uViewProj");
        p.normalMatrix = at("uNormalMatrix");
        p.cameraPos = at("uCameraPos");
        p.lightCount = at("uLightCount");
        p.lightPos = at("uLightPos");
        p.lightColor = at("uLightColor");
        p.lightRange = at("uLightRange");
        p.ambientSky = at("uAmbientSky");
        p.ambientEquator = at("uAmbientEquator");
        p.ambientGround = at("uAmbientGround");
        p.fogOn = at("uFogOn");
        p.fogColor = at("uFogColor");
        p.fogDensity = at("uFogDensity");
        p.boundsY = at("uBoundsY");
        p.invViewProj = at("uInvViewProj");
        p.projector = at("uProjector");
        p.projectorDir = at("uProjectorDir");
        if (!shader) return;
        int unit = 0;
        for (const ShaderProperty& prop : shader->properties()) {
            GLint location = at(prop.name.c_str());
            if (location < 0) continue;
            // Texture units are handed out in order to the textures the program uses. With three
            // texture properties of which the second has no location, the first gets unit 0 and
            // the third unit 1.
            int texUnit = prop.type == ShaderPropertyType::Texture ? unit++ : -1;
            p.properties.push_back({prop.name, prop.type, location, texUnit});
        }
        for (const std::string& keyword : shader->keywords()) {
            GLint location = at(("KW" + keyword).c_str());
            if (location >= 0) p.keywords.emplace_back(keyword, location);
        }
    }

    // The program of a material drawn on a mesh of its own.
    Program* SceneProgram(const Shader& shader) {
        // The sky is only the background, a projection only lies over other surfaces.
        if (shader.id() == Shader::Id::Sky || shader.id() == Shader::Id::Projector) return nullptr;
        return LinkedProgram(shader);
    }

    // Links on first use and remembers the outcome either way. The pointer leads into the fixed
    // table, so it stays valid as long as the device; null means the shader failed and its draws
    // are skipped.
    Program* LinkedProgram(const Shader& shader) {
        Program& p = programs[static_cast<size_t>(shader.id())];
        if (p.id == 0 && !p.failed) {
            p.id = Link(Prelude() + GLShaderSources::SceneVertex(),
                        Prelude() + GLShaderSources::SceneFragment(shader.id()), shader.name());
            p.failed = p.id == 0;
            if (p.id) Locate(p, &shader);
        }
        return p.failed ? nullptr : &p;
    }

    Program* SkyProgram() {
        if (sky.id == 0 && !sky.failed) {
            sky.id = Link(Prelude() + GLShaderSources::SkyVertex(), Prelude() + GLShaderSources::SkyFragment(), "Sky");
            sky.failed = sky.id == 0;
            // The sky has sources of its own but takes its properties from the Sky shader, so
            // SetMaterialUniforms works on it as on the others.
            if (sky.id) Locate(sky, &Shader::Get(Shader::Id::Sky));
        }
        return sky.failed ? nullptr : &sky;
    }

    // Locates no uniforms: DrawOverlay asks for its few by name.
    Program* OverlayProgram() {
        if (overlay.id == 0 && !overlay.failed) {
            overlay.id = Link(Prelude() + GLShaderSources::OverlayVertex(),
                              Prelude() + GLShaderSources::OverlayFragment(), "2D overlay");
            overlay.failed = overlay.id == 0;
        }
        return overlay.failed ? nullptr : &overlay;
    }

    // Deletes the GL names queued for this context. It runs at the start of a frame and on
    // destruction, where the device makes GL calls anyway, so that whoever drops a texture or mesh
    // need not have the context current.
    void FreeReleased() {
        for (const Gpu::PendingRelease& r : Gpu::TakeReleases(context)) {
            switch (r.kind) {
                case Gpu::Kind::Texture:
                    glDeleteTextures(1, &r.name);
                    break;
                case Gpu::Kind::Buffer:
                    glDeleteBuffers(1, &r.name);
                    break;
                case Gpu::Kind::VertexArray:
                    glDeleteVertexArrays(1, &r.name);
                    break;
            }
        }
    }

    // Copies the texture's pixels to its bound GL texture: all of them when the GL texture is new
    // or the whole image changed, else only the rectangle that changed (a glyph added to an atlas).
    static void Upload(Texture& texture, bool fresh) {
        const int w = texture.width(), h = texture.height();
        const PixelRect whole{0, 0, w, h};
        PixelRect rect = texture.changedRegion();
        // A new GL texture has no storage yet, which a partial update needs, so it takes the whole
        // image. A version that moved on without a recorded rectangle does too.
        if (fresh || rect.empty()) rect = whole;
        // GL's first row is the bottom of the image, so the rectangle's rows go in bottom first.
        const auto& src = texture.pixels();
        const size_t texel = static_cast<size_t>(texture.bytesPerTexel());
        const size_t row = static_cast<size_t>(rect.width) * texel;
        std::vector<uint8_t> flipped(row * static_cast<size_t>(rect.height));
        // Row y of the copy comes from the rectangle's rows counted from below: with rect.y 2 and
        // height 3, y 0 takes image row 4 and y 2 takes row 2.
        for (int y = 0; y < rect.height; ++y) {
            size_t from = (static_cast<size_t>(rect.y + rect.height - 1 - y) * static_cast<size_t>(w) +
                           static_cast<size_t>(rect.x)) *
                          texel;
            std::memcpy(&flipped[static_cast<size_t>(y) * row], &src[from], row);
        }
        const bool coverage = texture.format() == TextureFormat::Coverage8;
        const GLenum format = coverage ? GL_RED : GL_RGBA;
        // GL expects rows padded to 4 bytes by default. The rows here are packed, and one-byte
        // texels would come out skewed at widths such as 5.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (rect == whole) {
            glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE,
                         flipped.data());
            // Coverage is sampled as white with it as the alpha, as an RGBA texture of it would be.
            const GLint swizzle[4] = {coverage ? GL_ONE : GL_RED, coverage ? GL_ONE : GL_GREEN,
                                      coverage ? GL_ONE : GL_BLUE, coverage ? GL_RED : GL_ALPHA};
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
        } else {
            // The lower edge of the rectangle counted from the bottom: in an image 256 high, a
            // rectangle at y 10 with height 20 starts at 226.
            glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, h - rect.y - rect.height, rect.width, rect.height, format,
                            GL_UNSIGNED_BYTE, flipped.data());
        }
        // The upload wrote the base level alone, so the smaller levels are built anew from it.
        if (texture.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        // Recording the version stops the next bind from uploading again, and clearing the
        // rectangle lets later changes collect from nothing.
        texture.gpuVersion = texture.version();
        texture.ClearChangedRegion();
    }

    // Binds `texture` (white when null) to `unit`, uploading it first when it changed.
    void BindTexture(Texture* texture, int unit) {
        if (!texture) texture = white.get();
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        // GL names mean something in their own context alone. A name from another one is dropped
        // here, not deleted, since deleting it could hit an unrelated texture of this context.
        if (texture->gpuContext != context) {
            texture->gpuHandle = 0;
            texture->gpuVersion = 0;
            texture->gpuContext = context;
        }
        bool fresh = texture->gpuHandle == 0;
        if (fresh) glGenTextures(1, &texture->gpuHandle);
        glBindTexture(GL_TEXTURE_2D, texture->gpuHandle);
        // Upload writes to whatever is bound to the active unit, so the unit and the texture must
        // be set before it.
        if (fresh || texture->gpuVersion != texture->version()) Upload(*texture, fresh);
        bool linear = texture->filter == TextureFilter::Bilinear;
        // Filter and wrap are set on every bind, apart from the version check, so changing them
        // takes hold without another upload.
        GLint minFilter = texture->mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                           : (linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }

    // Binds the mesh's vertex array, uploading it first when it changed.
    void BindMesh(const Mesh& mesh) {
        if (mesh.gpuContext != context) {
            mesh.gpuVertexArray = mesh.gpuVertexBuffer = mesh.gpuIndexBuffer = 0;
            mesh.gpuVersion = 0;
            mesh.gpuContext = context;
        }
        // The vertex array records the attribute layout and the index buffer, so this is done once
        // per mesh and context; later binds need the array alone.
        if (mesh.gpuVertexArray == 0) {
            glGenVertexArrays(1, &mesh.gpuVertexArray);
            glGenBuffers(1, &mesh.gpuVertexBuffer);
            glGenBuffers(1, &mesh.gpuIndexBuffer);
            glBindVertexArray(mesh.gpuVertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuVertexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpuIndexBuffer);
            auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(GpuVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
            glEnableVertexAttribArray(3);
            // GL_TRUE scales the bytes to 0..1 for the shader, so 255 arrives as 1.0.
            glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(GpuVertex, color)));
        } else {
            glBindVertexArray(mesh.gpuVertexArray);
        }
        if (mesh.gpuVersion == mesh.version()) return;
        const auto& positions = mesh.vertices();
        const auto& normals = mesh.normals();
        const auto& uvs = mesh.uv();
        const auto& colors = mesh.colors();
        std::vector<GpuVertex> vertices(positions.size());
        for (size_t i = 0; i < positions.size(); ++i) {
            GpuVertex& v = vertices[i];
            // The attribute arrays may be shorter than the positions: the vertices left over get
            // an upward normal, a zero uv and opaque white.
            Vector3 n = i < normals.size() ? normals[i] : Vector3::Up();
            Vector2 uv = i < uvs.size() ? uvs[i] : Vector2{};
            uint32_t c = i < colors.size() ? colors[i] : 0xFFFFFFFFu;
            v = {{positions[i].x, positions[i].y, positions[i].z},
                 {n.x, n.y, n.z},
                 {uv.x, uv.y},
                 {static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                  static_cast<uint8_t>(c)}};
        }
        // The submeshes' indices go one after another into a single buffer. DrawMesh finds a
        // submesh by adding up the lengths before it, so both must go through them in the same
        // order.
        std::vector<uint32_t> indices;
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& t = mesh.triangles(s);
            indices.insert(indices.end(), t.begin(), t.end());
        }
        // The vertex buffer binding is not part of the vertex array and may still be another
        // mesh's. The index buffer is, so the array bound above already points the second upload
        // at the right one.
        glBindBuffer(GL_ARRAY_BUFFER, mesh.gpuVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        mesh.gpuVersion = mesh.version();
    }

    // Sets camera, lights, ambient and fog once per program and view. Uniforms stay with their
    // program, so switching back to it within the same view costs nothing.
    void SetViewUniforms(Program& p, const ViewData& view) {
        if (p.viewSerial == viewSerial) return;
        p.viewSerial = viewSerial;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
        glUniform3fv(p.cameraPos, 1, glm::value_ptr(view.cameraPosition));
        std::array<glm::vec4, 8> pos{};
        std::array<glm::vec3, 8> color{};
        std::array<float, 8> range{};
        // The shader arrays hold 8 lights: the first 8 of the view are used and the rest ignored.
        // Unused slots are sent as zeros, with the count telling how many are real.
        int count = std::min<int>(static_cast<int>(view.lights.size()), 8);
        for (int i = 0; i < count; ++i) {
            const LightData& l = view.lights[static_cast<size_t>(i)];
            // The w component tells the two kinds apart: 0 with a unit direction, 1 with a
            // position.
            pos[static_cast<size_t>(i)] =
                l.directional ? glm::vec4(glm::normalize(l.direction), 0.0f) : glm::vec4(l.position, 1.0f);
            color[static_cast<size_t>(i)] = l.color;
            range[static_cast<size_t>(i)] = l.range;
        }
        glUniform1i(p.lightCount, count);
        glUniform4fv(p.lightPos, 8, glm::value_ptr(pos[0]));
        glUniform3fv(p.lightColor, 8, glm::value_ptr(color[0]));
        glUniform1fv(p.lightRange, 8, range.data());
        glUniform3f(p.ambientSky, view.ambientSky.r, view.ambientSky.g, view.ambientSky.b);
        glUniform3f(p.ambientEquator, view.ambientEquator.r, view.ambientEquator.g, view.ambientEquator.b);
        glUniform3f(p.ambientGround, view.ambientGround.r, view.ambientGround.g, view.ambientGround.b);
        glUniform1i(p.fogOn, view.fog ? 1 : 0);
        glUniform3f(p.fogColor, view.fogColor.r, view.fogColor.g, view.fogColor.b);
        glUniform1f(p.fogDensity, view.fogDensity);
    }

    // Reads each value from the material by name. Textures are bound here as well, on the units
    // Locate gave out, so this also changes the active unit.
    void SetMaterialUniforms(Program& p, const Material& m) {
        for (const PropertyUniform& u : p.properties) {
            switch (u.type) {
                case ShaderPropertyType::Color: {
                    Color c = m.GetColor(u.name);
                    glUniform4f(u.location, c.r, c.g, c.b, c.a);
                    break;
                }
                case ShaderPropertyType::Float:
                    glUniform1f(u.location, m.GetFloat(u.name));
                    break;
                case ShaderPropertyType::Int:
                    glUniform1i(u.location, m.GetInt(u.name));
                    break;
                case ShaderPropertyType::Texture:
                    BindTexture(m.GetTexture(u.name).get(), u.unit);
                    glUniform1i(u.location, u.unit);
                    break;
            }
        }
        // Keywords are floats of 1 or 0 in the one linked program, not separate shader variants.
        for (auto& [keyword, location] : p.keywords) glUniform1f(location, m.IsKeywordEnabled(keyword) ? 1.0f : 0.0f);
    }

    void EnsureFramebuffer(int w, int h) {
        if (framebuffer && framebufferWidth == w && framebufferHeight == h) return;
        Storage(framebuffer, colorBuffer, depthBuffer, w, h);
        framebufferWidth = w;
        framebufferHeight = h;
    }

    // Creates the names the first time and only gives the renderbuffers new storage afterwards,
    // which is how a resize works. It leaves the framebuffer bound; an incomplete one is logged
    // and drawing goes on.
    static void Storage(GLuint& fb, GLuint& color, GLuint& depth, int w, int h) {
        if (!fb) {
            glGenFramebuffers(1, &fb);
            glGenRenderbuffers(1, &color);
            glGenRenderbuffers(1, &depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("renderer: the offscreen framebuffer is incomplete");
        }
    }

    // Framebuffer 0 is the window's own.
    GLuint FrameTarget() const { return target == Target::Offscreen ? framebuffer : 0; }

    // The first view below the frame's size starts the scaled target, cleared to black.
    void BeginScaled(int w, int h) {
        if (!scaled || scaledWidth != w || scaledHeight != h) {
            Storage(scaled, scaledColor, scaledDepth, w, h);
            scaledWidth = w;
            scaledHeight = h;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, scaled);
        glViewport(0, 0, w, h);
        // glClear obeys the depth mask, which transparent items leave off. Without this the old
        // depths would stay and hide parts of the new view.
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawingScaled = true;
    }

    // Scales the views drawn so far up onto the frame, which later drawing goes to.
    void EndScaled() {
        if (!drawingScaled) return;
        drawingScaled = false;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FrameTarget());
        // Copies colour alone, stretched without smoothing: 640x360 onto 1280x720 turns each pixel
        // into a block of four. Depth is not carried over to the frame.
        glBlitFramebuffer(0, 0, scaledWidth, scaledHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
        glViewport(0, 0, width, height);
    }

    void DrawSky(const ViewData& view) {
        Program* p = SkyProgram();
        if (!p || !view.sky) return;
        glUseProgram(p->id);
        // The inverse takes points on the screen back into the world, and the camera position goes
        // with it.
        glUniformMatrix4fv(p->invViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(view.viewProjection)));
        glUniform3fv(p->cameraPos, 1, glm::value_ptr(view.cameraPosition));
        SetMaterialUniforms(*p, *view.sky);
        // The sky neither tests nor writes depth, so whatever is drawn after it covers it, however
        // far away.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glBindVertexArray(emptyVao);
        // Three vertices without any attribute: the vertex shader has to make their positions by
        // itself.
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // Draws the list in the order given, changing program and material state only where the next
    // item differs. Items whose shader has no scene program are skipped.
    void DrawItems(const ViewData& view, const std::vector<DrawItem>& items, bool transparent) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Transparent surfaces are hidden by nearer opaque ones but write no depth, so they do not
        // cut out each other.
        glDepthMask(transparent ? GL_FALSE : GL_TRUE);
        const Program* current = nullptr;
        const Material* material = nullptr;
        uint64_t materialVersion = 0;
        for (const DrawItem& item : items) {
            Program* p = SceneProgram(item.material->shader());
            if (!p) continue;
            if (p != current) {
                glUseProgram(p->id);
                SetViewUniforms(*p, view);
                current = p;
                // Uniform values belong to a program, so after a switch even the same material has
                // to be set again.
                material = nullptr;
            }
            // The version is compared too, as one material object may change between two draws.
            if (item.material != material || item.material->version() != materialVersion) {
                material = item.material;
                materialVersion = material->version();
                SetMaterialUniforms(*p, *material);
                // Items in the opaque list are drawn without blending, whatever mode their
                // material asks for.
                SetBlend(transparent ? material->blendMode() : BlendMode::Opaque);
                if (material->doubleSided()) {
                    glDisable(GL_CULL_FACE);
                } else {
                    glEnable(GL_CULL_FACE);
                    glCullFace(GL_BACK);
                }
            }
            DrawMesh(*p, item);
        }
    }

    // The surfaces that projectors reach, drawn again over themselves with each projector's
    // material (read by the projector shader whatever its own shader) and multiplied in.
    void DrawProjected(const ViewData& view) {
        if (view.projected.empty()) return;
        Program* p = LinkedProgram(Shader::Get(Shader::Id::Projector));
        if (!p) return;
        glUseProgram(p->id);
        SetViewUniforms(*p, view);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        // Back faces are hidden by the depth test already; the receiver's own culling is unknown.
        glDisable(GL_CULL_FACE);
        // The same triangles again: pulled toward the camera so they win the depth test.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -1.0f);
        SetBlend(BlendMode::Multiply);
        int current = -1;
        for (const DrawItem& item : view.projected) {
            if (item.projector < 0 || item.projector >= static_cast<int>(view.projectors.size())) continue;
            // Projector uniforms are set when the number changes, so items grouped by projector
            // cost the least. An item whose projector is not in the view's list is skipped above.
            if (item.projector != current) {
                current = item.projector;
                const ProjectorData& data = view.projectors[static_cast<size_t>(current)];
                glUniformMatrix4fv(p->projector, 1, GL_FALSE, glm::value_ptr(data.viewProjection));
                glUniform3fv(p->projectorDir, 1, glm::value_ptr(data.direction));
                SetMaterialUniforms(*p, *data.material);
            }
            DrawMesh(*p, item);
        }
        // Left on, the offset would pull the transparent items drawn next toward the camera as
        // well.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void DrawMesh(const Program& p, const DrawItem& item) {
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(item.normalMatrix));
        // Asks for the mesh's bounds only when the shader uses them.
        if (p.boundsY >= 0) {
            Bounds b = item.mesh->bounds();
            glUniform2f(p.boundsY, b.min().y, b.max().y);
        }
        BindMesh(*item.mesh);
        // Byte offset of the submesh in the shared index buffer. After a first submesh of 300
        // indices the second starts at index 300, byte 1200. The submesh number must be one the
        // mesh has.
        size_t offset = 0;
        for (int s = 0; s < item.submesh; ++s) offset += item.mesh->triangles(s).size();
        auto count = static_cast<GLsizei>(item.mesh->triangles(item.submesh).size());
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset * sizeof(uint32_t)));
    }
};

GLRenderDevice::GLRenderDevice(bool desktopGL, Target target, std::string description)
    : _impl(std::make_unique<Impl>()) {
    _impl->desktopGL = desktopGL;
    _impl->target = target;
    _impl->description = std::move(description);
    _impl->white = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    glGenVertexArrays(1, &_impl->emptyVao);
    glGenVertexArrays(1, &_impl->overlayVao);
    glGenBuffers(1, &_impl->overlayVbo);
    glGenBuffers(1, &_impl->overlayIbo);
    // With the array bound, the calls below are recorded in it, the index buffer included.
    // DrawOverlay later binds the array and gets the whole layout of x, u and rgba back. It is
    // unbound at the end so that later index buffer binds do not change it.
    glBindVertexArray(_impl->overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, _impl->overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _impl->overlayIbo);
    auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, rgba)));
    glBindVertexArray(0);
    glFrontFace(GL_CW);  // the engine's front faces run clockwise on screen
}

GLRenderDevice::~GLRenderDevice() {
    Impl& d = *_impl;
    // Takes the queued names while the context number is still open, before CloseContext below.
    d.FreeReleased();
    for (Program& p : d.programs) {
        if (p.id) glDeleteProgram(p.id);
    }
    if (d.sky.id) glDeleteProgram(d.sky.id);
    if (d.overlay.id) glDeleteProgram(d.overlay.id);
    glDeleteVertexArrays(1, &d.emptyVao);
    glDeleteVertexArrays(1, &d.overlayVao);
    glDeleteBuffers(1, &d.overlayVbo);
    glDeleteBuffers(1, &d.overlayIbo);
    if (d.framebuffer) {
        glDeleteFramebuffers(1, &d.framebuffer);
        glDeleteRenderbuffers(1, &d.colorBuffer);
        glDeleteRenderbuffers(1, &d.depthBuffer);
    }
    if (d.scaled) {
        glDeleteFramebuffers(1, &d.scaled);
        glDeleteRenderbuffers(1, &d.scaledColor);
        glDeleteRenderbuffers(1, &d.scaledDepth);
    }
    // Whatever meshes and textures still hold names of this context go with it.
    Gpu::CloseContext(d.context);
}

std::string_view GLRenderDevice::name() const { return _impl->description; }

void GLRenderDevice::BeginFrame(int width, int height) {
    Impl& d = *_impl;
    d.FreeReleased();
    // At least one pixel each way, so a window shrunk to nothing still gives valid storage and a
    // valid viewport.
    d.width = std::max(1, width);
    d.height = std::max(1, height);
    d.drawingScaled = false;
    if (d.target == Target::Offscreen) {
        d.EnsureFramebuffer(d.width, d.height);
        glBindFramebuffer(GL_FRAMEBUFFER, d.framebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, d.width, d.height);
    // The scissor test would limit the clear below, and the scaling blit as well, to a leftover
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one camera's picture over what the frame holds so far: picks the target, clears as the
// camera asks, then draws the items.
void GLRenderDevice::DrawView(const ViewData& view) {
    Impl& d = *_impl;
    // A new number makes each program's stored view out of date, so SetViewUniforms sends the new
    // camera and lights.
    ++d.viewSerial;
    const bool scaled = view.width < d.width || view.height < d.height;
    if (scaled && !d.drawingScaled) d.BeginScaled(std::max(1, view.width), std::max(1, view.height));
    // A full-size view after smaller ones first has those scaled onto the frame, so it lies over
    // them and is not covered by them later.
    if (!scaled) d.EndScaled();
    // The previous view's transparent pass left depth writes off, and the depth clears below need
    // them on.
    glDepthMask(GL_TRUE);
    bool skyShader = view.sky && view.sky->shader().id() == Shader::Id::Sky;
    switch (view.clearFlags) {
        case CameraClearFlags::Skybox:
            if (skyShader) {
                // The sky is drawn over the background, so colour is not cleared. Without a sky
                // material this case goes on to the solid colour.
                glClear(GL_DEPTH_BUFFER_BIT);
                d.DrawSky(view);
                break;
            }
            [[fallthrough]];
        case CameraClearFlags::SolidColor:
            glClearColor(view.background.r, view.background.g, view.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    // The order matters: opaque items lay down the depth, projections are then matched against
    // those same surfaces, and transparent items blend over the result.
    d.DrawItems(view, view.opaque, false);
    d.DrawProjected(view);
    d.DrawItems(view, view.transparent, true);
    glBindVertexArray(0);
}

void GLRenderDevice::DrawOverlay(const Overlay2DBatches& batches, int width, int height) {
    Impl& d = *_impl;
    // Done even when there is nothing to draw, so the overlay lands on the full-size frame and not
    // in the smaller target.
    d.EndScaled();
    if (batches.empty()) return;
    Program* p = d.OverlayProgram();
    if (!p) return;
    glUseProgram(p->id);
    glUniform2f(glGetUniformLocation(p->id, "uScreen"), static_cast<float>(std::max(1, width)),
                static_cast<float>(std::max(1, height)));
    GLint mode = glGetUniformLocation(p->id, "uMode");
    glUniform1i(glGetUniformLocation(p->id, "uTexture"), 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Transparent);
    glBindVertexArray(d.overlayVao);
    // The loop fills this buffer again for each batch. The vertex array does not bring the binding
    // along, while it does for the index buffer.
    glBindBuffer(GL_ARRAY_BUFFER, d.overlayVbo);
    for (const auto& kept : batches) {
        const Overlay2DBatch& batch = *kept;
        if (batch.vertices.empty() || batch.indices.size() < 3) continue;
        // An index past the vertices would make GL read outside the buffer, so such a batch is
        // left out whole.
        uint32_t highest = *std::max_element(batch.indices.begin(), batch.indices.end());
        if (highest >= batch.vertices.size()) {
            if (!d.reportedBadBatch) {
                Log::Error("2D overlay: a batch's indices run past its " + std::to_string(batch.vertices.size()) +
                           " vertices; such batches are skipped (reported once)");
                d.reportedBadBatch = true;
            }
            continue;
        }
        if (batch.clip) {
            const ClipRect& c = *batch.clip;
            // Rounds outward so that a pixel partly inside the clip is kept: x 10.4 with width 5.2
            // covers 10 to 16, six pixels.
            int x0 = static_cast<int>(std::floor(c.x)), x1 = static_cast<int>(std::ceil(c.x + c.width));
            int y0 = static_cast<int>(std::floor(c.y)), y1 = static_cast<int>(std::ceil(c.y + c.height));
            // A clip without area hides the whole batch, and a negative size would be a GL error.
            if (x1 <= x0 || y1 <= y0) continue;
            glEnable(GL_SCISSOR_TEST);
            // GL counts scissor rows from the bottom.
            glScissor(x0, height - y1, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (batch.texture) {
            d.BindTexture(batch.texture.get(), 0);
            // The mode tells the shader how to colour: 0 without a texture, 1 with one, 2 when the
            // batch marks it as an alpha texture.
            glUniform1i(mode, batch.alphaTexture ? 2 : 1);
        } else {
            glUniform1i(mode, 0);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(Vertex2D)),
                     batch.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices.size() * sizeof(uint32_t)),
                     batch.indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Scales up the views of a frame that had no overlay; after DrawOverlay there is nothing left to
// do. The flush hands the commands to the driver without waiting for them, and showing the picture
// is up to the caller.
void GLRenderDevice::EndFrame() {
    _impl->EndScaled();
    glFlush();
}

// Reads the frame target at the size last given to BeginFrame. Call it after EndFrame: views still
// waiting in the smaller target would not be in the picture.
std::shared_ptr<Texture> GLRenderDevice::ReadPixels() {
    Impl& d = *_impl;
    glBindFramebuffer(GL_FRAMEBUFFER, d.target == Target::Offscreen ? d.framebuffer : 0);
    int w = d.width, h = d.height;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<uint8_t> top(pixels.size());
    size_t row = static_cast<size_t>(w) * 4u;
    for (int y = 0; y < h; ++y) {
        // GL returns the bottom row first and textures start at the top: with 3 rows, row 0 is
        // copied from row 2.
        std::memcpy(&top[static_cast<size_t>(y) * row], &pixels[static_cast<size_t>(h - 1 - y) * row], row);
    }
    for (size_t i = 3; i < top.size(); i += 4) top[i] = 255;  // the window shows no alpha
    return Texture::FromPixels(w, h, std::move(top));
}

}  // namespace Engine
