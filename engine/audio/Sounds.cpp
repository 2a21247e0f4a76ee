/*
 * Turns the JSON sound table into a map from clip name to a shared, read-only entry and answers
 * lookups from it. Lookups go through loaded(), which hands readTable to the holder behind
 * table(); Clear() empties that holder. A faulty field is recorded as a problem and still leaves a
 * usable entry, while a faulty document leaves the map empty. Settings are asked for at each call,
 * so an entry stores only the table's short file text and works out its path when needed.
 */
#include "engine/audio/Sounds.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/base/Log.h"
#include "engine/io/JsonFields.h"
#include "engine/io/JsonText.h"
#include "engine/io/PerResources.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct Table {
    std::map<std::string, SoundEntryPtr> entries;
    std::vector<std::string> problems;
};

PerResources<Table>& table() {
    // A function-local static is built on first use, so no caller depends on the order in which
    // static objects are initialised.
    static PerResources<Table> t;
    return t;
}

bool isFile(const std::string& path) {
    std::error_code ec;
    // With the error_code overload a missing or unreadable path counts as no file instead of
    // throwing.
    return !path.empty() && fs::is_regular_file(path, ec);
}

// "<folder>/<name>": one plain name after the folder, nothing that climbs out.
bool splitFile(const std::string& file, std::string& folder, std::string& name) {
    // The cut is at the first slash, and a further one in the name is refused: "theme/bell.oga"
    // gives "theme" and "bell.oga", while "theme/a/bell.oga" leaves "a/bell.oga" and fails. The
    // outputs may be filled even when the result is false, so they count only on true.
    size_t slash = file.find('/');
    if (slash == std::string::npos || slash == 0) return false;
    folder = file.substr(0, slash);
    name = file.substr(slash + 1);
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

void readEntry(const std::string& clip, const Json& j, Table& t) {
    std::string place = "clips." + clip;
    if (!j.is_object()) {
        t.problems.push_back(place + ": expected an object");
        return;
    }
    auto e = std::make_shared<SoundEntry>();
    e->clip = clip;
    // A refused value leaves the recipe's default in place: a pitch of 5 is reported and the clip
    // keeps 1. An absent key is no problem.
    auto number = [&](const char* key, float& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_number() && it->get<double>() >= 0.25 && it->get<double>() <= 4.0) out = it->get<float>();
        else t.problems.push_back(place + "." + key + ": expected a number from 0.25 to 4");
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "file") {
            std::string folder, name;
            // Only the form and the folder setting are judged here. A file absent from the disk is
            // no problem, since InstalledFile looks for it at each call.
            if (!it->is_string() || !splitFile(it->get<std::string>(), folder, name))
                t.problems.push_back(place + ".file: expected \"<folder>/<file name>\"");
            else if (Sounds::Folder(folder).empty())
                t.problems.push_back(place + ".file: no setting sound.folders." + folder + " names the folder '" + folder + "'");
            else
                e->file = it->get<std::string>();
        } else if (key == "make") {
            if (it->is_string() && SoundGenerator::Knows(it->get<std::string>())) e->recipe.make = it->get<std::string>();
            else t.problems.push_back(place + ".make: the sound generator has no recipe " + DumpJson(*it));
        } else if (key == "minor") {
            if (it->is_boolean()) e->recipe.minor = it->get<bool>();
            else t.problems.push_back(place + ".minor: expected true or false");
        } else if (key == "variant") {
            if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 100) e->recipe.variant = it->get<int>();
            else t.problems.push_back(place + ".variant: expected a whole number from 0 to 99");
        } else if (key != "pitch" && key != "speed" && key != "comment") {
            // Reported so that a misspelt key does not pass in silence; pitch and speed are let
            // through because number() checks them after the loop.
            t.problems.push_back(place + "." + key + ": unknown field");
        }
    }
    number("pitch", e->recipe.pitch);
    number("speed", e->recipe.speed);
    // Every clip has a recipe, so that a missing package still leaves it a sound of its kind.
    if (e->recipe.make.empty()) {
        // A "make" that was present but refused has already been reported in the loop, so only its
        // absence is added here.
        if (!j.contains("make")) t.problems.push_back(place + ": no recipe (\"make\")");
        e->recipe.make = "tone";
    }
    t.entries[clip] = std::move(e);
}

void readTable(Table& t) {
    auto text = Resources::LoadText(Sounds::kFile);
    if (!text) return;  // no table: every clip without a packaged file is a plain tone
    std::optional<Json> doc = ParseJson(*text);
    if (!doc || !doc->is_object()) {
        t.problems.push_back("not a JSON object");
    } else if (auto clips = doc->find("clips"); clips == doc->end() || !clips->is_object()) {
        t.problems.push_back("no \"clips\" object");
    } else {
        for (auto it = clips->begin(); it != clips->end(); ++it) readEntry(it.key(), it.value(), t);
    }
    for (const auto& p : t.problems) Log::Warning(std::string("sound table (") + Sounds::kFile + ".json): " + p);
}

Table& loaded() { return table().Get(readTable); }

}  // namespace

std::string SoundEntry::InstalledFile() const {
    std::string folder, name;
    // The text is split and its folder looked up again, as the setting may have changed since the
    // table was read.
    if (file.empty() || !splitFile(file, folder, name)) return "";
    std::string dir = Sounds::Folder(folder);
    if (dir.empty()) return "";
    std::string path = (fs::path(dir) / name).string();
    return isFile(path) ? path : "";
}

bool SoundEntry::IsMidi() const {
    std::string ext = fs::path(file).extension().string();
    return ext == ".mid" || ext == ".midi";
}

SoundEntryPtr Sounds::Find(const std::string& clip) {
    const auto& entries = loaded().entries;
    auto it = entries.find(clip);
    // Sharing ownership keeps the entry valid for its holder even after the table is forgotten.
    return it == entries.end() ? nullptr : it->second;
}

std::vector<std::string> Sounds::EntryNames() {
    std::vector<std::string> names;
    for (const auto& entry : loaded().entries) names.push_back(entry.first);
    return names;
}

std::vector<std::string> Sounds::Problems() { return loaded().problems; }

std::string Sounds::Folder(const std::string& name) { return Settings::Get("sound.folders." + name); }

std::string Sounds::SoundFont() {
    std::string path = Settings::Get("sound.soundFont");
    return isFile(path) ? path : "";
}

float Sounds::MidiLevel() {
    constexpr float kLevel = 0.375f;  // the effects' and the generated music's loudness, no peak clipped
    std::string text = Settings::Get("sound.midiLevel");
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // strtof stops at the first character it cannot use, so "0.5x" leaves end at the x and is
    // refused. Empty text needs its own test because end then points at the terminator too, and
    // "nan" needs isfinite because both range comparisons are false for it.
    if (text.empty() || *end != '\0' || !std::isfinite(v) || v < 0.0f || v > 1.0f) {
        // Keeps the last refused text, so repeated calls with the same setting warn once. An empty
        // setting takes the default without a warning.
        static std::string warned;
        if (!text.empty() && warned != text) {
            warned = text;
            Log::Warning("sound.midiLevel '" + text + "': expected a number from 0 to 1; " + std::to_string(kLevel) + " plays");
        }
        return kLevel;
    }
    return v;
}

void Sounds::Clear() { table().Clear(); }

}  // namespace engine
