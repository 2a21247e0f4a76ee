// The park's rooms over the local broker: players in one or more rooms, each
// streaming its avatar ten times a second, and how long a stream takes from
// its publish to its receipt by the others (mosquitto and park-keeper on
// loopback, started by scripts/park-services.sh as the tests' fixture does),
// with the processor time the broker and the keeper took meanwhile.
//
// The clients are serviced by threads of this one process (ten clients each,
// woken by what arrives for them), so the figure includes reading and parsing
// every member's deliveries here, where on a phone each player reads only its
// own share: an upper bound of the services'.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <sstream>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/records/GoodsProfiles.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/io/JsonText.h"
#include "engine/net/MqttRoomClient.h"
#include "engine/net/RoomProtocol.h"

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
    long unstamped = 0;  // streams heard meanwhile that carry no sending time (a flood's)
    void OnStream(int, int, const std::vector<net::RoomValue>& v) override {
        if (!recording || v.empty()) return;
        const auto* sent = std::get_if<int64_t>(&v[0]);
        if (sent) samples->push_back(static_cast<double>(nowNs() - *sent) / 1e6);
        else ++unstamped;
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

// Services every client (and the world, which hands over the sign-up answers)
// until done, the limit, or a client's connection ended (refused or thrown out).
template <class Done>
bool serviceUntil(std::vector<std::unique_ptr<Avatar>>& avatars, Done done, double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > end) return false;
        for (auto& a : avatars)
            if (a->client->State() == net::RoomState::Disconnected) return false;
        World::Get().Step(1.0f / 60.0f);
        for (auto& a : avatars) a->client->Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Connects the avatars (made by the caller), joins avatar i to the room
// prefix + (i % rooms) and has each stream one avatar of its own; "" once every
// client sees `seen` avatars (by default every one of its room's), else what
// did not happen.
std::string enterRooms(std::vector<std::unique_ptr<Avatar>>& avatars, int rooms, const std::string& prefix,
                       size_t seen = 0) {
    const size_t perRoom = seen ? seen : avatars.size() / static_cast<size_t>(rooms);
    auto all = [&](auto test) {
        return [&, test] { return std::all_of(avatars.begin(), avatars.end(), [&](auto& a) { return test(*a); }); };
    };
    for (auto& a : avatars) {
        a->client->holdEventsAfterJoin = false;
        a->client->sendRate = 0;  // what is streamed goes out at the next service: the publish is the stamp
        a->client->listener = &a->heard;
        a->client->Connect("farm-bench", "0.1");
    }
    if (!serviceUntil(avatars, all([](Avatar& a) { return a.client->InLobby(); }), 60.0))
        return "not every client reached the lobby within 60 s";
    for (size_t i = 0; i < avatars.size(); ++i)
        avatars[i]->client->JoinOrCreateRoom(prefix + std::to_string(i % static_cast<size_t>(rooms)));
    if (!serviceUntil(avatars, all([](Avatar& a) { return a.client->InRoom(); }), 60.0))
        return "not every client joined its room within 60 s";
    for (auto& a : avatars) a->view = a->client->Instantiate("ParkPlayer", {0, 0, 0}, {1, 0, 0, 0}, 0, false);
    if (!serviceUntil(avatars, all([&](Avatar& a) { return a.client->Objects().size() >= perRoom; }), 60.0))
        return "not every client saw every avatar of its room within 60 s";
    return "";
}

// A profile as the game streams it, so the packets have the game's size.
std::string streamedProfile() {
    Brindle::AvatarParkProfile dressed;
    dressed.AvatarName = "Bench00";
    dressed.Gender = "female";
    return dressed.GetJson();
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
        avatars.push_back(std::move(a));
    }
    if (std::string failed = enterRooms(avatars, rooms, "BenchPark"); !failed.empty()) {
        state.SkipWithError(failed.c_str());
        return;
    }
    const std::string profile = streamedProfile();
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
            std::vector<pollfd> sockets(mine.size());
            while (Clock::now() < end) {
                // The streams that are due go out (each client's service publishes at once).
                auto due = end;
                for (Avatar* a : mine) {
                    if (Clock::now() >= a->next) {
                        a->next += period;
                        t += 0.01f;
                        a->client->Stream(a->view, {nowNs(), glm::vec3(std::cos(t), 0.0f, std::sin(t)),
                                                    glm::quat(1, 0, 0, 0), true, profile});
                        ++sent[w];
                        a->client->Service();
                    }
                    due = std::min(due, a->next);
                }
                // Then the worker sleeps until a delivery reaches one of its clients or
                // the next stream is due, and services only the clients with
                // something to read: polling every client in turn would take the
                // processor the broker and the keeper need on a busy machine, and
                // would make the figure this process's own.
                for (size_t i = 0; i < mine.size(); ++i) sockets[i] = pollfd{mine[i]->client->Socket(), POLLIN, 0};
                const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
                if (::poll(sockets.data(), sockets.size(), static_cast<int>(std::clamp<long>(wait, 0, 100))) <= 0)
                    continue;
                for (size_t i = 0; i < mine.size(); ++i)
                    if (sockets[i].revents) mine[i]->client->Service();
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

// A hostile client floods its room with large messages while two players play:
// 3 % of its messages are large, the rest 1 KB, about 40 MB/s in all, sent as
// a modified client would (past the game's own limits, straight to the room's
// topic). The broker refuses a packet over 65 KB and the keeper drops and
// then cuts off a client past a player's rate, so the flooder signs up and
// joins again each time it is thrown out, flooding on from the start.
//
// Each player runs frames at 60 Hz (servicing its client, streaming its move
// every sixth frame); a frame that takes longer than its sixtieth makes the
// game slower. Measured first without the flood, then with it: the players'
// speed (frames run over frames due) and the delivery of each one's moves to
// the other.
class FloodClient : public net::MqttRoomClient {
public:
    using MqttRoomClient::MqttRoomClient;
    // The room's number as this client's own events carry it, so the flood reads as a member's.
    std::atomic<uint64_t> roomNumber{0};
    bool Flood(const std::string& payload) {
        return PublishRaw(net::RoomProtocol::RoomEvents(ClientId(), key_), payload);
    }
    void SetRoomKey(std::string key) { key_ = std::move(key); }

protected:
    bool transportPublish(const std::string& topic, const std::string& payload) override {
        if (!net::RoomProtocol::RoomKeyOf(topic).empty())
            if (auto j = ParseJson(payload); j && j->contains("n") && (*j)["n"].is_number_unsigned())
                roomNumber = (*j)["n"].get<uint64_t>();
        return MqttRoomClient::transportPublish(topic, payload);
    }

private:
    std::string key_;
};

constexpr double kFloodBytesPerSecond = 40e6;
constexpr size_t kFloodSmall = 1024;
constexpr int kFloodLargePerHundred = 3;
constexpr double kFrameHz = 60.0;
constexpr double kFloodMeasureSeconds = 10.0;

// range(0): the large messages' size in KB (200: the flood as it was seen; 60:
// one the broker lets through, left to the keeper's limits).
void BM_ParkFloodOtherPlayers(benchmark::State& state) {
    const size_t largeBytes = static_cast<size_t>(state.range(0)) * 1024;
    Services services;
    std::string why;
    if (!services.Start(why)) {
        state.SkipWithError(("skipped: " + why).c_str());
        return;
    }
    const std::string room = "BenchFlood";
    const std::string key = net::RoomProtocol::RoomKey("farm-bench", "0.1", room + "0");
    std::vector<std::unique_ptr<Avatar>> players;
    for (int i = 0; i < 2; ++i) {
        auto a = std::make_unique<Avatar>();
        a->client = std::make_unique<net::MqttRoomClient>(services.settings);
        a->client->SetNickName("Player" + std::to_string(i));
        players.push_back(std::move(a));
    }
    if (std::string failed = enterRooms(players, 1, room); !failed.empty()) {
        state.SkipWithError(failed.c_str());
        return;
    }
    const std::string profile = streamedProfile();

    // One pass of both players' games: each its own thread, frames at 60 Hz
    // (late frames are not made up), moves every sixth frame; the moves the
    // other player hears go into `heard`. Answers the lower of the two speeds.
    auto play = [&](double seconds, std::vector<double>& heard) {
        std::vector<std::vector<double>> each(players.size());
        std::vector<long> frames(players.size(), 0);
        for (size_t i = 0; i < players.size(); ++i) {
            players[i]->heard.samples = &each[i];
            players[i]->heard.recording = true;
        }
        const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFrameHz));
        const auto start = Clock::now();
        const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        std::vector<std::thread> threads;
        for (size_t i = 0; i < players.size(); ++i)
            threads.emplace_back([&, i] {
                Avatar& me = *players[i];
                auto next = start + frame * static_cast<long>(i) / 2;
                float t = 0.0f;
                while (Clock::now() < end) {
                    std::this_thread::sleep_until(next);
                    if (frames[i] % 6 == 0) {
                        t += 0.01f;
                        me.client->Stream(me.view, {nowNs(), glm::vec3(std::cos(t), 0.0f, std::sin(t)),
                                                    glm::quat(1, 0, 0, 0), true, profile});
                    }
                    me.client->Service();
                    ++frames[i];
                    next += frame;
                    if (next < Clock::now()) next = Clock::now();  // a late frame is not made up
                }
            });
        for (auto& th : threads) th.join();
        const double ran = std::chrono::duration<double>(Clock::now() - start).count();
        for (auto& p : players) p->heard.recording = false;
        for (auto& e : each) heard.insert(heard.end(), e.begin(), e.end());
        double speed = 1.0;
        for (long f : frames) speed = std::min(speed, static_cast<double>(f) / (ran * kFrameHz));
        return speed;
    };

    for (auto _ : state) {
        std::vector<double> calm, flooded;
        const double calmSpeed = play(kFloodMeasureSeconds / 2, calm);

        // The flooder, on a thread of its own: joined, it floods at the rate
        // until thrown out, then comes back as a new client.
        std::atomic<bool> stop{false};
        std::atomic<long> joins{0}, signUps{0}, refusedSignUps{0}, sentBytes{0}, sentLarge{0}, refusedBytes{0};
        std::thread flooder([&] {
            const std::string small(kFloodSmall, 'x'), large(largeBytes, 'x');
            long made = 0, lives = 0;
            double owed = 0.0;
            auto last = Clock::now();
            while (!stop) {
                // Each time thrown out, back as a new client: a fresh sign-up escapes a ban on the last id.
                std::vector<std::unique_ptr<Avatar>> one;
                one.push_back(std::make_unique<Avatar>());
                auto client = std::make_unique<FloodClient>(services.settings);
                FloodClient* f = client.get();
                f->SetNickName("Flood" + std::to_string(lives++));
                f->SetRoomKey(key);
                one[0]->client = std::move(client);
                ++signUps;
                // Only the flooder's thread steps the world (its sign-ups' answers).
                if (!enterRooms(one, 1, room, players.size() + 1).empty()) {
                    // Refused (cooling down after a cut-off): it tries again, fifty times a second.
                    ++refusedSignUps;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    continue;
                }
                ++joins;
                f->Stream(one[0]->view, {std::string("hello")});
                f->Service();
                const std::string head = std::string("{\"n\":") + std::to_string(f->roomNumber.load()) +
                                         ",\"e\":[{\"k\":\"s\",\"v\":" + std::to_string(one[0]->view) +
                                         ",\"d\":[[\"s\",\"";
                last = Clock::now();
                while (!stop && f->InRoom()) {
                    const auto now = Clock::now();
                    owed += std::chrono::duration<double>(now - last).count() * kFloodBytesPerSecond;
                    last = now;
                    while (owed > 0.0) {
                        const bool big = made++ % 100 < kFloodLargePerHundred;
                        const std::string payload = head + (big ? large : small) + "\"]]}]}";
                        owed -= static_cast<double>(payload.size());
                        if (f->Flood(payload)) {
                            sentBytes += static_cast<long>(payload.size());
                            if (big) ++sentLarge;
                        } else {
                            refusedBytes += static_cast<long>(payload.size());
                        }
                    }
                    f->Service();
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
                f->Disconnect();
                for (int i = 0; i < 10; ++i) f->Service();
            }
        });
        const double broker0 = services.BrokerSeconds(), keeper0 = services.KeeperSeconds();
        const auto floodStart = Clock::now();
        const double floodSpeed = play(kFloodMeasureSeconds, flooded);
        const double floodSeconds = std::chrono::duration<double>(Clock::now() - floodStart).count();
        state.counters["broker_cores"] = (services.BrokerSeconds() - broker0) / floodSeconds;
        state.counters["keeper_cores"] = (services.KeeperSeconds() - keeper0) / floodSeconds;
        stop = true;
        flooder.join();

        state.counters["speed_calm"] = calmSpeed;
        state.counters["speed_flood"] = floodSpeed;
        state.counters["speed_ratio"] = calmSpeed > 0 ? floodSpeed / calmSpeed : 0.0;
        state.counters["p50_ms_calm"] = percentile(calm, 0.50);
        state.counters["p99_ms_calm"] = percentile(calm, 0.99);
        state.counters["p50_ms_flood"] = percentile(flooded, 0.50);
        state.counters["p99_ms_flood"] = percentile(flooded, 0.99);
        state.counters["moves_flood"] = static_cast<double>(flooded.size());
        state.counters["flood_MBps"] = static_cast<double>(sentBytes) / floodSeconds / 1e6;
        state.counters["flood_large"] = static_cast<double>(sentLarge);
        state.counters["flood_refused_MB"] = static_cast<double>(refusedBytes) / 1e6;
        state.counters["flood_joins"] = static_cast<double>(joins);
        state.counters["flood_signups"] = static_cast<double>(signUps);
        state.counters["flood_refused_signups"] = static_cast<double>(refusedSignUps);
        long heardFlood = 0;
        for (auto& p : players) heardFlood += std::exchange(p->heard.unstamped, 0);
        state.counters["flood_heard"] = static_cast<double>(heardFlood);
    }
    for (auto& a : players) a->client->Disconnect();
    players.clear();
    World::Get().Reset();
}
BENCHMARK(BM_ParkFloodOtherPlayers)->ArgName("largeKB")->Arg(200)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
