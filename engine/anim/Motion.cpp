#include "engine/anim/Motion.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// The figures' controllers and the move of each of their states. A state
// left out stands still; the test over the controllers' files finds one.
struct StateMove {
    const char* state;
    Move move;
};
struct FigureMoves {
    const char* controller;
    std::initializer_list<StateMove> states;
};

const StateMove kParkStates[] = {
    {"Idle", Move::Breathe}, {"Run", Move::Step},   {"Hi", Move::Wave},     {"Revel", Move::Jump},
    {"No", Move::Shake},     {"Sit", Move::Seat},   {"Dance", Move::Dance}, {"SitUp", Move::Rise},
    {"Hit", Move::Chop},
};

const FigureMoves kFigures[] = {
    {"Farmer",
     {{"Idle", Move::Breathe},      {"Holding", Move::Breathe},         {"Run", Move::Step},
      {"FasterRun", Move::Step},    {"holdandrun", Move::Step},         {"FasterHoldAndRun", Move::Step},
      {"walkbackward", Move::Step}, {"selecttool", Move::Reach},        {"pickup", Move::Reach},
      {"putinbag", Move::Reach},    {"throw", Move::Throw},             {"break", Move::Chop},
      {"crop", Move::Sweep},        {"dig", Move::Dig},                 {"inject", Move::Reach},
      {"watering1", Move::Pour},    {"watering2", Move::Pour},          {"fill", Move::Pour},
      {"inseminate", Move::Reach},  {"eating", Move::Bite},             {"handing", Move::Reach},
      {"keep1", Move::Reach},       {"keep2", Move::Reach},             {"tired1", Move::Sway},
      {"tired2", Move::Sway},       {"fallingdown", Move::Fall},        {"sleep", Move::Lie},
      {"fishing", Move::Cast}}},
    {"Villager", {{"Idle", Move::Breathe}, {"Walk", Move::Step}, {"Hammer", Move::Chop}}},
    {"ParkSanta", {{"Idle", Move::Breathe}, {"Walk", Move::Step}}},
    {"ParkNewYearVillager", {{"Idle", Move::Breathe}, {"Give", Move::Reach}}},
    // An animal's clips (an Animation, not a controller).
    {"", {{"walk", Move::Step}, {"eat", Move::Bite}}},
};

constexpr float kPi = 3.14159265f;

float wave(float t, float cycles = 1.0f) { return std::sin(2.0f * kPi * cycles * t); }
float hump(float t) { return std::sin(kPi * std::clamp(t, 0.0f, 1.0f)); }  // 0 .. 1 .. 0
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
// Piecewise straight between (0, 0), (a, from), (b, to) and (1, 0): a wind-up, a blow, a return.
float blow(float t, float a, float from, float b, float to) {
    if (t < a) return from * smooth(t / a);
    if (t < b) return from + (to - from) * smooth((t - a) / (b - a));
    return to * (1.0f - smooth((t - b) / (1.0f - b)));
}

}  // namespace

Move MoveOf(const std::string& controller, const std::string& state) {
    if (controller == "ParkPlayer" || controller == "ParkPlayerHalloween") {
        for (const auto& s : kParkStates)
            if (state == s.state) return s.move;
        return Move::None;
    }
    for (const auto& f : kFigures) {
        if (controller != f.controller) continue;
        for (const auto& s : f.states)
            if (state == s.state) return s.move;
        return Move::None;
    }
    return Move::None;
}

Pose PoseOf(Move move, float normalizedTime, bool loop) {
    float t = loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
    Pose p;
    switch (move) {
    case Move::None:
        break;
    case Move::Breathe:
        p.sy = 1.0f + 0.025f * wave(t);
        p.sx = 1.0f - 0.015f * wave(t);
        break;
    case Move::Step:  // two steps a cycle: up on each, rocking from foot to foot
        p.bob = 0.045f * std::abs(wave(t));
        p.tilt = 4.0f + 5.0f * wave(t);
        p.sy = 1.0f + 0.03f * (std::abs(wave(t)) - 0.5f);
        break;
    case Move::Sweep:
        p.tilt = blow(t, 0.35f, -10.0f, 0.55f, 24.0f);
        p.dx = 0.04f * hump(t);
        break;
    case Move::Chop:  // back over the head, then down hard, squashed by the blow
        p.tilt = blow(t, 0.45f, -18.0f, 0.6f, 30.0f);
        p.sy = 1.0f - 0.08f * std::max(0.0f, 1.0f - std::abs(t - 0.6f) / 0.12f);
        break;
    case Move::Dig:  // two strokes, bent over the ground
        p.tilt = 12.0f * hump(t) + 10.0f * std::max(0.0f, wave(t, 2.0f));
        p.bob = -0.03f * std::abs(wave(t, 2.0f));
        break;
    case Move::Pour:  // tipped forward, a little shake while the water runs
        p.tilt = 18.0f * smooth(t / 0.25f) * (1.0f - smooth((t - 0.75f) / 0.25f)) + 2.0f * wave(t, 4.0f);
        break;
    case Move::Reach:  // bend down and up again
        p.tilt = 20.0f * hump(t);
        p.sy = 1.0f - 0.08f * hump(t);
        break;
    case Move::Throw:
        p.tilt = blow(t, 0.4f, -16.0f, 0.55f, 22.0f);
        p.dx = 0.06f * std::max(0.0f, std::sin(kPi * (t - 0.4f) / 0.6f));
        break;
    case Move::Bite:  // two nods to the mouth
        p.tilt = 12.0f * std::abs(wave(t));
        p.sy = 1.0f - 0.04f * std::abs(wave(t));
        break;
    case Move::Seat:
        p.sy = 0.78f + 0.015f * wave(t);
        p.sx = 1.08f;
        p.bob = -0.02f;
        break;
    case Move::Rise:
        p.sy = 0.78f + 0.22f * smooth(t);
        p.sx = 1.08f - 0.08f * smooth(t);
        p.tilt = 10.0f * hump(t);
        break;
    case Move::Fall: {  // buckles, topples over, lands with a bounce and lies
        float down = smooth((t - 0.15f) / 0.3f);
        p.tilt = 86.0f * down;
        p.sy = 1.0f - 0.1f * hump(t / 0.15f);
        p.bob = 0.03f * std::max(0.0f, std::sin(kPi * (t - 0.45f) / 0.15f)) * (t < 0.6f ? 1.0f : 0.0f);
        break;
    }
    case Move::Lie:
        p.tilt = 86.0f;
        p.sy = 1.0f + 0.03f * wave(t);
        break;
    case Move::Sway:  // hunched, swaying
        p.tilt = 8.0f + 6.0f * wave(t);
        p.sy = 0.94f + 0.02f * wave(t, 2.0f);
        break;
    case Move::Wave:
        p.tilt = 8.0f * wave(t, 2.0f) * hump(t);
        p.bob = 0.02f * hump(t);
        break;
    case Move::Jump:  // two hops, squashed at each landing
        p.bob = 0.2f * std::abs(wave(t));
        p.sy = 1.0f + 0.08f * (std::abs(wave(t)) - 0.5f);
        break;
    case Move::Shake:
        p.dx = 0.05f * wave(t, 3.0f) * (1.0f - t);
        p.tilt = 4.0f * wave(t, 3.0f) * (1.0f - t);
        break;
    case Move::Dance:
        p.tilt = 12.0f * wave(t, 2.0f);
        p.bob = 0.06f * std::abs(wave(t, 2.0f));
        p.dx = 0.05f * wave(t);
        break;
    case Move::Cast:  // leaning back on the rod, bobbing with the float
        p.tilt = -6.0f + 3.0f * wave(t);
        p.bob = 0.01f * wave(t, 2.0f);
        break;
    }
    return p;
}

bool PoseOfFigure(const GameObject& object, FigurePose& out) {
    // The nearest animated object up the hierarchy decides: a figure's
    // picture, or a thing hung on one however deep (a hat on the hair's head
    // bone, a tool in the hand), moves with that figure, and something with
    // an animator of its own (a pet, a prop) keeps its own.
    for (const Transform* at = &object.transform; at; at = at->parent()) {
        GameObject* o = at->gameObject;
        if (auto* a = o->GetComponent<Animator>(); a && a->enabled() && a->isInitialized()) {
            const AnimatorController* c = a->runtimeController();
            AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
            int index = c->FindState(0, info.shortNameHash);
            if (index < 0) return false;
            Move m = MoveOf(c->name, c->layers[0].states[index].name);
            if (m == Move::None) return false;
            out.pose = PoseOf(m, info.normalizedTime, info.loop);
            out.figure = at;
            return true;
        }
        if (auto* anim = o->GetComponent<Animation>()) {
            Move m = Move::None;
            bool isAnimal = false;
            for (const auto& clip : anim->clips) {
                Move cm = MoveOf("", clip.name);
                if (cm == Move::None) continue;
                isAnimal = true;
                if (anim->IsPlaying(clip.name)) {
                    m = cm;
                    if (AnimationState* s = anim->GetState(clip.name)) out.pose = PoseOf(m, s->normalizedTime(), s->loop);
                    break;
                }
            }
            if (!isAnimal) return false;
            if (m == Move::None) {
                // Standing: animals breathe out of step with each other.
                glm::vec3 p = at->position();
                float phase = p.x * 0.37f + p.z * 0.61f;
                out.pose = PoseOf(Move::Breathe, static_cast<float>(Time::time / 2.0) + phase, true);
            }
            out.figure = at;
            return true;
        }
    }
    return false;
}

}  // namespace engine
