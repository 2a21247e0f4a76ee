#pragma once
// The idle mini-games against the cloud stand-in on loopback, its clock
// frozen: the registry over the packaged defaults, a signed-in player "fb1",
// and helpers to seed the server's records and to step until it has answered.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "online/MiniGameAPI.h"
#include "online/CloudAuth.h"
#include "online/Push.h"
#include "online/Social.h"
#include "tests/support/CloudStandIn.h"
#include "tests/support/EngineFixture.h"

namespace farm_testing {

class MiniGameTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        ASSERT_NE(Brindle::DataManager::Boot(), nullptr);
        cloud = std::make_unique<testing_support::CloudStandIn>();
        cloud->service.clock().Freeze();
        ASSERT_TRUE(testing_support::Await(Brindle::CloudAuth::SignInWithIdp("test:fb1")).ok);
        Brindle::Social::Info.loggedIn = true;
        Brindle::Social::Info.userId = "fb1";
        pending = std::make_shared<Brindle::PendingNotifications>();
        Brindle::Push::SetScheduler(pending);
    }
    void TearDown() override {
        Brindle::Social::Info = Brindle::Social::SocialInfo();
        cloud.reset();
        engine::Settings::ClearOverrides();
        GameResourcesTest::TearDown();
    }
    int64_t nowMs() { return cloud->service.clock().NowMs(); }
    // A running record of that type made `ago` seconds before the server's now.
    void runFor(const std::string& type, double ago) {
        post("minigame", {{"uid", "fb1"}, {"type", type}, {"createdAt", nowMs() - static_cast<int64_t>(ago * 1000)}});
    }
    void post(const std::string& what, const engine::Json& body) {
        ASSERT_EQ(cloud->Call("POST", "/_admin/" + what, engine::DumpJson(body)).status, 200) << what;
    }
    // Steps until no mini-game request is out (and a frame more).
    void settle(float seconds = 20.0f) {
        engine::harness::StepUntil([] { return Brindle::MiniGameAPI::InFlight() == 0; }, seconds);
        engine::harness::StepFrames(2);
        engine::harness::StepUntil([] { return Brindle::MiniGameAPI::InFlight() == 0; }, seconds);
    }
    void enter(const std::string& scene, bool firstTime = false) {
        if (!firstTime) engine::PlayerPrefs::SetInt(scene == "MiniGameOre" ? "minigame_mine_entered"
                                                                          : "minigame_mushroom_entered", 1);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene));
        engine::harness::StepSeconds(0.6f);
        settle();
    }
    std::unique_ptr<testing_support::CloudStandIn> cloud;
    std::shared_ptr<Brindle::PendingNotifications> pending;
};

}  // namespace farm_testing
