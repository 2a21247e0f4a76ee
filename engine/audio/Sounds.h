#pragma once
// The sound table: what every clip name sounds like. One data file,
// resources/Sounds/Sounds.json, gives each clip a recipe of the sound
// generator and, optionally, a file of an installed sound or music package
// that plays in its place when it is there. docs/code-map.md describes the
// format and how to add a clip.
//
//   {"clips": {
//      "Effect/Coin":  {"make": "coins"},
//      "Effect/ShopOpen": {"file": "theme/bell.oga", "make": "doorbell"},
//      "Music/Summer": {"file": "music/mosey_along_redfarn.mid", "make": "music", "pitch": 1.12}}}
//
// A file is written "<folder>/<name>": the folder is the setting
// "sound.folders.<folder>" (resources/Settings.json, overridable), so the
// packages' places are settings, not code. MIDI files (.mid) play only with
// the soundfont of the setting "sound.soundFont" installed; without it, or
// without the file, the recipe plays.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundGenerator.h"

namespace engine {

struct SoundEntry {
    std::string clip;
    std::string file;  // as the table writes it, "" for none
    SoundRecipe recipe;

    // The file's path on this machine when its folder holds it, else "".
    std::string InstalledFile() const;
    // A MIDI file: it needs the soundfont and plays as music (one at a time).
    bool IsMidi() const;
};

using SoundEntryPtr = std::shared_ptr<const SoundEntry>;

class Sounds {
public:
    // The table's resource path under resources/.
    static constexpr const char* kFile = "Sounds/Sounds";

    // The entry of a clip name, or nullptr when the table has none.
    static SoundEntryPtr Find(const std::string& clip);
    // The names of the table's entries, and what reading it found wrong (an
    // unknown recipe, an unknown folder, a path that climbs out ...); each
    // problem is also logged once.
    static std::vector<std::string> EntryNames();
    static std::vector<std::string> Problems();

    // The place of a package folder of the table ("theme", "music"), "" when no setting names it.
    static std::string Folder(const std::string& name);
    // The soundfont MIDI plays through, "" when it is not installed.
    static std::string SoundFont();
    // The share of a source's volume a MIDI tune plays at (the setting
    // "sound.midiLevel", 0 to 1): the synthesizer at the mixer's full volume
    // clips and drowns the effects.
    static float MidiLevel();

    // Forgets the table (the resources folder or the settings changed).
    static void Clear();
};

}  // namespace engine
