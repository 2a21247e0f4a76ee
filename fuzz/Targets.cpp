#include "fuzz/Targets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/Commands.h"
#include "data/Pantrel.h"
#include "data/RecordSet.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/FakeRoom.h"
#include "engine/net/Http.h"
#include "engine/net/RoomProtocol.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// A folder of this process's own under the system's temporary folder, gone at
// exit. Its name is never destroyed: the exit handler runs after the statics go.
const fs::path& scratch() {
    static const fs::path* dir = [] {
        auto* d = new fs::path(fs::temp_directory_path() / ("farm-fuzz-" + std::to_string(::getpid())));
        fs::remove_all(*d);
        fs::create_directories(*d);
        // The preference store may still be open; on this system its files go all the same.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(scratch(), ec);
        });
        return d;
    }();
    return *dir;
}

// Diagnostics of bad input are expected by the thousand; they are not printed.
void quiet() { engine::Log::SetSink([](engine::LogLevel, const std::string&) {}); }

void boot(const std::string& resources) {
    engine::harness::Options o;
    o.resources = resources;
    o.dataDir = (scratch() / "data").string();
    o.seed = 1;
    // An input runs as fast as the game can step: a line that waits for an
    // answer no service gives fails at once instead of after seconds of wall clock.
    o.realTimeWaits = false;
    engine::harness::Boot(o);
}

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace

int RecordText(const uint8_t* data, size_t size) {
    quiet();
    static const std::vector<Brindle::RecordClass> classes = [] {
        std::vector<Brindle::RecordClass> all = Brindle::ProfileClasses();
        const auto& configs = Brindle::ConfigClasses();
        all.insert(all.end(), configs.begin(), configs.end());
        return all;
    }();
    if (size == 0) return 0;
    auto record = classes[data[0] % classes.size()].make();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!record->TryInit(text, Brindle::TextForm::JsonOrXml)) return 0;
    // Whatever was read, the record's own JSON reads back to itself.
    const std::string json = record->GetJson();
    auto again = record->NewOfSameClass();
    engine::ReadReport problems;
    check(again->TryInit(json, Brindle::TextForm::JsonOnly, nullptr, &problems), "the record's JSON reads");
    check(problems.ok(), "the record's JSON reads whole");
    check(again->GetJson() == json, "the record's JSON reads back to the same JSON");
    return 0;
}

int SceneFile(const uint8_t* data, size_t size) {
    quiet();
    static const fs::path resources = [] {
        fs::path r = scratch() / "scene-resources";
        fs::create_directories(r / "Scenes");
        fs::copy(fs::path(FARM_TEST_RESOURCES) / "Object", r / "Object", fs::copy_options::recursive);
        return r;
    }();
    {
        std::ofstream out(resources / "Scenes" / "Fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    boot(resources.string());
    engine::SceneManager::LoadSceneNow("Fuzz");
    engine::harness::StepFrames(2);
    boot(resources.string());  // destroys what the scene built
    return 0;
}

int ScriptLines(const uint8_t* data, size_t size) {
    quiet();
    // The real table, less what writes outside the data folder (shot), boots
    // the whole game (boot), walks for up to half a minute (walk, tap), plays
    // a whole day to its end (sleep, faint) or a lesson's scripted step
    // (animal-tutorial), or talks to services outside the process (cloud,
    // version, leaderboard, the mini-games' server, and the ad, store and
    // remote-configuration commands, which also wait up to minutes for them);
    // frames and seconds check their argument as the real ones do and step a little.
    static const engine::harness::CommandTable table = [] {
        using engine::harness::Context;
        using engine::harness::Result;
        engine::harness::CommandTable t;
        for (const auto& [name, cmd] : app::Commands().all())
            if (name != "shot" && name != "boot" && name != "walk" && name != "tap" && name != "sleep" &&
                name != "faint" && name != "animal-tutorial" && name != "cloud" && name != "version" &&
                name != "leaderboard" && name != "ad" && name != "ads" && name != "remote" &&
                name != "gemshop" && name != "purchase" && name != "receipt" && name != "restore" && name != "hook" &&
                name != "use" &&  // walks up to the house's things like tap
                name != "wardrobe" &&  // goes through the park's gate and waits up to half a minute
                // the mini-games' server (mgapi, minigame-wait) and their long waits for flights,
                // sales and floors (mushroom, ore, activemine)
                name != "mgapi" && name != "minigame-wait" && name != "mushroom" && name != "ore" &&
                name != "activemine")
                t.Add(name, cmd.usage, cmd.run);
        t.Add("frames", "", [](Context& c) {
            int n = 0;
            std::string error;
            if (c.words.size() != 1 || !engine::harness::ParseFrames(c.words[0], n, error)) return Result::Fail(error);
            engine::harness::StepFrames(std::min(n, 3));
            return Result::Ok();
        });
        t.Add("seconds", "", [](Context& c) {
            double s = 0;
            std::string error;
            if (c.words.size() != 1 || !engine::harness::ParseSeconds(c.words[0], s, error)) return Result::Fail(error);
            engine::harness::StepFrames(s > 0 ? 3 : 0);
            return Result::Ok();
        });
        return t;
    }();
    boot(FARM_GAME_RESOURCES);
    engine::PlayerPrefs::DeleteAll();  // every input starts from a new install
    std::ostringstream out, err;
    engine::harness::ScriptRunner runner(table, out, err);
    runner.beforeFirst = app::BeforeFirstCommand;
    // A handful of lines at most: a long script is many short ones.
    std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4096));
    std::istringstream in(text);
    std::string line;
    for (int n = 1; n <= 8 && std::getline(in, line); ++n) {
        engine::harness::Result r = runner.RunLine(line, n, "fuzz");
        if (!r.ok) break;
    }
    // A line that reached a service leaves the request worker running; its
    // thread's TLS state would count as a leak when the process ends.
    engine::net::Http::Shutdown();
    boot(FARM_GAME_RESOURCES);
    return 0;
}

namespace {
// A room client that takes a message as if it came over its connection.
struct Listener : engine::net::FakeRoomClient {
    using FakeRoomClient::FakeRoomClient;
    using RoomSession::onMessage;
};
}  // namespace

int RoomMessage(const uint8_t* data, size_t size) {
    namespace rp = engine::net::RoomProtocol;
    quiet();
    if (size == 0) return 0;
    auto hub = std::make_shared<engine::net::FakeRoomHub>();
    Listener ann(hub), bob(hub);
    ann.SetNickName("Ann");
    bob.SetNickName("Bob");
    ann.holdEventsAfterJoin = false;
    auto service = [&](int times) {
        for (int i = 0; i < times; ++i) {
            ann.Service();
            bob.Service();
        }
    };
    ann.Connect("fuzz", "1");
    bob.Connect("fuzz", "1");
    service(4);
    ann.JoinOrCreateRoom("Park");
    service(4);
    bob.JoinOrCreateRoom("Park");
    service(4);
    check(ann.InRoom() && bob.InRoom(), "both players are in the room");
    bob.Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    service(4);

    const std::string payload(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string key = rp::RoomKey("fuzz", "1", "Park");
    switch (data[0] % 4) {
        case 0: bob.PublishRaw(rp::KeeperInbox(bob.ClientId()), payload); break;
        case 1: ann.onMessage(rp::ClientInbox(ann.ClientId()), payload); break;
        case 2: ann.onMessage(rp::ClientInbox(bob.ClientId()), payload); break;
        default: bob.PublishRaw(rp::RoomEvents(bob.ClientId(), key), payload); break;
    }
    service(4);
    bob.SetMessageQueueRunning(true);
    service(2);
    // Whatever a player sent, nobody is in the room twice (the keeper's own
    // words are trusted: only the keeper may speak on its topics).
    if (data[0] % 4 == 1 || data[0] % 4 == 2) return 0;
    for (const auto* who : {&ann, &bob}) {
        const auto& players = who->Players();
        for (size_t i = 0; i < players.size(); ++i)
            for (size_t j = i + 1; j < players.size(); ++j)
                check(players[i].actor != players[j].actor, "an actor is in the room once");
    }
    return 0;
}

}  // namespace fuzz
