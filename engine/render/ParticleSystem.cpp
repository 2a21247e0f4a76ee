/*
 * Runs a sprite emitter whose state is a list of living particles plus a fraction of an emission
 * owed. Update passes the frame time to Simulate, which moves and retires the old particles before
 * it emits new ones. Draw and bounds only read that list.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

void ParticleSystem::Awake() { playing_ = playOnAwake; }

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Simulate(float dt) {
    // Written as a negated comparison so that NaN is turned away too.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    time_ += dt;
    for (auto& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    // Retiring comes before emission, so the places freed here can be filled in the same step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [this](const Particle& p) { return p.age >= lifetime; }),
                     particles_.end());
    if (!playing_ || !(rate > 0.0f) || !std::isfinite(rate)) return;
    const glm::vec3 origin = transform().position();
    const int room = std::clamp(maxParticles, 0, kMaxParticles);
    // What cannot be emitted for want of room is not owed later.
    owed_ = std::min(owed_ + rate * dt, static_cast<float>(room - static_cast<int>(particles_.size())) + 1.0f);
    // At rate 10 a step of 0.25 s owes 2.5: two particles appear and 0.5 is carried over.
    while (owed_ >= 1.0f) {
        owed_ -= 1.0f;
        // With no room left the cap still allows one whole emission; it is taken off the debt and
        // dropped here.
        if (static_cast<int>(particles_.size()) >= room) break;
        Particle p;
        p.position = origin + glm::vec3(Random::Range(-0.5f, 0.5f) * spread.x, Random::Range(-0.5f, 0.5f) * spread.y,
                                        Random::Range(-0.5f, 0.5f) * spread.z);
        p.velocity = velocity;
        particles_.push_back(p);
    }
}

Bounds ParticleSystem::bounds() const {
    // Starting from the emitter's own position gives an empty system a box of zero size there.
    glm::vec3 lo = transform().position(), hi = lo;
    for (const auto& p : particles_) {
        lo = glm::min(lo, p.position - glm::vec3(size));
        hi = glm::max(hi, p.position + glm::vec3(size));
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void ParticleSystem::Draw(Painter& painter, const Camera& camera) {
    const Sprite* s = sprite ? sprite.get() : material.mainTexture.get();
    const glm::vec3 right = camera.transform().right() * (size * 0.5f);
    const glm::vec3 up = camera.transform().up() * (size * 0.5f);
    for (const auto& p : particles_) {
        glm::vec4 tint = color * material.color;
        // Alpha falls in a straight line, to half at half the lifetime; the test avoids a division
        // by zero.
        tint.a *= lifetime > 0.0f ? std::clamp(1.0f - p.age / lifetime, 0.0f, 1.0f) : 1.0f;
        const glm::vec3 corners[4] = {p.position - right - up, p.position - right + up, p.position + right + up,
                                      p.position + right - up};
        DrawWorldQuad(painter, camera, corners, s, glm::vec4(0, 0, 1, 1), tint);
    }
}

}  // namespace engine

REGISTER_COMPONENT_AS(engine::ParticleSystem, "ParticleSystem")
