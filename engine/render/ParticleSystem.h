// Simple particle emission: bursts (Emit) and a steady rate while playing, each particle flying
// straight from the emitter in a cone around its up axis, under optional gravity, fading from a
// start to an end colour and size over its life; drawn as camera-facing quads.
//
// Particles live in world space (moving the emitter leaves the flying ones behind) and advance in
// Update by the scaled frame time, so a time scale of 0 freezes them. Past maxParticles new
// particles are dropped.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace Engine {

class ParticleSystem final : public Renderer {
public:
    struct Particle {
        Vector3 position;  // world, metres
        Vector3 velocity;  // metres per second
        float age = 0;     // seconds
        float lifetime = 1;
    };

    // Starts with its own white "Particle" material (soft discs).
    ParticleSystem();

    float emissionRate = 10;  // particles per second while playing, 0 and above
    float startLifetime = 1;  // seconds, above 0
    float startSpeed = 2;     // metres per second
    float startSize = 0.2f;   // metres across at birth
    float endSize = 0.2f;     // metres across at the end of life
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    float spreadAngle = 25;  // degrees from the emitter's up; 180 sprays every way
    Vector3 gravity;         // metres per second squared, world
    int maxParticles = 1000;
    bool playOnAwake = true;

    void Play() { _playing = true; }
    // Stops the steady emission; particles in flight live out their lives.
    void Stop() { _playing = false; }
    bool isPlaying() const { return _playing; }
    // Releases `count` particles at once from the emitter's position, playing or not.
    void Emit(int count);
    void Clear() { _particles.clear(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }

    Bounds bounds() const override;
    void Collect(DrawCollector& collector) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Particle> _particles;
    std::shared_ptr<Mesh> _mesh;
    Random _random;
    float _pending = 0;  // fractional particles carried to the next frame
    bool _playing = false;
};

}  // namespace Engine
