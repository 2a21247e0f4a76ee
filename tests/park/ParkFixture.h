#pragma once
// The park over the in-process room (engine/net/FakeRoom.h): this run's client
// goes through the game's road, and a second player of the same room is a bare
// room client the test drives, serviced with every frame.
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/Settings.h"
#include "engine/net/FakeChat.h"
#include "engine/net/FakeRoom.h"
#include "engine/net/Network.h"
#include "park/NetworkController.h"
#include "park/ParkMovement.h"
#include "park/ParkPlayerController.h"
#include "shell/ParkSceneDataManager.h"
#include "tests/support/EngineFixture.h"

namespace parktest {

class ParkTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        Brindle::DataManager::Boot();
        hub = std::make_shared<engine::net::FakeRoomHub>();
        engine::net::Network::Use(std::make_unique<engine::net::FakeRoomClient>(hub));
        // The park's chat goes through the same hub.
        engine::net::ChatClient::UseNext(std::make_unique<engine::net::FakeChatClient>(hub));
    }
    void TearDown() override {
        peerChat.reset();
        peer.reset();
        engine::Settings::ClearOverrides();
        GameResourcesTest::TearDown();
    }

    Brindle::AvatarParkProfile& avatar() { return *Brindle::DataManager::avatarParkProfile; }
    Brindle::ProfileSlot& slot() { return *Brindle::DataManager::Slot(); }

    // Steps until the condition holds, the other player serviced every frame.
    bool until(const std::function<bool()>& done, float seconds = 30.0f) {
        return engine::harness::StepUntil(
            [&] {
                if (peer) peer->Service();
                if (peerChat) peerChat->Service();
                return done();
            },
            seconds);
    }
    void step(float s) {
        until([] { return false; }, s);
    }
    std::string top() const {
        auto all = engine::SceneManager::LoadedScenes();
        return all.empty() ? "" : all.back();
    }
    static bool inPark() {
        return Brindle::ParkPlayerController::Instance() &&
               engine::SceneManager::IsSceneLoaded(Brindle::ParkSceneDataManager::parkScene);
    }

    // Through the village's park gate with an avatar of that name, into the park.
    bool enter(const std::string& name = "Mali", const std::string& gender = "female") {
        avatar().AvatarName = name;
        avatar().Gender = gender;
        slot().LastScene = Brindle::ParkSceneDataManager::prepareToDownloadParkScene;
        slot().CameForm = "VillageScene2";
        Brindle::ParkSceneDataManager::SetToConnectPark();
        return until(inPark);
    }
    Brindle::ParkPlayerController* me() { return Brindle::ParkPlayerController::Instance(); }

    // The other player, in the park's room under that name.
    void joinPeer(const std::string& name) {
        peer = std::make_unique<engine::net::FakeRoomClient>(hub);
        peer->SetNickName(name);
        peer->holdEventsAfterJoin = false;  // no scene to wait for
        peer->Connect(engine::Settings::Get("parkAppId"), "0.1");
        ASSERT_TRUE(until([&] { return peer->InLobby(); }, 5.0f));
        peer->JoinOrCreateRoom("ParkScene");
        ASSERT_TRUE(until([&] { return peer->InRoom(); }, 5.0f));
    }
    // The other player's avatar profile as its stream sends it.
    static std::string profileOf(const std::string& name, const std::string& gender, const std::string& hair = "") {
        Brindle::AvatarParkProfile p;
        p.AvatarName = name;
        p.Gender = gender;
        p.Hair = hair;
        return p.GetJson();
    }
    void streamPeer(int view, const glm::vec3& at, const std::string& profile) {
        peer->Stream(view, {at, glm::quat(1, 0, 0, 0), true, glm::vec3(0.0f), profile});
    }

    // The other player's chat, on the public channel under that name.
    void chatPeer(const std::string& name) {
        peerChat = std::make_unique<engine::net::FakeChatClient>(hub);
        peerChat->Connect(engine::Settings::Get("parkAppId"), "1.0", name);
        ASSERT_TRUE(until([&] { return peerChat->CanChat(); }, 5.0f));
        peerChat->Subscribe({"serverChannel"}, 0);
        step(0.2f);
    }

    std::shared_ptr<engine::net::FakeRoomHub> hub;
    std::unique_ptr<engine::net::FakeRoomClient> peer;
    std::unique_ptr<engine::net::FakeChatClient> peerChat;
};

}  // namespace parktest
