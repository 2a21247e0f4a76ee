// The Halloween park: a headless frame of the park's Halloween form with its
// three pumpkin groups, the boss (this client is the master: it runs, streams
// and saves it) and two avatars (this client's and another player's, streamed
// to it), over the in-process room.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "data/DataManager.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/Settings.h"
#include "engine/net/FakeChat.h"
#include "engine/net/FakeRoom.h"
#include "engine/net/Network.h"
#include "park/ParkPlayerController.h"
#include "shell/ParkSceneDataManager.h"
#include "park/SpawnBossPumpkinManager.h"
#include "park/SpawnPumpkinController.h"

using namespace engine;

namespace {

// The local client enters first; a second client on the same hub is then driven by hand until its
// avatar stands in the local park. Only the loop at the end is timed, after the scene is checked.
void BM_HalloweenParkFrame(benchmark::State& state) {
    harness::Options o;
    o.resources = std::filesystem::absolute("resources").string();
    harness::Boot(o);
    Brindle::DataManager::Boot();
    // Chosen before the park is entered, since the scene takes its form as it loads.
    Settings::Set(Brindle::ParkSceneDataManager::kEventSetting, "halloween");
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
    // The other player: its avatar and its stream.
    net::FakeRoomClient peer(hub);
    peer.SetNickName("Other");
    peer.holdEventsAfterJoin = false;
    peer.Connect(Settings::Get("parkAppId"), "0.1");
    // The peer is not the client given to Network, so each wait services it itself. The result is
    // ignored here: a peer that never gets in fails the count of two avatars below.
    harness::StepUntil([&] { peer.Service(); return peer.InLobby(); }, 5.0f);
    peer.JoinOrCreateRoom("ParkScene");
    harness::StepUntil([&] { peer.Service(); return peer.InRoom(); }, 5.0f);
    Brindle::AvatarParkProfile profile;
    profile.AvatarName = "Other";
    profile.Gender = "male";
    const int view = peer.Instantiate("ParkPlayer", glm::vec3(2, 0, -6), glm::quat(1, 0, 0, 0), 0, false);
    peer.Stream(view, {glm::vec3(2, 0, -6), glm::quat(1, 0, 0, 0), true, glm::vec3(0.0f), profile.GetJson()});
    harness::StepUntil([&] { peer.Service(); return Brindle::ParkPlayerController::FindByName("Other") != nullptr; },
                       5.0f);
    // The boss is looked up again at every step, as it may not exist yet when the wait begins.
    harness::StepUntil([&] {
        peer.Service();
        auto* boss = FindObjectOfType<Brindle::SpawnBossPumpkinManager>();
        return boss && boss->IsActive();
    }, 10.0f);
    auto* boss = FindObjectOfType<Brindle::SpawnBossPumpkinManager>();
    // An emptier park would give a figure that looks better than it is, so the run is skipped
    // instead.
    if (Brindle::SpawnPumpkinController::All().size() != 3 || Brindle::ParkPlayerController::All().size() != 2 ||
        !boss || !boss->IsActive()) {
        state.SkipWithError("the Halloween park has not its three groups, the boss and two avatars");
        return;
    }
    for (int i = 0; i < 10; ++i) World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) {
        // The peer's reading of what the master streams is part of the measured frame. It sends
        // nothing more itself.
        peer.Service();
        World::Get().Step(1.0f / 60.0f);
    }
    // Without this the Halloween setting would carry over into benchmarks run later in the same
    // process.
    Settings::ClearOverrides();
    World::Get().Reset();
}
BENCHMARK(BM_HalloweenParkFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
