#pragma once
// The clip player: named clips of a known length, played one at a time on
// scaled time, forwards or (at a negative speed) backwards, once or looping.
// There are no poses to sample; what the game reads is which clip plays and
// how far it has got. A clip that plays once stops at its end and says so.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/io/JsonFields.h"

namespace engine {

struct AnimationClipData {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    // A method (registered by name on a behaviour of the object) called when
    // the clip, played once, reaches its end: the clip's end event.
    std::string endEvent;
    FIELDS(name, length, loop, endEvent)
};

struct AnimationState {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    float time = 0.0f;   // seconds into the clip
    float speed = 1.0f;  // negative plays backwards
    bool enabled = false;  // playing
    float normalizedTime() const { return length > 0.0f ? time / length : 0.0f; }
    void setNormalizedTime(float t) { time = t * length; }
};

class Animation : public Behaviour {
public:
    std::string clip;  // the default clip
    bool playAutomatically = true;
    std::vector<AnimationClipData> clips;
    FIELDS(clip, playAutomatically, clips)

    // Called when a clip that plays once reaches its end.
    std::function<void(const std::string& clipName)> onClipEnd;

    // Plays the default clip; false when there is none.
    bool Play();
    // Stops the others and plays this one, from where it stands (a finished one from its start).
    bool Play(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    // The clip's state, nullptr when there is no such clip.
    AnimationState* GetState(const std::string& name);
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    void AddClip(const std::string& name, float length, bool loop = false);
    int GetClipCount() const { return static_cast<int>(clips.size()); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // One step of the playing clip (the frame loop runs it).
    void Step(float dt);

private:
    void sync();
    std::vector<AnimationState> states_;
};

}  // namespace engine
