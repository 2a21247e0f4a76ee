#pragma once
// A small particle system: an emitter that gives off sprites at a rate, each
// living `lifetime` seconds and moving at the emitter's velocity, scattered
// over a box (`spread`) around the object. It advances with the scaled frame
// time by itself; `Simulate(dt)` advances it by any time (the components that
// keep effects moving while the game is paused call it with real time).
// Particles stand facing the camera, as billboards do, and fade out as they age.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    SpritePtr sprite;
    glm::vec4 color{1.0f};
    float rate = 10.0f;        // particles per second
    float lifetime = 1.0f;     // seconds
    float size = 0.3f;         // world units
    glm::vec3 velocity{0.0f, 1.0f, 0.0f};
    glm::vec3 spread{0.0f};    // the emission box's size around the object
    int maxParticles = 50;     // at most kMaxParticles
    bool playOnAwake = true;
    FIELDS_WITH_BASE(Renderer, sprite, color, rate, lifetime, size, velocity, spread, maxParticles, playOnAwake)

    static constexpr int kMaxParticles = 10000;

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
    };

    void Awake() override;
    void Update() override;
    // Emits and moves the particles by dt seconds (nothing for dt <= 0).
    void Simulate(float dt);
    void Play() { playing_ = true; }
    // Emission stops; the particles alive live out their time.
    void Stop() { playing_ = false; }
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // The seconds simulated since the object started.
    double time() const { return time_; }

    Bounds bounds() const override;
    void Draw(Painter& painter, const Camera& camera) override;

private:
    std::vector<Particle> particles_;
    float owed_ = 0.0f;  // emissions carried to the next step
    double time_ = 0.0;
    bool playing_ = false;
};

}  // namespace engine
