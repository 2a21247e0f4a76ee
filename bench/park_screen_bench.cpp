// The park's screen and chat: a headless park frame with 30 name tags and 30
// balloons over avatars in view, and a public chat line from its publish to
// its arrival on 50 connected clients through the local broker and keeper
// (the park's services: $FARM_PARK_ENV names their park.env, as
// scripts/park-services.sh writes it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/net/FakeChat.h"
#include "engine/net/FakeRoom.h"
#include "engine/net/MqttChatClient.h"
#include "engine/net/Network.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "park/BalloonController.h"
#include "park/ParkPlayerController.h"
#include "shell/ParkSceneDataManager.h"
#include "park/PlayerNameFollow.h"
#include "park/ShowNameUIController.h"

using namespace engine;

namespace {

// The park is entered through the in-process room, then thirty plain objects stand in for other
// players: they have tags and balloons but no network client, so the figure holds the cost of the
// screen and not of thirty streams.
void BM_ParkFrameWith30TagsAnd30Balloons(benchmark::State& state) {
    harness::Options o;
    o.resources = std::filesystem::absolute("resources").string();
    harness::Boot(o);
    Brindle::DataManager::Boot();
    auto hub = std::make_shared<net::FakeRoomHub>();
    net::Network::Use(std::make_unique<net::FakeRoomClient>(hub));
    net::ChatClient::UseNext(std::make_unique<net::FakeChatClient>(hub));
    Brindle::DataManager::avatarParkProfile->AvatarName = "Bench";
    Brindle::DataManager::Slot()->CameForm = "VillageScene2";
    Brindle::ParkSceneDataManager::SetToConnectPark();
    if (!harness::StepUntil([] { return Brindle::ParkPlayerController::Instance() != nullptr; }, 30.0f)) {
        state.SkipWithError("the park did not load");
        return;
    }
    // The avatar can exist before the screen does, so the park runs on for a while before the two
    // controllers are asked for.
    harness::StepSeconds(1.5f);
    auto* names = Brindle::ShowNameUIController::Instance();
    auto* balloons = Brindle::BalloonController::Instance();
    if (!names || !balloons) {
        state.SkipWithError("the park has no screen");
        return;
    }
    // 30 speakers around the avatar, each with its tag and a balloon that is renewed before it runs out.
    glm::vec3 me = Brindle::ParkPlayerController::Instance()->transform().position();
    std::vector<GameObject*> speakers, anchors;
    for (int i = 0; i < 30; ++i) {
        GameObject* s = World::Get().CreateObject("Speaker" + std::to_string(i));
        // Six to a row, five rows: speaker 13 has 13 % 6 = 1 and 13 / 6 = 2, so it stands at x -
        // 1.5 and z + 2 from the avatar.
        s->transform.setPosition(me + glm::vec3(float(i % 6) - 2.5f, 0, float(i / 6)));
        GameObject* head = World::Get().CreateObject("Head", &s->transform);
        head->transform.localPosition = {0, 1.3f, 0};
        auto* r = head->AddComponent<SpriteRenderer>();
        r->sprite = Sprites::Get("ParkFaceBoy");
        r->billboard = true;
        // The anchors are children of the speaker, so their offsets are heights above its feet:
        // head at 1.3, tag at 2.05, balloon at 2.5, which keeps the three apart.
        GameObject* anchor = World::Get().CreateObject("BalloonPos", &s->transform);
        anchor->transform.localPosition = {0, 2.5f, 0};
        GameObject* tag = World::Get().CreateObject("NamePos", &s->transform);
        tag->transform.localPosition = {0, 2.05f, 0};
        speakers.push_back(s);
        anchors.push_back(anchor);
        // The tag is registered once, under a name that differs for each speaker; only the
        // balloons are renewed later.
        names->ActivePlayerName("Speaker" + std::to_string(i), tag, s);
    }
    long frame = 0;
    auto speak = [&] {
        for (size_t i = 0; i < speakers.size(); ++i)
            balloons->AddBalloon("Hello from speaker " + std::to_string(i), speakers[i], anchors[i]);
    };
    speak();
    for (int i = 0; i < 10; ++i) World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) {
        // Every 240 frames is 4 s of game time. The first renewal comes after 10 warm-up steps and
        // 239 timed ones, about 4.15 s after the first balloons. The clock is paused so that
        // making thirty balloons does not count as frame time.
        if (++frame % 240 == 0) {
            state.PauseTiming();
            speak();
            state.ResumeTiming();
        }
        World::Get().Step(1.0f / 60.0f);
    }
    World::Get().Reset();
}
BENCHMARK(BM_ParkFrameWith30TagsAnd30Balloons)->Unit(benchmark::kMicrosecond);

// ---- the chat through the broker ----

bool brokerSettings(net::MqttRoomSettings& s) {
    const char* env = std::getenv("FARM_PARK_ENV");
    if (!env || !*env) return false;
    std::ifstream f(env);
    std::string line;
    while (std::getline(f, line)) {
        // Split at the first equals sign, so a value may hold more of them: A=b=c gives the key A
        // and the value b=c.
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "FARM_SETTING_PARKBROKER") net::MqttRoomSettings::ParseBroker(value, s.host, s.port);
        if (key == "FARM_SETTING_PARKSIGNUP") s.signUpUrl = value;
    }
    s.preferencesKey = "";
    return !s.signUpUrl.empty();
}

// All the listeners write into one list of delays and read one sending time, both owned by the
// benchmark; the pointers must be set before a message can arrive. The count is each listener's
// own.
struct Arrivals : net::ChatListener {
    std::chrono::steady_clock::time_point* sent = nullptr;
    std::vector<double>* delays = nullptr;
    int got = 0;
    void OnGetMessages(const std::string&, const std::vector<std::string>&,
                       const std::vector<net::ChatMessage>& m) override {
        // A call may bring several messages: three in one batch add 3 to the count but a single
        // delay. The count is what tells the waiting loop that this client has heard the line.
        got += static_cast<int>(m.size());
        delays->push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *sent).count());
    }
};

// Fifty clients of one process connect and subscribe, then take turns to publish. An iteration
// lasts until the slowest client has heard the line, while the counters show the spread over
// single arrivals.
void BM_ChatLineTo50ClientsThroughTheBroker(benchmark::State& state) {
    net::MqttRoomSettings settings;
    if (!brokerSettings(settings)) {
        state.SkipWithError("no park services: start them with scripts/park-services.sh and set FARM_PARK_ENV");
        return;
    }
    World::Get().Reset();
    const int n = 50;
    // The clock's count makes the application name differ from run to run, so lines from another
    // run are not heard here.
    const std::string app = "chat-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    std::vector<std::unique_ptr<net::MqttChatClient>> clients;
    // Sized once and never grown, because the clients keep pointers to its elements.
    std::vector<Arrivals> heard(n);
    std::chrono::steady_clock::time_point sent;
    std::vector<double> delays;
    for (int i = 0; i < n; ++i) {
        clients.push_back(std::make_unique<net::MqttChatClient>(settings));
        heard[i].sent = &sent;
        heard[i].delays = &delays;
        clients[i]->listener = &heard[i];
        clients[i]->Connect(app, "1.0", "Bench" + std::to_string(i));
    }
    // Stepping the world hands over the sign-up answers, without which no client could go on to
    // connect.
    auto pump = [&] {
        World::Get().Step(1.0f / 60.0f);
        for (auto& c : clients) c->Service();
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::any_of(clients.begin(), clients.end(), [](auto& c) { return !c->CanChat(); })) {
        if (std::chrono::steady_clock::now() > deadline) {
            state.SkipWithError("not every client connected within 60 s");
            return;
        }
        pump();
    }
    for (auto& c : clients) c->Subscribe({"serverChannel"}, 0);
    // Nothing here confirms a subscription, so these rounds give all fifty time to take effect
    // before the first line is sent.
    for (int i = 0; i < 200; ++i) pump();
    int line = 0;
    for (auto _ : state) {
        // Left from the last line, the counts would end the wait at once.
        for (auto& h : heard) h.got = 0;
        sent = std::chrono::steady_clock::now();
        clients[line % n]->PublishMessage("serverChannel",
                                          {{"msg", "line " + std::to_string(line)}, {"sender", clients[line % n]->UserId()}});
        ++line;
        // A lost line costs ten seconds instead of hanging the run. The loop does not sleep, so no
        // pause of its own is added to the delays.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::any_of(heard.begin(), heard.end(), [](const Arrivals& h) { return h.got == 0; }) &&
               std::chrono::steady_clock::now() < until)
            for (auto& c : clients) c->Service();
    }
    std::sort(delays.begin(), delays.end());
    if (!delays.empty()) {
        // The sorted list is read by position: 5000 delays give entries 2500 and 4950.
        state.counters["p50_ms"] = delays[delays.size() / 2];
        state.counters["p99_ms"] = delays[std::min(delays.size() - 1, delays.size() * 99 / 100)];
        state.counters["arrivals"] = static_cast<double>(delays.size());
    }
    // The clients go while the listeners they point to still exist.
    clients.clear();
    World::Get().Reset();
}
// With 100 lines each client publishes twice, and 100 x 50 = 5000 arrivals are expected when every
// line comes in a batch of its own; fewer can mean lines that were lost.
BENCHMARK(BM_ChatLineTo50ClientsThroughTheBroker)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
