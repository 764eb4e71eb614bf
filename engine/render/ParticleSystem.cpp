/*
 * Simulates particles in world space and turns them into camera-facing quads. Update ages and
 * moves the live ones, drops the expired, then emits what the rate owes through the same Emit that
 * bursts use. Collect rebuilds the one mesh from the survivors, facing the collector's camera.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/internal/RenderFrame.h"
#include "engine/render/internal/RenderMath.h"

namespace Engine {

// Seeded from the instance id rather than the clock: particle draws then neither vary between
// runs nor take a place in the count of default-made sources that HALVANE_SEED replays.
ParticleSystem::ParticleSystem()
    : _mesh(Mesh::Create("Particles")), _random(0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(GetInstanceID())) {
    SetSharedMaterial(Material::Create(Shader::Get(Shader::Id::Particle)));
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Emit(int count) {
    Vector3 origin = transform().position();
    Quaternion rotation = transform().rotation();
    float cosSpread = std::cos(Mathf::Clamp(spreadAngle, 0.0f, 180.0f) * Mathf::DEG2RAD);
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        // Uniform over the spherical cap: cos(theta) uniform between cos(spread) and 1.
        float cosTheta = Mathf::LerpUnclamped(cosSpread, 1.0f, _random.Value());
        // Rounding can leave the difference a hair below 0, where sqrt would give NaN.
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = _random.Range(0.0f, 2.0f * Mathf::PI);
        Vector3 direction = rotation * Vector3{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        Particle p;
        p.position = origin;
        p.velocity = direction * startSpeed;
        // The floor keeps age / lifetime in Collect from dividing by zero.
        p.lifetime = std::max(1e-3f, startLifetime);
        _particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Done before emitting, so that the expired free their places under maxParticles.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (_playing && emissionRate > 0) {
        // The fraction carries over: at 10 per second and 0.25 s frames, 2.5 gives 2 now and keeps
        // 0.5, and the next frame's 3.0 gives 3. Particles refused at maxParticles are not owed
        // later.
        _pending += emissionRate * dt;
        int due = static_cast<int>(_pending);
        _pending -= static_cast<float>(due);
        Emit(due);
    }
}

Bounds ParticleSystem::bounds() const {
    if (_particles.empty()) return Renderer::bounds();
    Bounds b(_particles[0].position, Vector3::Zero());
    for (const Particle& p : _particles) b.Encapsulate(p.position);
    float grow = std::max(startSize, endSize);
    b.extents += Vector3::One() * (grow * 0.5f);
    return b;
}

void ParticleSystem::Collect(DrawCollector& collector) {
    if (_particles.empty()) return;
    Vector3 right = collector.cameraRight(), up = collector.cameraUp();
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;
    vertices.reserve(_particles.size() * 4);
    for (const Particle& p : _particles) {
        float t = p.age / p.lifetime;
        float half = Mathf::LerpUnclamped(startSize, endSize, t) * 0.5f;
        Color c = Color::Lerp(startColor, endColor, t);
        Vector3 r = right * half, u = up * half;
        uint32_t base = static_cast<uint32_t>(vertices.size());
        // Corners run bottom left, top left, top right, bottom right as the camera sees them, so
        // both triangles are clockwise and show their front.
        vertices.insert(vertices.end(),
                        {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u});
        uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        colors.insert(colors.end(), {c, c, c, c});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Without clearing, a drop from 10 particles to 5 would leave indices up to 39 against 20
    // vertices, and SetVertices would refuse. Vertices then go first, as the other setters check
    // against their count.
    _mesh->Clear();
    _mesh->SetVertices(std::move(vertices));
    _mesh->SetUVs(std::move(uvs));
    _mesh->SetColors(std::move(colors));
    _mesh->SetTriangles(std::move(triangles));
    // Identity, because the vertices are already in world space.
    CollectMesh(collector, *_mesh, glm::mat4(1.0f));
}

}  // namespace Engine
