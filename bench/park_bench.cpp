// A frame of the park with 20 other players' avatars streaming to it, over the
// in-process room (the room's own cost is the broker's, not the frame's).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/Settings.h"
#include "engine/net/FakeChat.h"
#include "engine/net/FakeRoom.h"
#include "engine/net/Network.h"
#include "park/ParkPlayerController.h"
#include "shell/ParkSceneDataManager.h"

using namespace engine;

namespace {

void BM_ParkFrameWith20RemoteAvatars(benchmark::State& state) {
    harness::Options o;
    o.resources = std::filesystem::absolute("resources").string();  // the bundles' file addresses are absolute
    harness::Boot(o);
    Brindle::DataManager::Boot();
    // One hub joins the benchmark's own player, its chat and the 20 peers, so what a peer sends
    // can reach the park without a server.
    auto hub = std::make_shared<net::FakeRoomHub>();
    // The fake clients are installed before SetToConnectPark, so that the connection it starts
    // goes through them.
    net::Network::Use(std::make_unique<net::FakeRoomClient>(hub));
    net::ChatClient::UseNext(std::make_unique<net::FakeChatClient>(hub));
    Brindle::DataManager::avatarParkProfile->AvatarName = "Bench";
    Brindle::DataManager::Slot()->CameForm = "VillageScene2";
    Brindle::ParkSceneDataManager::SetToConnectPark();
    std::vector<std::unique_ptr<net::FakeRoomClient>> peers;
    std::vector<int> views;
    // The peers belong to this function, not to the world, so their Service is called by hand
    // wherever they have to make progress.
    auto serviceAll = [&] {
        for (auto& p : peers) p->Service();
    };
    // The player's own avatar existing is the sign that the park has been entered; the wait gives
    // up after 30 s.
    if (!harness::StepUntil([] { return Brindle::ParkPlayerController::Instance() != nullptr; }, 30.0f)) {
        state.SkipWithError("the park did not load");
        return;
    }
    const std::string app = Settings::Get("parkAppId");
    for (int i = 0; i < 20; ++i) {
        auto p = std::make_unique<net::FakeRoomClient>(hub);
        p->SetNickName("Peer" + std::to_string(i));
        p->holdEventsAfterJoin = false;
        p->Connect(app, "0.1");
        peers.push_back(std::move(p));
    }
    // The condition does work as well as testing: each check services the peers first, then holds
    // until every one is in the lobby. Joining the room comes only after that, and the next wait
    // follows the same pattern.
    harness::StepUntil([&] { serviceAll(); for (auto& p : peers) if (!p->InLobby()) return false; return true; }, 10.0f);
    for (auto& p : peers) p->JoinOrCreateRoom("ParkScene");
    harness::StepUntil([&] { serviceAll(); for (auto& p : peers) if (!p->InRoom()) return false; return true; }, 10.0f);
    // views[i] is the view that peers[i] created, and the streaming relies on the two lists
    // keeping the same order. The avatars start on a grid of 5 columns and 4 rows, 2 apart: number
    // 7 stands at x = 0, z = 2.
    for (size_t i = 0; i < peers.size(); ++i)
        views.push_back(peers[i]->Instantiate("ParkPlayer", {float(i % 5) * 2.0f - 4.0f, 0, float(i / 5) * 2.0f},
                                              glm::quat(1, 0, 0, 0), 0, false));
    Brindle::AvatarParkProfile profile;
    profile.Gender = "female";
    long frame = 0;
    auto stream = [&] {
        // Each other player streams at 5 a second, walking in a small circle.
        for (size_t i = 0; i < peers.size(); ++i) {
            // The angle grows by 0.02 a frame, so a circle of radius 1 takes about 314 frames;
            // adding i puts each peer at a different point of its circle.
            float a = static_cast<float>(frame) * 0.02f + static_cast<float>(i);
            profile.AvatarName = "Peer" + std::to_string(i);
            glm::vec3 at{float(i % 5) * 2.0f - 4.0f + std::cos(a), 0, float(i / 5) * 2.0f + std::sin(a)};
            peers[i]->Stream(views[i], {at, glm::quat(1, 0, 0, 0), true, glm::vec3(1, 0, 0), profile.GetJson()});
        }
    };
    // Two seconds of untimed frames, with 10 rounds of streaming, give the remote avatars time to
    // appear before they are counted.
    for (int i = 0; i < 120; ++i, ++frame) {
        if (frame % 12 == 0) stream();
        serviceAll();
        World::Get().Step(1.0f / 60.0f);
    }
    // 21 is the 20 peers and the player's own avatar. With fewer, the figure would describe a
    // lighter frame than the benchmark's name says.
    if (Brindle::ParkPlayerController::All().size() != 21 ||
        !SceneManager::IsSceneLoaded(Brindle::ParkSceneDataManager::parkScene)) {
        state.SkipWithError("not every avatar is in the park");
        return;
    }
    for (auto _ : state) {
        // frame carries on from 120, so the rhythm of one round in 12 frames is unbroken: the
        // first timed round falls at 132. Sending and servicing are the other players' work and
        // stay off the clock, while the park's own step is timed.
        if (++frame % 12 == 0) {
            state.PauseTiming();
            stream();
            serviceAll();
            state.ResumeTiming();
        }
        World::Get().Step(1.0f / 60.0f);
    }
    // The peers are released while the world still stands, and only then is the world reset.
    peers.clear();
    World::Get().Reset();
}
BENCHMARK(BM_ParkFrameWith20RemoteAvatars)->Unit(benchmark::kMicrosecond);

}  // namespace
