// Sounds by clip name: the sound table, the generator behind it, and what the
// mixer plays from.
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MidiFile.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/SoundGenerator.h"
#include "engine/audio/Sounds.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/io/Settings.h"
#include "tests/support/ComponentScan.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// ---------------- every clip the game names ----------------

// An audio clip writes itself as an object with its name alone; no other field
// type of a component does, so what a component writes back names its clips.
void clipsIn(const Json& j, const std::function<void(const std::string&)>& f) {
    if (j.is_object()) {
        if (j.size() == 1 && j.contains("name") && j["name"].is_string()) f(j["name"].get<std::string>());
        for (const auto& v : j) clipsIn(v, f);
    } else if (j.is_array()) {
        for (const auto& v : j) clipsIn(v, f);
    }
}

// What each component of an entry (and its children) writes back once read.
void components(const Json& entry, const std::function<void(const Json&)>& f) {
    testing_support::ReadComponents(entry, [&](const ComponentRegistry::Entry& reg, Component& c) { f(reg.write(c)); });
}

// Every clip name the packaged resources and the components' own defaults
// play, with the first place naming it. The design tables and texts name no
// clips, and the code names them only as components' defaults: sound is set
// in scenes, templates and bundles.
std::map<std::string, std::string> namedClips(const fs::path& root) {
    std::map<std::string, std::string> names;
    auto add = [&](const std::string& where) {
        return [&names, where](const std::string& clip) {
            if (!clip.empty()) names.emplace(clip, where);
        };
    };
    for (const char* folder : {"Scenes", "Template", "Object", "StreamingAssets"}) {
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            if (e.path().extension() != ".json" || e.path().filename() == "manifest.json") continue;
            std::ifstream in(e.path());
            Json doc = Json::parse(in, nullptr, false);
            auto found = add(fs::relative(e.path(), root).string());
            auto each = [&](const Json& written) { clipsIn(written, found); };
            if (doc.is_object() && doc.contains("objects"))
                for (const auto& o : doc["objects"]) components(o, each);
            else
                components(doc, each);
        }
    }
    for (const auto& type : ComponentRegistry::Names()) {
        const auto* reg = ComponentRegistry::Find(type);
        auto comp = reg->make();
        clipsIn(reg->write(*comp), add("the default of " + type));
    }
    return names;
}

class SoundTableTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        Sounds::Clear();
    }
};

TEST_F(SoundTableTest, EveryClipThePackagedResourcesPlayHasASound) {
    auto names = namedClips(FARM_GAME_RESOURCES);
    ASSERT_GT(names.size(), 50u);
    for (const char* n : {"Music/Summer", "Effect/Coin", "Park/FemaleEmote3", "Walk"}) EXPECT_TRUE(names.count(n)) << n;
    std::string missing;
    for (const auto& [name, where] : names)
        if (!Sounds::Find(name)) missing += "\n  " + name + "  (" + where + ")";
    EXPECT_TRUE(missing.empty()) << "clips without an entry in the sound table (" << Sounds::kFile << ".json):" << missing;
}

TEST_F(SoundTableTest, TheTableReadsCleanlyAndNamesOnlyFilesItsPackagesHave) {
    EXPECT_EQ(Sounds::Problems(), std::vector<std::string>{});
    std::string bad;
    for (const auto& name : Sounds::EntryNames()) {
        SoundEntryPtr e = Sounds::Find(name);
        if (!SoundGenerator::Knows(e->recipe.make)) bad += "\n  " + name + ": no recipe";
        if (e->file.empty()) continue;
        std::string folder = Sounds::Folder(e->file.substr(0, e->file.find('/')));
        // A package that is not installed leaves the recipe; a file its installed package lacks is a slip.
        if (fs::is_directory(folder) && e->InstalledFile().empty())
            bad += "\n  " + name + ": " + folder + " has no " + e->file.substr(e->file.find('/') + 1);
    }
    EXPECT_TRUE(bad.empty()) << bad;
}

// Effects of different kinds use different recipes or files: no two of them
// sound the same.
TEST_F(SoundTableTest, EachKindOfEffectHasASoundOfItsOwn) {
    auto sound = [](const char* clip) {
        SoundEntryPtr e = Sounds::Find(clip);
        return e ? e->file + "|" + e->recipe.make : std::string("?");
    };
    std::map<std::string, std::string> seen;
    for (const char* clip : {"Effect/Coin", "Effect/Hoe", "Effect/Watering", "Effect/Axe", "Effect/Keep",
                             "Effect/OrderFailed", "Effect/OrderCompleted", "Effect/Sickle", "Effect/PickAxe",
                             "Effect/Eat", "Effect/Cow1", "Effect/Hen1", "Effect/ShopOpen", "Effect/Rain",
                             "Music/Summer", "Park/Hit"}) {
        auto [it, fresh] = seen.emplace(sound(clip), clip);
        EXPECT_TRUE(fresh) << clip << " sounds like " << it->second;
    }
}

// ---------------- the generator ----------------

// A coarse print of a sound: how its energy spreads over seven octave bands
// and over eight stretches of its length, and its length.
std::vector<double> print(const std::vector<float>& x, int rate) {
    std::vector<double> p;
    double total = 0.0;
    for (double fc : {100.0, 200.0, 400.0, 800.0, 1600.0, 3200.0, 6400.0}) {
        double f = 2.0 * std::sin(M_PI * fc / rate), low = 0.0, band = 0.0, energy = 0.0;
        for (float s : x) {
            low += f * band;
            band += f * (s - low - band / 1.4);
            energy += band * band;
        }
        p.push_back(energy);
        total += energy;
    }
    for (double& v : p) v /= total;
    std::vector<double> stretches(8, 0.0);
    double all = 0.0;
    for (size_t i = 0; i < x.size(); ++i) stretches[i * 8 / x.size()] += x[i] * x[i];
    for (double v : stretches) all += v;
    for (double v : stretches) p.push_back(v / all);
    p.push_back(std::log2(static_cast<double>(x.size()) / rate));
    return p;
}

TEST(SoundGeneratorTest, EveryKindIsDeterministicCleanAndAudible) {
    const int rate = 22050;
    for (const auto& kind : SoundGenerator::Kinds()) {
        SCOPED_TRACE(kind);
        std::vector<float> a = SoundGenerator::Make({kind}, "Effect/Sample", rate);
        ASSERT_GT(a.size(), static_cast<size_t>(rate / 20));
        EXPECT_EQ(a, SoundGenerator::Make({kind}, "Effect/Sample", rate)) << "the same clip must sound the same";
        float peak = 0.0f, step = 0.0f;
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_TRUE(std::isfinite(a[i]));
            peak = std::max(peak, std::fabs(a[i]));
            if (i > 0) step = std::max(step, std::fabs(a[i] - a[i - 1]));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GE(peak, 0.15f);
        // A loop runs from its end into its start as smoothly as from any sample to the next.
        if (SoundGenerator::Loops(kind)) EXPECT_LE(std::fabs(a.back() - a.front()), step);
        else EXPECT_LT(std::fabs(a.back()), 0.01f) << "a one-shot ends in silence";
    }
    EXPECT_TRUE(SoundGenerator::Make({"nonsense"}, "x", rate).empty());
    EXPECT_TRUE(SoundGenerator::Make({"pop"}, "x", 4000).empty());
    // The recipe's fields change the sound; a nonsense pitch is held within bounds.
    SoundRecipe low{"cluck"}, high{"cluck"}, wild{"cluck"};
    high.pitch = 1.5f;
    wild.pitch = std::nanf("");
    EXPECT_NE(SoundGenerator::Make(low, "x", rate), SoundGenerator::Make(high, "x", rate));
    EXPECT_EQ(SoundGenerator::Make(wild, "x", rate), SoundGenerator::Make(low, "x", rate));
    SoundRecipe fast{"music"};
    fast.speed = 2.0f;
    EXPECT_LT(SoundGenerator::Make(fast, "x", rate).size(), SoundGenerator::Make({"music"}, "x", rate).size());
}

TEST(SoundGeneratorTest, NoTwoKindsSoundAlike) {
    const int rate = 44100;
    const auto& kinds = SoundGenerator::Kinds();
    ASSERT_GE(kinds.size(), 20u);
    std::vector<std::vector<double>> prints;
    for (const auto& kind : kinds) prints.push_back(print(SoundGenerator::Make({kind}, "Clip", rate), rate));
    std::string alike;
    for (size_t a = 0; a < kinds.size(); ++a)
        for (size_t b = a + 1; b < kinds.size(); ++b) {
            double d = 0.0;
            for (size_t i = 0; i < prints[a].size(); ++i) d += std::fabs(prints[a][i] - prints[b][i]);
            if (d < 0.4) alike += "\n  " + kinds[a] + " and " + kinds[b] + " (" + std::to_string(d) + ")";
        }
    EXPECT_TRUE(alike.empty()) << "kinds whose spectra and shapes hardly differ:" << alike;
}

// ---------------- the table's rules, on a small table ----------------

class SoundRulesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = dataDir / "res";
        packages = dataDir / "packages";
        fs::create_directories(root / "Sounds");
        fs::create_directories(packages);
        Application::resourcesPath = root.string();
        Settings::Set("sound.folders.theme", packages.string());
        Sounds::Clear();
    }
    void TearDown() override {
        Settings::ClearOverrides();
        Sounds::Clear();
        Audio::Reset();
        EngineTest::TearDown();
    }
    void table(const std::string& text) {
        std::ofstream(root / "Sounds" / "Sounds.json") << text;
        Sounds::Clear();
    }
    fs::path root, packages;
};

TEST_F(SoundRulesTest, EntriesGiveARecipeAndAFileThatIsUsedOnlyWhenInstalled) {
    table(R"({"clips": {
        "Effect/Bell": {"file": "theme/bell.oga", "make": "doorbell", "pitch": 1.5},
        "Effect/Hen": {"make": "cluck", "variant": 2, "comment": "the brown one"}}})");
    EXPECT_EQ(Sounds::Problems(), std::vector<std::string>{});
    SoundEntryPtr bell = Sounds::Find("Effect/Bell");
    ASSERT_TRUE(bell);
    EXPECT_EQ(bell->recipe.make, "doorbell");
    EXPECT_FLOAT_EQ(bell->recipe.pitch, 1.5f);
    EXPECT_EQ(bell->InstalledFile(), "") << "the package is not there yet";
    std::ofstream(packages / "bell.oga") << "x";
    EXPECT_EQ(bell->InstalledFile(), (packages / "bell.oga").string());
    Settings::Set("sound.folders.theme", (dataDir / "elsewhere").string());
    EXPECT_EQ(bell->InstalledFile(), "") << "the folder is a setting, read when the file is wanted";
    EXPECT_EQ(Sounds::Find("Effect/Hen")->recipe.variant, 2);
    EXPECT_FALSE(Sounds::Find("Effect/Nothing"));
    EXPECT_FALSE(bell->IsMidi());
}

TEST_F(SoundRulesTest, MistakesAreReportedAndTheClipStillSounds) {
    struct Case {
        const char* entry;
        const char* problem;
    } cases[] = {
        {R"({"make": "tuba"})", "clips.X.make: the sound generator has no recipe \"tuba\""},
        {R"({"file": "theme/bell.oga"})", "clips.X: no recipe (\"make\")"},
        {R"({"file": "theme/../../etc/passwd", "make": "pop"})", "clips.X.file: expected \"<folder>/<file name>\""},
        {R"({"file": "/etc/passwd", "make": "pop"})", "clips.X.file: expected \"<folder>/<file name>\""},
        {R"({"file": "radio/song.mid", "make": "music"})",
         "clips.X.file: no setting sound.folders.radio names the folder 'radio'"},
        {R"({"make": "pop", "pitch": 40})", "clips.X.pitch: expected a number from 0.25 to 4"},
        {R"({"make": "pop", "volume": 2})", "clips.X.volume: unknown field"},
        {R"("pop")", "clips.X: expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        LogCapture log;
        table(std::string(R"({"clips": {"X": )") + c.entry + "}}");
        EXPECT_EQ(Sounds::Problems(), std::vector<std::string>{c.problem});
        EXPECT_EQ(log.count(c.problem), 1) << "each problem is logged";
        if (SoundEntryPtr e = Sounds::Find("X")) {
            EXPECT_TRUE(SoundGenerator::Knows(e->recipe.make)) << "a faulty entry still has a sound";
            EXPECT_EQ(e->InstalledFile(), "");
        }
    }
    table("not json");
    EXPECT_EQ(Sounds::Problems(), std::vector<std::string>{"not a JSON object"});
}

// A file the game ships under resources/Sounds comes before the table's
// installed file and recipe.
TEST_F(SoundRulesTest, APackagedFileComesBeforeTheTable) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto* mixer = Audio::UseMixer() ? dynamic_cast<MixerAudio*>(&Audio::Backend()) : nullptr;
    if (!mixer) GTEST_SKIP() << "no SDL audio driver here";
    mixer->Unload();
    table(R"({"clips": {"Effect/Bell": {"make": "doorbell"}}})");
    EXPECT_EQ(mixer->Describe("Effect/Bell").from, "generated");
    // A quarter of a second of 8-bit mono silence at 8000 a second.
    const uint32_t n = 2000;
    std::string wav = "RIFF";
    auto le = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    le(36 + n, 4);
    wav += "WAVEfmt ";
    le(16, 4), le(1, 2), le(1, 2), le(8000, 4), le(8000, 4), le(1, 2), le(8, 2);
    wav += "data";
    le(n, 4);
    wav.append(n, static_cast<char>(0x80));
    fs::create_directories(root / "Sounds" / "Effect");
    std::ofstream(root / "Sounds" / "Effect" / "Bell.wav", std::ios::binary) << wav;
    mixer->Unload();
    MixerAudio::Sound s = mixer->Describe("Effect/Bell");
    EXPECT_EQ(s.from, "packaged");
    EXPECT_NEAR(s.seconds, 0.25, 0.01);
    mixer->Unload();
}

// ---------------- the length of a MIDI tune ----------------

std::vector<unsigned char> midi(std::vector<unsigned char> division, std::vector<unsigned char> track) {
    std::vector<unsigned char> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, division[0], division[1],
                                    'M', 'T', 'r', 'k', 0, 0, 0, static_cast<unsigned char>(track.size())};
    for (unsigned char b : track) f.push_back(b);
    return f;
}

TEST(MidiFileTest, TheLengthFollowsTheTempoToTheLastNote) {
    const std::vector<unsigned char> end = {0x00, 0xFF, 0x2F, 0x00};
    // Half a second of a quarter at 120 a minute, a change to 60, a second
    // more; running status ends the first note; the silence after the last is no part of it.
    std::vector<unsigned char> tune = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 0x3C, 0x64,
                                       0x83, 0x60, 0x3C, 0x00, 0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,
                                       0x00, 0x90, 0x3E, 0x64, 0x83, 0x60, 0x80, 0x3E, 0x00, 0x87, 0x40,
                                       0xFF, 0x2F, 0x00};
    std::vector<unsigned char> cut = midi({0x01, 0xE0}, tune);  // the file ends before its track does
    cut.resize(cut.size() - 8);
    std::vector<unsigned char> silent = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xC0, 0x05};
    silent.insert(silent.end(), end.begin(), end.end());
    // 25 frames a second of 40 ticks: a note ending at tick 2000 ends at 2 s.
    std::vector<unsigned char> smpte = {0x00, 0x90, 0x3C, 0x64, 0x8F, 0x50, 0x80, 0x3C, 0x00};
    smpte.insert(smpte.end(), end.begin(), end.end());
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        double seconds;
    } cases[] = {
        {"tempo change", midi({0x01, 0xE0}, tune), 1.5},
        {"no note", midi({0x01, 0xE0}, silent), 0.0},
        {"cut short", cut, -1.0},
        {"frames", midi({0xE7, 0x28}, smpte), 2.0},
        {"no MIDI", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0}, -1.0},
        {"empty", {}, -1.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(MidiSeconds(c.bytes), c.seconds, 1e-9) << c.what;
    EXPECT_LT(MidiSeconds(std::string("no/such/file.mid")), 0.0);
}

// ---------------- what the mixer plays from ----------------

class MixerSoundTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        Sounds::Clear();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = Audio::UseMixer() ? dynamic_cast<MixerAudio*>(&Audio::Backend()) : nullptr;
        if (mixer) mixer->Unload();  // the mixer lives for the run; its clips are this test's
    }
    void TearDown() override {
        Settings::ClearOverrides();
        Audio::Reset();
        GameResourcesTest::TearDown();
    }
    MixerAudio* mixer = nullptr;
};

// Listening is out of reach here; decoding is not: every installed file of the
// table decodes to sound of some length, and a clip without one is generated.
TEST_F(MixerSoundTest, EveryInstalledFileOfTheTableDecodes) {
    if (!mixer) GTEST_SKIP() << "no SDL audio driver here";
    bool font = !Sounds::SoundFont().empty();
    int files = 0;
    for (const auto& name : Sounds::EntryNames()) {
        SCOPED_TRACE(name);
        SoundEntryPtr e = Sounds::Find(name);
        MixerAudio::Sound s = mixer->Describe(name);
        std::string installed = e->InstalledFile();
        if (installed.empty() || (e->IsMidi() && !font)) {
            EXPECT_EQ(s.from, "generated");
        } else {
            ++files;
            EXPECT_EQ(s.from, e->IsMidi() ? "music" : "file");
            EXPECT_EQ(s.file, installed);
        }
        EXPECT_GT(s.seconds, 0.05);
    }
    if (files == 0) GTEST_SKIP() << "no sound package installed: every clip was generated (scripts/bootstrap.sh installs them)";
}

TEST_F(MixerSoundTest, AClipTheTableLacksIsAToneLoggedOnce) {
    if (!mixer) GTEST_SKIP() << "no SDL audio driver here";
    LogCapture log;
    EXPECT_EQ(mixer->Describe("Nowhere/Clip").from, "tone");
    EXPECT_EQ(mixer->Describe("Nowhere/Clip").from, "tone");
    EXPECT_EQ(log.count("sound 'Nowhere/Clip': no file and no entry in the sound table"), 1);
}

// A machine without a package (or with its folder elsewhere) still gives
// each clip its own sound: the recipe's.
TEST_F(MixerSoundTest, AMissingPackageLeavesTheClipItsGeneratedSound) {
    if (!mixer) GTEST_SKIP() << "no SDL audio driver here";
    struct Case {
        const char* setting;
        const char* clip;
    } cases[] = {{"sound.soundFont", "Music/Summer"},
                 {"sound.folders.music", "Music/Winter"},
                 {"sound.folders.theme", "Effect/Collect"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        std::string installed = mixer->Describe(c.clip).from;
        mixer->Unload();
        Settings::Set(c.setting, (dataDir / "not-installed").string());
        MixerAudio::Sound s = mixer->Describe(c.clip);
        EXPECT_EQ(s.from, "generated");
        EXPECT_GT(s.seconds, 0.05);
        Settings::ClearOverrides();
        mixer->Unload();
        EXPECT_EQ(mixer->Describe(c.clip).from, installed) << "the settings are read again after an unload";
    }
}

// The music stream is one: a source that plays music from a file takes it,
// and gives it up when it stops or another takes it over.
TEST_F(MixerSoundTest, MusicFromAFileBelongsToOneSourceAtATime) {
    if (!mixer) GTEST_SKIP() << "no SDL audio driver here";
    if (mixer->Describe("Music/Summer").from != "music") GTEST_SKIP() << "no MIDI or no soundfont installed";
    auto source = [](const char* name, const char* clip) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        return s;
    };
    AudioSource* farm = source("BGM", "Music/Summer");
    AudioSource* park = source("Park", "Music/Winter");
    AudioSource* rain = source("BGM_Effect", "Effect/Rain");
    farm->Play();
    rain->Play();
    EXPECT_TRUE(farm->isPlaying());
    park->Play();
    EXPECT_FALSE(farm->isPlaying());
    EXPECT_TRUE(park->isPlaying());
    EXPECT_TRUE(rain->isPlaying()) << "effects play on channels beside the music";
    farm->Stop();  // no longer its stream: the park's music goes on
    EXPECT_TRUE(park->isPlaying());
    park->clip = "Effect/Coin";  // the same source, now an effect: its music stops
    park->Play();
    EXPECT_TRUE(park->isPlaying());
    park->Stop();
    EXPECT_FALSE(park->isPlaying());
}

// The synthesizer at the mixer's full volume clips: a MIDI tune plays at the
// setting's share of its source's volume, a nonsense setting at the usual share.
TEST_F(MixerSoundTest, MidiMusicPlaysAtItsLevel) {
    if (!mixer) GTEST_SKIP() << "no SDL audio driver here";
    if (mixer->Describe("Music/Summer").from != "music") GTEST_SKIP() << "no MIDI or no soundfont installed";
    auto* bgm = GameObject::Create("BGM")->AddComponent<AudioSource>();
    bgm->clip = "Music/Summer";
    bgm->volume = 0.5f;
    struct Case {
        const char* level;
        int stream;  // of MIX_MAX_VOLUME, 128
        int warnings;
    } cases[] = {{nullptr, 24, 0}, {"1", 64, 0}, {"0", 0, 0}, {"loud", 24, 1}, {"1.5", 24, 1}, {"nan", 24, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level ? c.level : "the packaged setting");
        LogCapture log;
        if (c.level) Settings::Set("sound.midiLevel", c.level);
        bgm->Play();
        EXPECT_EQ(Mix_VolumeMusic(-1), c.stream);
        EXPECT_EQ(log.count("sound.midiLevel"), c.warnings);
        Settings::ClearOverrides();
    }
}

}  // namespace
