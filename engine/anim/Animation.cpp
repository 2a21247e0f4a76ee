/*
 * Plays named clips as timers: it advances a clip's time and announces its end, through onClipEnd
 * and a named method on the same object. The clips list is the scene's data, and sync builds the
 * running states from it before they are used. Enabled players sit in one shared list, which a
 * single world system steps each frame.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct Players {
    std::vector<Animation*> list;
    int system = 0;
};
Players& players() {
    static Players p;
    return p;
}
void stepPlayers() {
    auto list = players().list;  // an end callback may switch players off
    // The copy may still hold a player that an earlier callback has switched off, so each one is
    // looked up in the live list before it is stepped.
    for (auto* a : list)
        if (std::find(players().list.begin(), players().list.end(), a) != players().list.end()) a->Step(Time::deltaTime);
}
}  // namespace

// The clip list read from the scene becomes the states on first use.
void Animation::sync() {
    if (states_.size() == clips.size()) return;
    // Starting at the old size keeps the time and enabled flag of existing states.
    for (size_t i = states_.size(); i < clips.size(); ++i)
        states_.push_back(AnimationState{clips[i].name, clips[i].length, clips[i].loop});
}

AnimationState* Animation::GetState(const std::string& name) {
    sync();
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void Animation::AddClip(const std::string& name, float length, bool loop) {
    sync();
    if (auto* s = GetState(name)) {
        s->length = length;
        s->loop = loop;
        return;
    }
    clips.push_back(AnimationClipData{name, length, loop});
    sync();
}

bool Animation::Play() { return !clip.empty() && Play(clip); }

bool Animation::Play(const std::string& name) {
    AnimationState* s = GetState(name);
    if (!s) {
        Log::Warning("Animation.Play: " + gameObject->name + " has no clip named " + name);
        return false;
    }
    for (auto& other : states_)
        if (&other != s) other.enabled = false;
    // Playing a clip that already runs does not restart it. A finished one is rewound: with length
    // 2 it goes from 2 to 0, or from 0 to 2 at negative speed.
    if (!s->enabled) {
        if (s->speed >= 0.0f && s->time >= s->length) s->time = 0.0f;
        if (s->speed < 0.0f && s->time <= 0.0f) s->time = s->length;
        s->enabled = true;
    }
    return true;
}

void Animation::Stop() {
    sync();
    for (auto& s : states_) s.enabled = false, s.time = 0.0f;
}

void Animation::Stop(const std::string& name) {
    if (auto* s = GetState(name)) s->enabled = false, s->time = 0.0f;
}

bool Animation::IsPlaying(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return s.enabled;
    return false;
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s.enabled) return true;
    return false;
}

void Animation::Start() {
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::OnEnable() {
    if (!players().system) players().system = World::Get().AddSystem(Phase::Movement, stepPlayers);
    players().list.push_back(this);
}

void Animation::OnDisable() {
    auto& l = players().list;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Animation::Step(float dt) {
    sync();
    for (auto& s : states_) {
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        // With length 2, a time of 2.2 becomes 0.2. A looping clip of length 0 skips this, since
        // the loops would never finish, and ends below.
        if (s.loop && s.length > 0.0f) {
            while (s.time >= s.length) s.time -= s.length;
            while (s.time < 0.0f) s.time += s.length;
            continue;
        }
        bool ended = (s.speed >= 0.0f && s.time >= s.length) || (s.speed < 0.0f && s.time <= 0.0f);
        if (!ended) continue;
        s.time = std::clamp(s.time, 0.0f, s.length);
        s.enabled = false;
        // The name and event are copied before onClipEnd runs, because that callback may change
        // the lists they come from.
        std::string name = s.name;
        std::string event;
        for (const auto& c : clips)
            if (c.name == name) event = c.endEvent;
        if (onClipEnd) onClipEnd(name);
        if (!event.empty()) {
            bool answered = false;
            // The first behaviour that knows the method answers; the rest are not asked.
            for (auto* b : gameObject->GetComponents<Behaviour>()) answered = answered || b->SendMessage(event);
            if (!answered) Log::Warning("animation: " + gameObject->name + " has no method " + event + " for the end of " + name);
        }
        return;  // the callback may have changed the clips
    }
}

REGISTER_COMPONENT(Animation)

}  // namespace engine
