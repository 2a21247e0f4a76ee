// The park's rooms over the local broker: players in one or more rooms, each
// streaming its avatar ten times a second, and how long a stream takes from
// its publish to its receipt by the others (mosquitto and park-keeper on
// loopback, started by scripts/park-services.sh as the tests' fixture does),
// with the processor time the broker and the keeper took meanwhile.
//
// The clients are serviced by threads of this one process (ten clients each),
// so the figure includes reading and parsing every member's deliveries here,
// where on a phone each player reads only its own share: an upper bound of
// the services'.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/records/GoodsProfiles.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/net/MqttRoomClient.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kStreamHz = 10.0;
constexpr double kMeasureSeconds = 10.0;
constexpr int kClientsPerWorker = 10;

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// A word for the shell, whatever the path holds.
std::string shellWord(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The broker and the keeper: those of $FARM_PARK_ENV when it is set (services
// already running), else started here for the run and stopped after it.
class Services {
public:
    bool Start(std::string& why) {
        std::string env;
        if (const char* given = std::getenv("FARM_PARK_ENV"); given && *given) {
            env = given;
            pids_ = std::filesystem::path(env).parent_path().string();
        } else {
            dir_ = (std::filesystem::temp_directory_path() / ("farm-bench-park-" + std::to_string(::getpid()))).string();
            std::string cmd = "PARK_KEEPER=" + shellWord(FARM_PARK_KEEPER) + " " + shellWord(FARM_PARK_SERVICES) +
                              " start " + shellWord(dir_) + " >/dev/null 2>" + shellWord(dir_ + ".log");
            if (std::system(cmd.c_str()) != 0) {
                std::ifstream log(dir_ + ".log");
                std::string line, text;
                while (std::getline(log, line)) text += (text.empty() ? "" : " / ") + line;
                why = "the park's services did not start (" + text + ")";
                std::filesystem::remove(dir_ + ".log");
                stop();
                return false;
            }
            std::filesystem::remove(dir_ + ".log");
            env = dir_ + "/park.env";
            pids_ = dir_;
        }
        std::ifstream f(env);
        std::string line;
        while (std::getline(f, line)) {
            auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            if (key == "FARM_SETTING_PARKBROKER") net::MqttRoomSettings::ParseBroker(value, settings.host, settings.port);
            if (key == "FARM_SETTING_PARKSIGNUP") settings.signUpUrl = value;
        }
        settings.preferencesKey = "";  // each client signs up afresh, nothing stored
        if (settings.signUpUrl.empty() || settings.port <= 0) {
            why = "no broker and keeper named in " + env;
            return false;
        }
        return true;
    }
    ~Services() { stop(); }

    // Processor seconds the broker and the keeper have taken so far (0 when unknown).
    double BrokerSeconds() const { return cpuSeconds(pids_ + "/broker.pid"); }
    double KeeperSeconds() const { return cpuSeconds(pids_ + "/keeper.pid"); }

    net::MqttRoomSettings settings;

private:
    void stop() {
        if (dir_.empty()) return;
        std::string cmd = shellWord(FARM_PARK_SERVICES) + " stop " + shellWord(dir_) + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) Log::Warning("bench: the park's services did not stop cleanly");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        dir_.clear();
    }
    static double cpuSeconds(const std::string& pidFile) {
        std::ifstream p(pidFile);
        long pid = 0;
        if (!(p >> pid) || pid <= 0) return 0.0;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The fields after the program's name, which is in parentheses: utime is the 12th, stime the 13th.
        size_t close = text.rfind(')');
        if (close == std::string::npos) return 0.0;
        std::istringstream rest(text.substr(close + 2));
        std::string field;
        double ticks = 0.0;
        for (int i = 1; i <= 13 && rest >> field; ++i)
            if (i >= 12) ticks += std::atof(field.c_str());
        return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    std::string dir_, pids_;
};

// Takes the sending time out of every stream this client receives.
struct Latencies : net::RoomListener {
    std::vector<double>* samples = nullptr;  // milliseconds, of this client's worker
    bool recording = false;
    void OnStream(int, int, const std::vector<net::RoomValue>& v) override {
        if (!recording || v.empty()) return;
        const auto* sent = std::get_if<int64_t>(&v[0]);
        if (sent) samples->push_back(static_cast<double>(nowNs() - *sent) / 1e6);
    }
};

struct Avatar {
    std::unique_ptr<net::MqttRoomClient> client;
    Latencies heard;
    int view = 0;
    Clock::time_point next{};
};

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0.0;
    size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// range(0) players in range(1) rooms of equal size.
void BM_ParkBrokerDeliveryAt10Hz(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const int rooms = static_cast<int>(state.range(1));
    const int perRoom = players / rooms;
    const int workers = (players + kClientsPerWorker - 1) / kClientsPerWorker;
    Services services;
    std::string why;
    if (!services.Start(why)) {
        state.SkipWithError(("skipped: " + why).c_str());
        return;
    }
    std::vector<std::unique_ptr<Avatar>> avatars;
    for (int i = 0; i < players; ++i) {
        auto a = std::make_unique<Avatar>();
        a->client = std::make_unique<net::MqttRoomClient>(services.settings);
        a->client->SetNickName("Bench" + std::to_string(i));
        a->client->holdEventsAfterJoin = false;
        a->client->sendRate = 0;  // what is streamed goes out at the next service: the publish is the stamp
        a->client->listener = &a->heard;
        avatars.push_back(std::move(a));
    }
    // Services every client (and the world, which hands over the sign-up answers) until done or the limit.
    auto serviceUntil = [&](auto done, double seconds) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > end) return false;
            World::Get().Step(1.0f / 60.0f);
            for (auto& a : avatars) a->client->Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };
    auto all = [&](auto test) {
        return [&, test] { return std::all_of(avatars.begin(), avatars.end(), [&](auto& a) { return test(*a); }); };
    };
    for (auto& a : avatars) a->client->Connect("farm-bench", "0.1");
    if (!serviceUntil(all([](Avatar& a) { return a.client->InLobby(); }), 60.0)) {
        state.SkipWithError("not every client reached the lobby within 60 s");
        return;
    }
    for (int i = 0; i < players; ++i) avatars[i]->client->JoinOrCreateRoom("BenchPark" + std::to_string(i % rooms));
    if (!serviceUntil(all([](Avatar& a) { return a.client->InRoom(); }), 60.0)) {
        state.SkipWithError("not every client joined its room within 60 s");
        return;
    }
    for (auto& a : avatars) a->view = a->client->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    if (!serviceUntil(all([&](Avatar& a) { return a.client->Objects().size() == static_cast<size_t>(perRoom); }), 60.0)) {
        state.SkipWithError("not every client saw every avatar of its room within 60 s");
        return;
    }
    // A profile as the game streams it, so the packets have the game's size.
    Brindle::AvatarParkProfile dressed;
    dressed.AvatarName = "Bench00";
    dressed.Gender = "female";
    const std::string profile = dressed.GetJson();
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kStreamHz));

    for (auto _ : state) {
        // Each worker runs its share of the players, streaming and reading; a
        // client is only ever touched by its own worker.
        std::vector<std::vector<double>> heard(workers);
        std::vector<long> sent(workers, 0);
        for (int i = 0; i < players; ++i) {
            heard[i % workers].reserve(
                static_cast<size_t>(kStreamHz * kMeasureSeconds * perRoom * kClientsPerWorker));
            avatars[i]->heard.samples = &heard[i % workers];
            avatars[i]->heard.recording = true;
        }
        const double broker0 = services.BrokerSeconds(), keeper0 = services.KeeperSeconds();
        const auto start = Clock::now();
        const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kMeasureSeconds));
        auto work = [&](int w) {
            std::vector<Avatar*> mine;
            for (int i = w; i < players; i += workers) mine.push_back(avatars[i].get());
            for (size_t i = 0; i < mine.size(); ++i)  // spread over the period, as players are
                mine[i]->next = start + period * static_cast<long>(i * workers + w) / static_cast<long>(players);
            float t = static_cast<float>(w);
            while (Clock::now() < end) {
                for (Avatar* a : mine) {
                    if (Clock::now() >= a->next) {
                        a->next += period;
                        t += 0.01f;
                        a->client->Stream(a->view, {nowNs(), glm::vec3(std::cos(t), 0.0f, std::sin(t)),
                                                    glm::quat(1, 0, 0, 0), true, profile});
                        ++sent[w];
                    }
                    a->client->Service();
                }
                // Half a millisecond between passes, as frames are apart: spinning
                // would take the broker's processor on a busy machine.
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        };
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w) threads.emplace_back(work, w);
        for (auto& th : threads) th.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double brokerCores = (services.BrokerSeconds() - broker0) / seconds;
        const double keeperCores = (services.KeeperSeconds() - keeper0) / seconds;
        // What is still on its way arrives and counts.
        std::vector<std::thread> drains;
        for (int w = 0; w < workers; ++w)
            drains.emplace_back([&, w] {
                const auto drain = Clock::now() + std::chrono::seconds(2);
                while (Clock::now() < drain) {
                    for (int i = w; i < players; i += workers) avatars[i]->client->Service();
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                }
            });
        for (auto& th : drains) th.join();
        std::vector<double> samples;
        long streams = 0;
        for (int w = 0; w < workers; ++w) {
            samples.insert(samples.end(), heard[w].begin(), heard[w].end());
            streams += sent[w];
        }
        for (auto& a : avatars) a->heard.recording = false;
        const double want = static_cast<double>(streams) * (perRoom - 1);
        state.counters["streams"] = static_cast<double>(streams);
        state.counters["delivered_share"] = want > 0 ? static_cast<double>(samples.size()) / want : 0.0;
        state.counters["p50_ms"] = percentile(samples, 0.50);
        state.counters["p99_ms"] = percentile(samples, 0.99);
        state.counters["max_ms"] = samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end());
        state.counters["broker_cores"] = brokerCores;
        state.counters["keeper_cores"] = keeperCores;
    }
    for (auto& a : avatars) a->client->Disconnect();
    avatars.clear();
    World::Get().Reset();
}
BENCHMARK(BM_ParkBrokerDeliveryAt10Hz)
    ->ArgNames({"avatars", "rooms"})
    ->Args({100, 1})
    ->Args({200, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
