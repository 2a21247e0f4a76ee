/*
 * Synthesises sound effects, looping beds and a small tune in code, as mono float samples. Make
 * looks the recipe's kind up in a table, clamps its parameters, sizes a Synth buffer, lets the
 * kind's function add layers to it, then finishes the buffer: fold or fade first, peak level last.
 * Every layer, whether tone, filtered noise, voice or bell, passes through each, which applies the
 * envelope and cuts at the buffer's end. The layers share one random generator, seeded from a
 * string, so the number and order of draws are part of how a sound comes out.
 */
#include "engine/audio/SoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace engine {

namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kPi = 3.14159265359f;

// splitmix64: small, fast and the same everywhere (std's distributions are not).
struct Rng {
    uint64_t s;
    explicit Rng(uint32_t seed) : s(0x9E3779B97F4A7C15ull ^ seed) {}
    // The state itself only steps by a constant; the shifts and multiplications scramble a copy.
    // Both rely on unsigned 64-bit wrap-around.
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits, which a float holds exactly, so the largest result stays below 1 and
    // is not rounded up to it.
    float uni() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
    float bi() { return uni() * 2.0f - 1.0f; }                                                    // [-1, 1)
    float in(float lo, float hi) { return lo + (hi - lo) * uni(); }
    // Gives 0 to n - 1, so below(5) is 0 to 4; n must be above zero, since it is the divisor.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

// A gain over a sound's own time: a linear attack, an exponential decay with
// the time constant `decay` (0: none) and a linear release over the last
// `release` seconds of its length.
struct Env {
    // All three are in seconds. Zero switches a part off, and each tests for it before dividing.
    float attack = 0.005f;
    float decay = 0.0f;
    float release = 0.01f;
};
// Takes the decay first, the reverse of Env's own order of attack, then decay.
Env pluck(float decay, float attack = 0.002f) { return Env{attack, decay, 0.01f}; }
Env held(float attack, float release) { return Env{attack, 0.0f, release}; }

enum class Wave { Sine, Triangle, Square, Saw, Soft };  // Soft: a sine with a little of a triangle's edge

// Every shape stays within -1 to 1, but they start at different points: a sine at 0, a triangle at
// its peak of 1, a saw at -1. The attack of an envelope hides that jump at the start of a note.
float wave(Wave w, float phase) {  // phase in [0, 1)
    switch (w) {
        case Wave::Sine: return std::sin(kTau * phase);
        case Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw: return 2.0f * phase - 1.0f;
        case Wave::Soft: return 0.67f * std::sin(kTau * phase) + 0.33f * (4.0f * std::fabs(phase - 0.5f) - 1.0f);
    }
    return 0.0f;
}

// State-variable filter (Chamberlin), band-pass out; the cutoff may move per sample.
struct Svf {
    float low = 0.0f, band = 0.0f;
    float step(float in, float cutoff, float q, int rate) {
        // At 44100 samples a second the cutoff stops at 7350 Hz, where f below reaches 2 * sin(pi
        // / 6) = 1. At the lowest rate Make accepts, 8000, it stops at about 1333 Hz, still above
        // the lower bound, as std::clamp requires.
        float fc = std::clamp(cutoff, 20.0f, static_cast<float>(rate) / 6.0f);  // stable below a sixth of the rate
        float f = 2.0f * std::sin(kPi * fc / static_cast<float>(rate));
        float damp = 1.0f / std::max(0.5f, q);
        // low and band carry over from sample to sample, so each sound needs its own Svf, stepped
        // once per sample in order. low takes the previous band, and high then uses the new low.
        low += f * band;
        float high = in - low - damp * band;
        band += f * high;
        return band;
    }
};

using Curve = std::function<float(float)>;  // a value over a sound's own time (seconds)

Curve glide(float from, float to, float length) {  // exponential, as pitch is heard
    // Equal times give equal ratios: from 150 to 55 Hz in 0.2 s, the value at 0.1 s is about 91
    // Hz, not the 102.5 of a straight line. The clamp holds `to` once the length has passed. from
    // and length must not be zero, as both are divisors.
    return [=](float t) { return from * std::pow(to / from, std::clamp(t / length, 0.0f, 1.0f)); };
}
Curve steady(float v) {
    return [=](float) { return v; };
}

// Where in its cycle a wave is, sample by sample, as its frequency follows a
// curve (and a vibrato of `vibrato`, a fraction of it, `vibratoHz` times a second).
struct Phase {
    // Held by reference, so the curve must outlive the Phase. A temporary passed to tone or voiced
    // lasts until that call returns, which is long enough.
    const Curve& freq;
    float vibrato;
    float vibratoHz;
    int rate;
    float at = 0.0f;  // in [0, 1)
    float next(float t) {
        float f = freq(t);
        if (vibrato != 0.0f) f *= 1.0f + vibrato * std::sin(kTau * vibratoHz * t);
        // Adding up small steps keeps the wave continuous while the frequency moves; freq(t) * t
        // would jump in phase and give a wrong pitch on a glide. It also means next must run
        // exactly once per sample.
        at += f / static_cast<float>(rate);
        // Drops whole cycles, so the value wave gets stays in its range and the float does not
        // lose precision as a sound goes on.
        at -= static_cast<float>(static_cast<int>(at));
        return at;
    }
};

class Synth {
public:
    // The length is cut to whole samples, and a negative one gives an empty buffer. Layers are
    // added to the zeros, so their order matters only through the random draws they take.
    Synth(int rate, float seconds, uint32_t seed)
        : rate(rate), rng(seed), out(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate)), 0.0f) {}

    int rate;
    Rng rng;
    std::vector<float> out;

    float length() const { return static_cast<float>(out.size()) / static_cast<float>(rate); }

    // A tone whose frequency follows `freq`, from `start` for `length` seconds.
    void tone(float start, float length, Wave w, const Curve& freq, float amp, Env env, float vibrato = 0.0f) {
        // The vibrato runs at 5.5 cycles a second; its depth of 0 by default leaves the pitch
        // alone.
        Phase phase{freq, vibrato, 5.5f, rate};
        each(start, length, env, [&](float t) { return amp * wave(w, phase.next(t)); });
    }
    void sine(float start, float length, const Curve& freq, float amp, Env env) {
        tone(start, length, Wave::Sine, freq, amp, env);
    }

    // Noise through a band around `center` (q: how narrow).
    void noise(float start, float length, const Curve& center, float q, float amp, Env env) {
        Svf f;
        // Takes one random number per sample, so a longer noise layer, or a higher rate, shifts
        // all the draws that come after it.
        each(start, length, env, [&](float t) { return amp * f.step(rng.bi(), center(t), q, rate); });
    }

    // A buzzing source (a throat, a beak) shaped by two resonances: a vowel, a hen, a cow.
    void voiced(float start, float length, const Curve& freq, float f1, float f2, float amp, Env env,
                float vibrato = 0.0f) {
        // Two filters run side by side on the same saw wave, one for each resonance, and the
        // second is mixed in at 0.6. Neither may be shared, as each keeps its own state.
        Svf a, b;
        Phase phase{freq, vibrato, 5.0f, rate};
        each(start, length, env, [&](float t) {
            float src = wave(Wave::Saw, phase.next(t));
            return amp * (a.step(src, f1, 5.0f, rate) + 0.6f * b.step(src, f2, 6.0f, rate));
        });
    }

    // A struck metal: a few inharmonic partials, the higher dying sooner.
    void bell(float start, float freq, float amp, float decay) {
        const float ratio[] = {1.0f, 2.76f, 5.40f, 8.93f};
        const float gain[] = {1.0f, 0.5f, 0.25f, 0.12f};
        for (int i = 0; i < 4; ++i) {
            // The partials get the decay divided by 1, 2, 3 and 4: a decay of 0.12 s gives 0.12,
            // 0.06, 0.04 and 0.03 s.
            float d = decay / static_cast<float>(1 + i);
            // Six time constants leave exp(-6), about 0.0025 of the start, so the end of a partial
            // is not heard as a cut.
            sine(start, d * 6.0f, steady(freq * ratio[i]), amp * gain[i], pluck(d));  // to about -50 dB
        }
    }

    // A short rising bubble or a bird's chirp.
    void chirp(float start, float length, float from, float to, float amp) {
        // The decay is half the length, so the gain has fallen to exp(-2), about 0.14, when the
        // chirp ends.
        sine(start, length, glide(from, to, length), amp, Env{0.003f, length * 0.5f, 0.005f});
    }

    // Short grains of noise at random moments: grit, crunch, rain drops.
    void grains(float from, float to, int count, float lowHz, float highHz, float amp, float decay) {
        for (int i = 0; i < count; ++i) {
            // Only the start is kept between from and to; a grain rings on for six times its decay
            // after that.
            float t = rng.in(from, to);
            noise(t, decay * 6.0f, steady(rng.in(lowHz, highHz)), 2.0f, amp * rng.in(0.4f, 1.0f), pluck(decay, 0.001f));
        }
    }

    // Brings the peak to `level` and leaves no click at either end. A loop's
    // last `tail` seconds were made past its end: they are folded into its start.
    void finish(float level, bool loop, float tail) {
        if (loop) {
            // At most half the buffer is folded, so the part read at the end never overlaps the
            // part written at the start.
            size_t x = std::min(out.size() / 2, static_cast<size_t>(tail * static_cast<float>(rate)));
            size_t n = out.size() - x;
            for (size_t i = 0; i < x; ++i) {
                float w = static_cast<float>(i) / static_cast<float>(x);
                // Sample 0 becomes wholly out[n], the one that followed out[n - 1] when the sound
                // was made, so the jump from the loop's end to its start is continuous. The weight
                // then moves over to the start's own samples. For a 4 s loop with a 0.25 s tail at
                // 44100, x is 11025 and n is 176400, exactly 4 s again.
                out[i] = out[i] * w + out[n + i] * (1.0f - w);
            }
            out.resize(n);
        } else {
            // The first and last samples become 0. This also covers a layer that each cut off at
            // the end of the buffer while it was still sounding, such as the bells of chime.
            size_t ramp = std::min(out.size() / 2, static_cast<size_t>(rate / 200));  // 5 ms
            for (size_t i = 0; i < ramp; ++i) {
                float g = static_cast<float>(i) / static_cast<float>(ramp);
                out[i] *= g;
                out[out.size() - 1 - i] *= g;
            }
        }
        // Measured after the fold or fade, since both change the peak. The amplitudes in the
        // recipes are therefore only relative to each other: doubling all of them changes nothing.
        // A silent buffer is left as it is rather than divided by zero.
        float peak = 0.0f;
        for (float s : out) peak = std::max(peak, std::fabs(s));
        if (peak > 1e-6f)
            for (float& s : out) s *= level / peak;
    }

    // Adds sample(t) for each sample from `start` for `length` seconds.
    template <class F>
    void each(float start, float length, F&& sample) {
        // The zeros are spelled out because a default Env would add an attack and a release.
        // whoosh uses this form, as it shapes its own gain.
        each(start, length, Env{0.0f, 0.0f, 0.0f}, std::forward<F>(sample));
    }
    // The same under an envelope, its decay stepped by a factor per sample rather than an exp each.
    template <class F>
    void each(float start, float length, const Env& env, F&& sample) {
        // A negative start would not convert to a valid index, so such a layer is skipped whole.
        if (start < 0.0f || length <= 0.0f) return;
        size_t from = static_cast<size_t>(start * static_cast<float>(rate));
        size_t count = static_cast<size_t>(length * static_cast<float>(rate));
        const float dt = 1.0f / static_cast<float>(rate);
        // The factor for one sample; multiplied in n times it gives exp(-n * dt / decay), the
        // curve the envelope asks for. Without a decay it is 1 and the gain holds.
        const float fall = env.decay > 0.0f ? std::exp(-dt / env.decay) : 1.0f;
        float decay = 1.0f;
        // Stops at the end of the buffer, so a recipe may ask for more than its kind's length and
        // the rest is dropped. sample is then called fewer times and draws fewer random numbers.
        for (size_t i = 0; i < count && from + i < out.size(); ++i) {
            float t = static_cast<float>(i) * dt;
            // The decay counts from the start of the sound, not from the end of the attack, so a
            // long attack with a short decay never reaches full gain.
            float g = decay;
            if (t < env.attack) g *= t / env.attack;
            if (env.release > 0.0f && length - t < env.release) g *= std::max(0.0f, (length - t) / env.release);
            // Adds rather than assigns, which is what lets layers overlap. t counts from the
            // layer's own start, so curves do too.
            out[from + i] += g * sample(t);
            decay *= fall;
        }
    }
};

struct Params {
    // A factor on the recipe's frequencies, between 0.25 and 4 after sane. Many clicks and grains
    // leave it out and keep a fixed band.
    float p;  // pitch
    // In the same range, but 1 for kinds that are not paced, so dividing by it is fine in every
    // recipe.
    float s;  // speed
    bool minor;
    int variant;
    uint32_t seed;
};

// ---- the recipes: each fills a Synth already as long as its kind asks ----

void coins(Synth& z, const Params& k) {
    float f = 1320.0f * k.p;
    for (float t : {0.0f, 0.075f}) z.noise(t, 0.02f, steady(7000.0f), 1.0f, 0.3f, pluck(0.003f, 0.0005f));
    z.bell(0.0f, f, 0.6f, 0.10f);
    // The second coin is about a fourth higher: 1320 Hz is followed by 1762 Hz at pitch 1.
    z.bell(0.075f, f * 1.335f, 0.7f, 0.22f);
}

void dig(Synth& z, const Params& k) {
    z.sine(0.0f, 0.25f, glide(150.0f * k.p, 55.0f * k.p, 0.2f), 0.9f, pluck(0.06f));
    z.noise(0.01f, 0.3f, glide(1000.0f * k.p, 350.0f * k.p, 0.2f), 0.7f, 0.8f, pluck(0.07f));
    z.grains(0.03f, 0.22f, 7, 1800.0f, 3500.0f, 0.25f, 0.01f);
}

void water(Synth& z, const Params& k) {
    // The band's centre wavers by 15 percent either way, seven times a second, so the noise flows
    // instead of hissing evenly.
    Curve flutter = [=](float t) { return 2300.0f * k.p * (1.0f + 0.15f * std::sin(kTau * 7.0f * t)); };
    z.noise(0.0f, 1.0f, flutter, 0.9f, 0.5f, held(0.08f, 0.3f));
    for (int i = 0; i < 24; ++i) {
        float f = z.rng.in(600.0f, 1400.0f) * k.p;
        z.chirp(z.rng.in(0.05f, 0.85f), 0.03f, f, f * 1.3f, 0.12f);
    }
}

void splash(Synth& z, const Params& k) {
    z.noise(0.0f, 0.45f, glide(1800.0f * k.p, 450.0f * k.p, 0.35f), 0.8f, 0.9f, pluck(0.12f, 0.004f));
    z.sine(0.0f, 0.12f, glide(300.0f * k.p, 90.0f * k.p, 0.1f), 0.4f, pluck(0.04f));
    for (int i = 0; i < 6; ++i) {
        float f = z.rng.in(500.0f, 1100.0f) * k.p;
        z.chirp(z.rng.in(0.12f, 0.45f), 0.04f, f, f * 1.8f, 0.2f);
    }
}

void gurgle(Synth& z, const Params& k) {
    for (int i = 0; i < 7; ++i) {
        float f = 260.0f * k.p * (1.0f + z.rng.uni() * 0.5f);
        // Bubbles start every 0.075 s and last 0.06 s, so they follow each other without
        // overlapping; the last ends at 0.53 s, inside the kind's 0.6 s.
        z.chirp(0.02f + 0.075f * static_cast<float>(i), 0.06f, f, f * 2.2f, 0.5f);
    }
    z.noise(0.0f, 0.6f, steady(350.0f * k.p), 1.5f, 0.2f, held(0.05f, 0.2f));
}

void chop(Synth& z, const Params& k) {
    z.noise(0.0f, 0.03f, steady(3200.0f), 0.7f, 0.9f, pluck(0.004f, 0.0005f));
    z.sine(0.0f, 0.25f, glide(220.0f * k.p, 180.0f * k.p, 0.2f), 0.8f, pluck(0.05f));
    z.sine(0.0f, 0.2f, steady(470.0f * k.p), 0.4f, pluck(0.03f));
    z.noise(0.005f, 0.15f, steady(1200.0f * k.p), 3.0f, 0.4f, pluck(0.03f));
}

void clink(Synth& z, const Params& k) {
    z.noise(0.0f, 0.02f, steady(6000.0f), 0.8f, 0.6f, pluck(0.003f, 0.0005f));
    z.bell(0.0f, 1800.0f * k.p, 0.7f, 0.12f);
    z.noise(0.0f, 0.25f, steady(700.0f * k.p), 1.0f, 0.4f, pluck(0.05f));
    z.grains(0.02f, 0.2f, 5, 2500.0f, 5000.0f, 0.2f, 0.008f);
}

void swish(Synth& z, const Params& k) {
    z.noise(0.0f, 0.28f, glide(1500.0f * k.p, 6000.0f * k.p, 0.2f), 1.5f, 0.6f, Env{0.08f, 0.0f, 0.2f});
    z.grains(0.1f, 0.26f, 8, 3500.0f, 6000.0f, 0.25f, 0.006f);
}

void whoosh(Synth& z, const Params& k) {
    const float len = 0.42f;
    // Rises from 450 to 1575 Hz at the middle, 0.21 s, and falls back, at pitch 1. The gain below
    // peaks at the same moment and is zero at both ends, so no envelope is needed.
    Curve sweep = [=](float t) { return 450.0f * k.p * (1.0f + 2.5f * std::sin(kPi * std::min(t / len, 1.0f))); };
    Svf f;
    z.each(0.0f, len, [&](float t) {
        float g = std::sin(kPi * std::min(t / len, 1.0f));
        return 0.8f * g * g * f.step(z.rng.bi(), sweep(t), 1.2f, z.rate);
    });
}

void pop(Synth& z, const Params& k) {
    z.sine(0.0f, 0.1f, glide(380.0f * k.p, 1100.0f * k.p, 0.06f), 0.9f, pluck(0.025f));
    z.noise(0.0f, 0.01f, steady(4000.0f), 0.7f, 0.3f, pluck(0.002f, 0.0005f));
}

void rustle(Synth& z, const Params& k) {
    for (int i = 0; i < 14; ++i) {
        float t = z.rng.in(0.0f, 0.32f);
        z.noise(t, 0.04f, steady(z.rng.in(3000.0f, 6000.0f) * k.p), 1.5f, z.rng.in(0.2f, 0.5f), held(0.004f, 0.02f));
    }
    z.sine(0.3f, 0.08f, glide(300.0f * k.p, 700.0f * k.p, 0.05f), 0.4f, pluck(0.02f));
}

void fail(Synth& z, const Params& k) {
    Env e = held(0.01f, 0.06f);
    struct Note { float start, length, from, to; };
    // Each note sags a little in pitch and the second is lower than the first; they end at 0.67 s,
    // just inside the kind's 0.7 s.
    for (const Note& n : {Note{0.0f, 0.22f, 392.0f, 370.0f}, Note{0.25f, 0.42f, 311.0f, 262.0f}}) {
        z.tone(n.start, n.length, Wave::Square, glide(n.from * k.p, n.to * k.p, n.length), 0.25f, e);
        z.tone(n.start, n.length, Wave::Triangle, glide(n.from * k.p, n.to * k.p, n.length), 0.4f, e);
    }
}

void buzz(Synth& z, const Params& k) {
    Svf f;
    double a = 0.0, b = 0.0;
    const float len = z.length();
    z.each(0.0f, len, Env{0.005f, 0.0f, 0.05f}, [&](float t) {
        // These phases grow without being wrapped, and floor takes the fraction when it is needed;
        // double keeps that fraction fine. 98 and 147 Hz stand 2 to 3, a fifth.
        a += 98.0 * k.p / z.rate;
        b += 147.0 * k.p / z.rate;
        float src = wave(Wave::Square, static_cast<float>(a - std::floor(a))) +
                    0.6f * wave(Wave::Saw, static_cast<float>(b - std::floor(b)));
        float trem = 0.65f + 0.35f * std::sin(kTau * 18.0f * t);
        return trem * f.step(src, 900.0f, 0.8f, z.rate);
    });
}

void fanfare(Synth& z, const Params& k) {
    float root = 523.25f * k.p;
    // semis counts semitones above the root, so 12 doubles it, from 523.25 to 1046.5 Hz. A saw and
    // a softer-edged triangle share the note.
    auto brass = [&](float t, float len, float semis, float amp, float vib) {
        float f = root * std::pow(2.0f, semis / 12.0f);
        z.tone(t, len, Wave::Saw, steady(f), amp * 0.3f, held(0.02f, 0.08f), vib);
        z.tone(t, len, Wave::Triangle, steady(f), amp * 0.6f, held(0.01f, 0.08f), vib);
    };
    const float rise[] = {0.0f, 4.0f, 7.0f};
    for (int i = 0; i < 3; ++i) brass(0.13f * static_cast<float>(i), 0.12f, rise[i], 0.8f, 0.0f);
    // The final chord puts its top note at full strength and the two under it at 0.45, so the rise
    // of the first three notes ends on a clear melody note.
    for (float semis : {12.0f, 7.0f, 4.0f}) brass(0.39f, 0.62f, semis, semis > 10.0f ? 1.0f : 0.45f, 0.012f);
}

void chime(Synth& z, const Params& k) {
    const float notes[] = {0.0f, 4.0f, 7.0f, 12.0f};
    for (int i = 0; i < 4; ++i)
        z.bell(0.08f * static_cast<float>(i), 1047.0f * k.p * std::pow(2.0f, notes[i] / 12.0f), 0.5f, 0.3f);
}

void doorbell(Synth& z, const Params& k) {
    z.bell(0.0f, 1760.0f * k.p, 0.7f, 0.45f);
    z.bell(0.17f, 1397.0f * k.p, 0.6f, 0.5f);
    z.grains(0.0f, 0.3f, 6, 5000.0f, 8000.0f, 0.1f, 0.01f);
}

void squish(Synth& z, const Params& k) {
    Curve wobble = [=](float t) { return 280.0f * k.p * (1.0f + 0.4f * std::sin(kTau * 18.0f * t)); };
    z.noise(0.0f, 0.45f, wobble, 2.0f, 0.9f, Env{0.02f, 0.15f, 0.05f});
    z.sine(0.0f, 0.2f, glide(110.0f * k.p, 70.0f * k.p, 0.2f), 0.5f, pluck(0.08f));
}

void munch(Synth& z, const Params& k) {
    for (int i = 0; i < 3; ++i) {
        // Speed moves the bites closer but does not shorten each one: at speed 2 they start 0.085
        // s apart, and the last is cut where the halved buffer ends.
        float t = 0.17f * static_cast<float>(i) / k.s;
        z.noise(t, 0.15f, steady(1800.0f * k.p), 0.9f, 0.7f, pluck(0.04f));
        z.grains(t, t + 0.08f, 6, 2500.0f, 4500.0f, 0.3f, 0.006f);
        z.sine(t, 0.08f, steady(120.0f * k.p), 0.3f, pluck(0.03f));
    }
}

void flip(Synth& z, const Params& k) {
    z.noise(0.0f, 0.07f, glide(2500.0f * k.p, 5000.0f * k.p, 0.07f), 1.0f, 0.6f, Env{0.03f, 0.0f, 0.03f});
    z.noise(0.07f, 0.05f, steady(1800.0f * k.p), 1.0f, 0.7f, pluck(0.006f, 0.0005f));
}

void cluck(Synth& z, const Params& k) {
    // Variants 0, 1 and 2 give 500, 540 and 580 Hz at pitch 1, and variant 3 is back at 500.
    float base = 500.0f * k.p * (1.0f + 0.08f * static_cast<float>(k.variant % 3));
    for (int i = 0; i < 3; ++i) {
        float t = 0.12f * static_cast<float>(i) + z.rng.in(0.0f, 0.02f);
        float f = base * z.rng.in(0.95f, 1.05f);
        z.voiced(t, 0.08f, glide(f, f * 0.75f, 0.08f), 1300.0f, 2600.0f, 0.8f, pluck(0.04f));
    }
    float f = base * 1.25f;  // and the last, longer "bawk"
    z.voiced(0.38f, 0.2f, glide(f, f * 0.68f, 0.2f), 1100.0f, 2500.0f, 1.0f, Env{0.01f, 0.1f, 0.04f});
}

void moo(Synth& z, const Params& k) {
    const float len = 1.3f;
    float v = 1.0f + 0.07f * static_cast<float>(k.variant % 3);
    Curve f = [=](float t) {  // up through the first third, then a long fall
        float x = t / len;
        // Both halves meet at 1.28 when x is 0.3, so the pitch does not jump. At pitch 1 and
        // variant 0 it goes from 112 up to about 143 and down to about 99 Hz.
        float r = x < 0.3f ? 1.0f + 0.28f * (x / 0.3f) : 1.28f - 0.4f * ((x - 0.3f) / 0.7f);
        return 112.0f * k.p * v * r;
    };
    z.voiced(0.0f, len, f, 420.0f, 800.0f, 1.0f, held(0.15f, 0.35f), 0.02f);
}

void steps(Synth& z, const Params& k) {
    // Four strides make 1.08 s at speed 1, the length given in kinds(), so the step after the
    // loop's end comes at the same distance as the others. Change the two together.
    float stride = 0.27f / k.s;
    for (int i = 0; i < 4; ++i) {
        float t = stride * static_cast<float>(i);
        float a = (i % 2 == 0) ? 1.0f : 0.8f;
        z.sine(t, 0.1f, glide(110.0f * k.p, 70.0f * k.p, 0.08f), 0.7f * a, pluck(0.03f));
        z.noise(t, 0.12f, steady(650.0f * k.p), 0.8f, 0.6f * a, pluck(0.03f));
        z.grains(t, t + 0.06f, 4, 2000.0f, 4000.0f, 0.2f, 0.006f);
    }
}

void thump(Synth& z, const Params& k) {
    z.sine(0.0f, 0.3f, glide(130.0f * k.p, 45.0f * k.p, 0.2f), 1.0f, pluck(0.07f));
    z.noise(0.0f, 0.1f, steady(800.0f * k.p), 0.7f, 0.7f, pluck(0.02f));
    z.noise(0.0f, 0.05f, steady(2500.0f), 1.0f, 0.5f, pluck(0.01f, 0.0005f));
}

void burst(Synth& z, const Params& k) {
    z.noise(0.0f, 0.7f, glide(3000.0f * k.p, 200.0f * k.p, 0.5f), 0.7f, 1.0f, pluck(0.18f, 0.003f));
    z.sine(0.0f, 0.35f, glide(160.0f * k.p, 40.0f * k.p, 0.3f), 0.8f, pluck(0.1f));
    z.voiced(0.05f, 0.25f, glide(260.0f * k.p, 120.0f * k.p, 0.25f), 500.0f, 1300.0f, 0.5f, pluck(0.08f));
    z.grains(0.1f, 0.55f, 10, 800.0f, 2000.0f, 0.4f, 0.015f);
}

// A few syllables: a laugh, a question, surprise, a content hum, a sigh.
void voice(Synth& z, const Params& k) {
    // The two resonances, in Hz, that voiced filters the throat through.
    struct Vowel { float f1, f2; };
    const Vowel a{800, 1250}, o{500, 900}, e{450, 1900}, u{350, 800};
    // start and length are seconds at speed 1; from and to are factors on the speaker's base
    // pitch.
    struct Syllable { float start, length, from, to; Vowel v; };
    const std::vector<Syllable> phrases[5] = {
        {{0.00f, 0.10f, 1.30f, 1.20f, a}, {0.14f, 0.10f, 1.25f, 1.10f, a}, {0.28f, 0.10f, 1.15f, 1.00f, a},
         {0.42f, 0.14f, 1.05f, 0.85f, a}},                                   // ha-ha-ha-ha
        {{0.00f, 0.16f, 1.00f, 1.00f, u}, {0.22f, 0.30f, 1.00f, 1.60f, e}},  // hm-eh?
        {{0.00f, 0.45f, 1.70f, 1.05f, o}},                                   // oh!
        {{0.00f, 0.18f, 1.00f, 1.10f, u}, {0.24f, 0.28f, 1.20f, 0.95f, u}},  // mm-hmm
        {{0.00f, 0.60f, 1.25f, 0.80f, a}}};                                  // aww
    float base = 190.0f * k.p;
    float throat = k.p < 0.85f ? 0.9f : 1.1f;  // a deeper or a higher voice moves its vowels too
    // Adding 5 before the second remainder keeps a negative variant inside the array: -1 % 5 is -1
    // and becomes 4.
    for (const Syllable& s : phrases[((k.variant % 5) + 5) % 5]) {
        float len = s.length / k.s;
        z.voiced(s.start / k.s, len, glide(base * s.from, base * s.to, len), s.v.f1 * throat, s.v.f2 * throat, 1.0f,
                 Env{0.02f, 0.0f, 0.05f}, 0.01f);
    }
}

void rain(Synth& z, const Params& k) {
    // The whole buffer, with the extra tail of a loop. The beds have no attack or release, so they
    // still sound in the tail, and the fold in finish has something to blend into the start.
    float len = z.length();
    z.noise(0.0f, len, steady(1800.0f * k.p), 0.5f, 0.35f, held(0.0f, 0.0f));
    z.noise(0.0f, len, steady(500.0f * k.p), 0.5f, 0.25f, held(0.0f, 0.0f));
    // Starts stop 0.05 s before the end, and a grain lasts 6 * 0.006 = 0.036 s, so none is cut
    // off.
    z.grains(0.0f, len - 0.05f, 140, 3000.0f, 6500.0f, 0.35f, 0.006f);
    for (int i = 0; i < 24; ++i) {
        float f = z.rng.in(1000.0f, 2500.0f) * k.p;
        z.chirp(z.rng.in(0.0f, len - 0.05f), 0.04f, f, f * 1.1f, 0.06f);
    }
}

// Crickets: trains of short pulses on a high carrier, each cricket its own rhythm.
void crickets(Synth& z, float pitch, float amp) {
    struct Cricket { float hz, every, offset, amp; };
    // Each wait varies by up to 10 percent, so the two trains drift against each other. A group of
    // three pulses takes 0.065 s, which fits in the 0.1 s kept free at the end.
    for (const Cricket& c : {Cricket{4200.0f, 0.5f, 0.0f, 1.0f}, Cricket{4700.0f, 0.7f, 0.23f, 0.7f}})
        for (float t = c.offset; t < z.length() - 0.1f; t += c.every * z.rng.in(0.9f, 1.1f))
            for (int p = 0; p < 3; ++p)
                z.sine(t + 0.025f * static_cast<float>(p), 0.015f, steady(c.hz * pitch), amp * c.amp,
                       Env{0.003f, 0.0f, 0.006f});
}

void night(Synth& z, const Params& k) {
    crickets(z, k.p, 0.3f);
    z.noise(0.0f, z.length(), steady(300.0f), 0.5f, 0.05f, held(0.0f, 0.0f));
}

// A bird's song: a handful of quick chirps.
void song(Synth& z, float t, float pitch) {
    // Three to six chirps. The longest song is 6 * 0.08 s of sound and 5 * 0.06 s of gaps, 0.78 s,
    // which is why birds starts its songs at least 0.8 s before the end.
    int n = 3 + z.rng.below(4);
    bool up = z.rng.uni() < 0.5f;
    float f = z.rng.in(2400.0f, 3400.0f) * pitch;
    for (int i = 0; i < n; ++i) {
        float len = z.rng.in(0.04f, 0.08f);
        // One draw above sets the direction for the whole song, so its chirps all rise or all
        // fall.
        z.chirp(t, len, up ? f : f * 1.5f, up ? f * 1.5f : f, 0.35f);
        t += len + z.rng.in(0.02f, 0.06f);
    }
}

void morning(Synth& z, const Params& k) {  // a rooster's crow, then the birds
    struct Part { float start, length, from, to; };
    for (const Part& c : {Part{0.0f, 0.12f, 500, 700}, Part{0.14f, 0.12f, 700, 640}, Part{0.28f, 0.15f, 800, 900},
                          Part{0.45f, 0.65f, 900, 600}})
        z.voiced(c.start, c.length, glide(c.from * k.p, c.to * k.p, c.length), 1000.0f, 2500.0f, 1.0f,
                 Env{0.015f, 0.0f, 0.06f}, c.length > 0.5f ? 0.02f : 0.0f);
    for (float t : {1.3f, 1.8f, 2.2f}) song(z, t + z.rng.in(0.0f, 0.1f), k.p);
}

void birds(Synth& z, const Params& k) {
    Curve gust = [](float t) { return 400.0f * (1.0f + 0.3f * std::sin(kTau * 0.17f * t)); };
    z.noise(0.0f, z.length(), gust, 0.6f, 0.1f, held(0.0f, 0.0f));
    for (int i = 0; i < 6; ++i) song(z, z.rng.in(0.0f, z.length() - 0.8f), k.p * z.rng.in(0.85f, 1.15f));
}

void owls(Synth& z, const Params& k) {
    crickets(z, k.p, 0.12f);
    z.noise(0.0f, z.length(), steady(250.0f), 0.5f, 0.06f, held(0.0f, 0.0f));
    // Start and length in seconds. The hoots lie between 1.0 and 5.2 s, clear of the 0.25 s that
    // are blended at the seam of the 6 s loop.
    const float hoots[][2] = {{1.0f, 0.25f}, {1.45f, 0.2f}, {1.75f, 0.6f}, {4.0f, 0.3f}, {4.5f, 0.7f}};
    for (const auto& h : hoots)
        z.sine(h[0], h[1], glide(380.0f * k.p, 340.0f * k.p, h[1]), 0.6f, Env{0.06f, 0.0f, 0.12f});
}

// Eight bars that loop: a pad, a bass and a hi-hat under a melody, one chord
// a bar, in a major or a minor key; the seed writes the melody.
void music(Synth& z, const Params& k) {
    // Semitones above the root for the seven degrees of each scale.
    static const int kMajor[] = {0, 2, 4, 5, 7, 9, 11}, kMinor[] = {0, 2, 3, 5, 7, 8, 10};
    // The scale degree each bar's chord is built on. Both rows begin and end on 0, so the loop
    // comes round on its home chord.
    static const int kMajorChords[] = {0, 4, 5, 3, 0, 3, 4, 0}, kMinorChords[] = {0, 5, 2, 6, 0, 3, 6, 0};
    const int* scale = k.minor ? kMinor : kMajor;
    const int* chords = k.minor ? kMinorChords : kMajorChords;
    // 0.625 s at speed 1, so eight bars of four beats take 20 s, the length in kinds(). A change
    // of tempo or bar count has to change that entry too.
    const float beat = 60.0f / (96.0f * k.s);
    const float root = 261.63f * k.p;
    auto hz = [&](int degree, int octave) {  // a scale degree from 0 up
        // Degree 9 in major is one octave plus scale[2]: 12 + 4 = 16 semitones, about 659 Hz at
        // pitch 1. The degree must not be negative, or the remainder would index before the scale.
        int semis = 12 * (degree / 7 + octave) + scale[degree % 7];
        return root * std::pow(2.0f, static_cast<float>(semis) / 12.0f);
    };
    int note = 7;  // the melody walks around the octave above the root
    for (int bar = 0; bar < 8; ++bar) {
        float t0 = 4.0f * beat * static_cast<float>(bar);
        int c = chords[bar];
        // Every other degree from the chord's own, a triad, which stays in the key whichever
        // degree it is built on.
        for (int n : {0, 2, 4}) z.tone(t0, 4.0f * beat, Wave::Soft, steady(hz(c + n, 0)), 0.15f, held(0.15f, 0.4f));
        for (int b : {0, 2})
            z.tone(t0 + beat * static_cast<float>(b), 1.8f * beat, Wave::Triangle, steady(hz(c, -1)), 0.45f,
                   pluck(0.6f * beat));
        for (int b = 0; b < 4; ++b)
            z.noise(t0 + beat * static_cast<float>(b), 0.05f, steady(7000.0f), 1.0f, b % 2 ? 0.05f : 0.08f,
                    pluck(0.012f, 0.001f));
        if (bar == 7) {  // home: the tonic, held
            z.tone(t0, 3.5f * beat, Wave::Triangle, steady(hz(7, 0)), 0.35f, Env{0.01f, 1.5f * beat, 0.3f});
            continue;
        }
        for (int e = 0; e < 8;) {
            // A note of two eighths begun on the last one runs over into the next bar, which still
            // starts its own count at 0.
            int len = z.rng.uni() < 0.35f ? 2 : 1;  // in eighths
            // The first eighth always sounds; the others rest one time in five. A rest leaves note
            // where it was.
            if (e == 0 || z.rng.uni() < 0.8f) {
                if (e % 4 == 0) {  // strong beats land on the chord
                    int best = c;
                    for (int t : {c, c + 2, c + 4, c + 7})
                        if (std::abs(t - note) < std::abs(best - note)) best = t;
                    note = best;
                } else {
                    int step = z.rng.below(5) - 2;
                    // A step of 0 becomes 1, so the melody moves on unless the clamp holds it at
                    // the top.
                    note = std::clamp(note + (step == 0 ? 1 : step), 4, 14);
                }
                float t = t0 + 0.5f * beat * static_cast<float>(e);
                float l = 0.5f * beat * static_cast<float>(len);
                z.tone(t, l * 0.95f, Wave::Triangle, steady(hz(note, 0)), 0.32f, Env{0.01f, 0.8f * l, 0.04f});
                z.tone(t, l * 0.95f, Wave::Sine, steady(hz(note, 1)), 0.06f, Env{0.01f, 0.5f * l, 0.04f});
            }
            e += len;
        }
    }
}

// The stand-in of a clip that has no entry in the sound table: a plain tone
// whose pitch follows the name (two octaves of semitones from A3), so two such
// clips still sound apart.
void tone(Synth& z, const Params& k) {
    // The remainder gives 0 to 23 semitones: 12 makes 440 Hz. The recipe's pitch plays no part
    // here.
    float f = 220.0f * std::pow(2.0f, static_cast<float>(k.seed % 24) / 12.0f);
    z.sine(0.0f, z.length(), steady(f), 1.0f, Env{0.01f, 0.0f, 0.01f});
}

struct Kind {
    // Sizes the buffer, so it must cover the times written in the recipe; what lies beyond is
    // dropped by each.
    float seconds;  // at speed 1
    bool loop;
    bool paced;     // the speed sets its pace (and so its length); the others ignore it
    float level;    // the peak: beds and tunes sit under the effects
    void (*make)(Synth&, const Params&);
};

const std::map<std::string, Kind>& kinds() {
    // Built on the first call and kept, so references into it stay valid. The map sorts by name,
    // which gives Kinds its alphabetical order.
    static const std::map<std::string, Kind> k = {
        {"coins", {0.5f, false, false, 0.7f, coins}},      {"dig", {0.35f, false, false, 0.8f, dig}},
        {"water", {1.0f, false, false, 0.6f, water}},      {"splash", {0.55f, false, false, 0.75f, splash}},
        {"gurgle", {0.6f, false, false, 0.65f, gurgle}},   {"chop", {0.3f, false, false, 0.8f, chop}},
        {"clink", {0.5f, false, false, 0.7f, clink}},      {"swish", {0.3f, false, false, 0.6f, swish}},
        {"whoosh", {0.45f, false, false, 0.6f, whoosh}},   {"pop", {0.12f, false, false, 0.7f, pop}},
        {"rustle", {0.4f, false, false, 0.6f, rustle}},    {"fail", {0.7f, false, false, 0.6f, fail}},
        {"buzz", {0.3f, false, false, 0.6f, buzz}},        {"fanfare", {1.05f, false, false, 0.7f, fanfare}},
        {"chime", {1.1f, false, false, 0.6f, chime}},      {"doorbell", {1.2f, false, false, 0.6f, doorbell}},
        {"squish", {0.45f, false, false, 0.7f, squish}},   {"munch", {0.55f, false, true, 0.7f, munch}},
        {"flip", {0.15f, false, false, 0.6f, flip}},       {"cluck", {0.6f, false, false, 0.7f, cluck}},
        {"moo", {1.35f, false, false, 0.7f, moo}},         {"steps", {1.08f, true, true, 0.6f, steps}},
        {"thump", {0.3f, false, false, 0.85f, thump}},     {"burst", {0.75f, false, false, 0.85f, burst}},
        {"voice", {0.65f, false, true, 0.7f, voice}},     {"rain", {4.0f, true, false, 0.35f, rain}},
        {"night", {4.0f, true, false, 0.3f, night}},       {"morning", {2.8f, false, false, 0.55f, morning}},
        {"birds", {6.0f, true, false, 0.35f, birds}},      {"owls", {6.0f, true, false, 0.35f, owls}},
        {"music", {20.0f, true, true, 0.45f, music}},     {"tone", {0.4f, false, false, 0.2f, tone}},
    };
    return k;
}

// NaN and infinities become 1, and 0 or a negative value becomes 0.25, so the divisions by speed
// and the ratio in glide get usable numbers.
float sane(float v) { return std::clamp(std::isfinite(v) ? v : 1.0f, 0.25f, 4.0f); }

}  // namespace

uint32_t SoundGenerator::Seed(const std::string& name) {
    uint32_t h = 2166136261u;
    // An FNV-1a hash. The unsigned char keeps bytes above 127 from turning negative, and the
    // multiplication is meant to wrap at 32 bits.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

const std::vector<std::string>& SoundGenerator::Kinds() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& entry : kinds()) v.push_back(entry.first);
        return v;
    }();
    return names;
}

bool SoundGenerator::Knows(const std::string& kind) { return kinds().count(kind) > 0; }

bool SoundGenerator::Loops(const std::string& kind) {
    auto it = kinds().find(kind);
    // An unknown kind counts as not looping.
    return it != kinds().end() && it->second.loop;
}

std::vector<float> SoundGenerator::Make(const SoundRecipe& recipe, const std::string& seed, int rate) {
    auto it = kinds().find(recipe.make);
    // An empty result means there is no sound to play: the kind is unknown or the rate too low.
    if (it == kinds().end() || rate < 8000) return {};
    const Kind& kind = it->second;
    Params k{sane(recipe.pitch), kind.paced ? sane(recipe.speed) : 1.0f, recipe.minor, recipe.variant, Seed(seed)};
    // A loop is made a little longer and folded into itself.
    float seconds = kind.seconds / k.s;
    // A tenth of the length, at most 0.25 s. steps at speed 2 lasts 0.54 s and gets a 0.054 s
    // tail, which finish takes off again.
    float tail = kind.loop ? std::min(0.25f, seconds * 0.1f) : 0.0f;
    Synth z(rate, seconds + tail, k.seed);
    kind.make(z, k);
    z.finish(kind.level, kind.loop, tail);
    // out is a member of a local, not a local itself, so without the move it would be copied.
    return std::move(z.out);
}

}  // namespace engine
