#pragma once
// The game's own sounds, made in code so that no sound file need ship: one
// recipe per kind of sound (coins, dig, water, chop, pop, fail, fanfare, a
// cow, the rain, a short tune ...). What comes out depends only on the recipe,
// the clip name (the seed of its random parts) and the sample rate, so a clip
// sounds the same in every run and on every machine.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Reflect.h"

namespace engine {

struct SoundRecipe {
    std::string make;     // the kind: one of SoundGenerator::Kinds()
    float pitch = 1.0f;   // scales every frequency of the kind (a hen's or a voice's height, a tune's key)
    float speed = 1.0f;   // the pace of the kinds that have one: a tune, footsteps, bites, a voice
    bool minor = false;   // tunes: a minor key
    int variant = 0;      // which of a kind's variants: a voice's phrase, a hen's cluck
    FIELDS(make, pitch, speed, minor, variant)
};

class SoundGenerator {
public:
    // Every kind, in the order the sound table's documentation lists them.
    static const std::vector<std::string>& Kinds();
    static bool Knows(const std::string& kind);
    // Kinds made to be looped (ambience, tunes, footsteps): their end runs into their start without a click.
    static bool Loops(const std::string& kind);

    // Mono samples in [-1, 1] at the rate given; empty for an unknown kind or
    // a rate below 8000. `seed` names the clip: two clips of one kind differ a little.
    static std::vector<float> Make(const SoundRecipe& recipe, const std::string& seed, int rate);

    // The seed of a clip name (FNV-1a), as Make uses it.
    static uint32_t Seed(const std::string& name);
};

}  // namespace engine
