#pragma once
// A sound clip, named by its path under resources/Sounds/ without an extension
// ("Music/Summer", "UI/Tap"). The clip is only a name: the back end that plays
// it finds the file (.wav, .ogg, .mp3) or, when there is none, makes a short
// tone of its own, so a missing file is never silence by accident nor a crash.
// In scene files a clip field is written {"name": "UI/Tap"}.
#include <string>

#include "engine/io/Reflect.h"

namespace engine {

struct AudioClip {
    std::string name;
    FIELDS(name)

    AudioClip() = default;
    AudioClip(std::string n) : name(std::move(n)) {}  // NOLINT: a clip is its name
    AudioClip(const char* n) : name(n) {}             // NOLINT

    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AudioClip& o) const { return name == o.name; }
    bool operator!=(const AudioClip& o) const { return name != o.name; }

    // The packaged file of the clip, "" when there is none.
    std::string File() const;
    // Length in seconds: the file's when it can be read, else the generated tone's.
    float length() const;
};

// The tone that stands in for a clip without a file: its pitch follows the
// name, so two missing clips still sound apart.
struct ToneSpec {
    float frequency = 440.0f;
    float seconds = 0.4f;
    float amplitude = 0.2f;
    static ToneSpec For(const std::string& clipName);
};

}  // namespace engine
