#pragma once
// A sound clip, named like a path ("Music/Summer", "Effect/Coin"). The clip is
// only a name: the back end that plays it finds its sound, a file under
// resources/Sounds/ (.wav, .ogg, .mp3) or else its entry in the sound table
// (engine/audio/Sounds.h), so a missing file is never silence by accident nor
// a crash. In scene files a clip field is written {"name": "Effect/Coin"}.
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
    // How long the headless recorder lets the clip play: its packaged WAV
    // file's length, else kRecordedSeconds. It never asks the sound table, so
    // a scripted run answers alike whatever sound packages a machine has.
    float length() const;
    static constexpr float kRecordedSeconds = 0.4f;
};

}  // namespace engine
