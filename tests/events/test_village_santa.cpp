// The village Santa: whether a visit finds him (the remote switch, the server
// clock against his cool-down), what he pays, the cool-down after paying
// (with and without the server clock), and his patrol around the farmer.
// The remote configuration and the cloud's clock are one loopback server.
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/core/Scene.h"
#include "engine/device/DeviceClock.h"
#include "engine/io/Settings.h"
#include "engine/nav/NavMesh.h"
#include "engine/net/Http.h"
#include "events/AIMovement.h"
#include "events/SantaVillage.h"
#include "events/SantaVillageView.h"
#include "shell/SpecialItemManager.h"
#include "events/VillageController.h"
#include "online/RemoteConfig.h"
#include "shell/PlayerController.h"
#include "tests/village/ProgressFixture.h"
#include "village/NpcControl.h"
#include "village/NpcDialogInterfaceManager.h"

using namespace Brindle;

namespace {

// The second the loopback clock reports until a test moves it. Stamps and expected cool-downs are
// written as offsets from it, so no case depends on the real date.
constexpr int64_t kNow = 1766000000;

// Loads the real village scene and lets it ask a loopback server for the event's configuration and
// the time. A test sets the answers and the saved stamp, calls visit(), then reads what the check
// decided. The handlers run on the server's own threads, which is why they take the mutex before
// touching the shared answers.
class VillageSantaTest : public testing_support::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // The answer is put together at request time, so a test can change the time or the status
        // between visits without restarting the server. An error status still carries a
        // well-formed body, so such a case fails by its status alone.
        server.Get("/fn/timestamp", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            ++clockAsked;
            res.status = clockStatus;
            res.set_content(R"({"timestamp": )" + std::to_string(serverTime) + "}", "application/json");
        });
        // The entries text is spliced in as raw JSON, so it must be a complete object.
        server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            res.status = configStatus;
            res.set_content(R"({"state": "UPDATE", "entries": )" + entries + "}", "application/json");
        });
        // Binding comes first because the port is needed for the URLs below, while listening
        // blocks and so gets its own thread. The loop then holds the test back until the server is
        // really running.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        // This setting is a prefix to which the clock's "/timestamp" is added, while the
        // configuration setting below is the whole URL.
        engine::Settings::Set(DataManager::kCloudFunctionsSetting, base + "/fn");
        engine::Settings::Set(RemoteConfig::kUrlSetting, base + "/config");
        s->DayTime = 240;
        s->Weather = "None";
    }
    // Stopping the server is what lets the listening call return, so a join before it would wait
    // forever. The thread and the handlers use this fixture's members and must be finished before
    // it is destroyed.
    void TearDown() override {
        server.stop();
        thread.join();
        engine::net::Http::Shutdown();
        engine::Settings::ClearOverrides();
        ProgressTest::TearDown();
    }

    // Enters the village and steps until its check has answered (in real time).
    void visit() {
        // Each visit loads the scene again, so the village and Santa pointers are fetched anew and
        // those of an earlier visit must not be kept.
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("VillageScene"));
        village = VillageController::Instance();
        ASSERT_NE(village, nullptr);
        santa = village->santa();
        ASSERT_NE(santa, nullptr);
        frames(2);
        // Both conditions are needed: the configuration may have arrived while the check is still
        // waiting for the server clock, and Santa's state is settled only once that coroutine
        // ends.
        waitWhile([this] {
            return village->fetchState() == VillageController::Fetch::Pending ||
                   village->IsRunning("VillageController.CheckEventTimeStamp");
        });
    }
    // Answers arrive in real time from another thread, so each stepped frame is paired with a
    // short real sleep. The deadline turns a lost answer into a failure instead of a hang. The
    // assertion leaves only this helper, not the calling test.
    void waitWhile(const std::function<bool()>& busy) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (busy() && std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(busy()) << "no answer in 10 s";
    }
    void setStamp(int64_t t) { DataManager::eventProfile->santaNewYearCooldownTimeStamp = t; }
    int64_t stamp() const { return DataManager::eventProfile->santaNewYearCooldownTimeStamp; }
    bool shown() const { return santa->gameObject->activeInHierarchy(); }
    SantaVillageView* view() const { return santa->GetComponent<SantaVillageView>(); }
    // Claims through the talk panel; the reward popup's OK is the callback it was given.
    int claim() {
        // Stays -1 if the popup never opens, so a missing offer can't pass for a reward.
        int offered = -1;
        std::function<void()> ok;
        // Stands in for the popup: it records the offer and keeps the OK callback, which is called
        // only after the button's click has returned.
        NpcDialogInterfaceManager::Hooks::SpecialDialogPopup_Open.Set(
            [&](const std::string& id, int reward, std::function<void()> onOk) {
                EXPECT_EQ(id, "Santa");
                offered = reward;
                ok = std::move(onOk);
            });
        NpcControl::Of(santa->gameObject)->ShowDialog();
        NpcDialogInterfaceManager::Instance()->ClickSpecialButton();
        // The answer above holds this call's locals.
        NpcDialogInterfaceManager::Hooks::SpecialDialogPopup_Open.Set(nullptr);
        if (ok) ok();
        // The stamp is written by a coroutine on the DataManager after a clock request, so reading
        // it before this wait could still give the old value.
        waitWhile([] { return DataManager::Instance()->IsRunning("SetSantaVillageTimeStamp"); });
        return offered;
    }
    // An object with an enabled agent is moved through the agent, so that its navigation position
    // moves along with the transform.
    static void place(engine::GameObject* o, const glm::vec3& p) {
        if (auto* agent = o->GetComponent<engine::NavMeshAgent>(); agent && agent->enabled()) agent->Warp(p);
        else o->transform.setPosition(p);
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    int clockStatus = 200, configStatus = 200, clockAsked = 0;
    int64_t serverTime = kNow;
    // There is no "santa_money" here, so tests that keep this default are paid the scene's reward
    // of 100.
    std::string entries = R"({"santa": "true"})";
    VillageController* village = nullptr;
    SantaVillage* santa = nullptr;
};

// He is there once the server time has reached the stamp, equality included. The last stamp, 2 to
// the power 40, has all its low 32 bits zero: cut to 32 bits it would read as 0, "never paid", and
// he would wrongly appear.
TEST_F(VillageSantaTest, TheServerClockAgainstTheCoolDown) {
    struct Case {
        int64_t stamp;
        bool present;
        const char* why;
    } cases[] = {
        {0, true, "never paid: he is there at once"},
        {kNow + 1, false, "one second before the stamp: away"},
        {kNow, true, "at the stamp's second: there"},
        {kNow - 1, true, "a second after: there"},
        // 64-bit: a stamp past 2038 still keeps him away.
        {int64_t{1} << 40, false, "a stamp beyond 32 bits"},
    };
    for (const Case& c : cases) {
        // The stamp has to be in place before the visit, because the check runs on entering the
        // scene.
        setStamp(c.stamp);
        visit();
        EXPECT_EQ(village->fetchState(), VillageController::Fetch::Ok) << c.why;
        EXPECT_EQ(santa->active(), c.present) << c.why;
        EXPECT_EQ(shown(), c.present) << c.why;
        // Being away on arrival is silent; the vanish effect belongs to a payout.
        EXPECT_EQ(view()->effectsPlayed, 0) << c.why;
    }
}

TEST_F(VillageSantaTest, AwayWhenTheFetchFailsTheEventIsOffOrTheClockIsSilent) {
    struct Case {
        int configStatus;
        std::string entries;
        int clockStatus;
        VillageController::Fetch fetch;
        bool clockAsked;
        const char* why;
    } cases[] = {
        {500, R"({"santa": "true", "santa_money": "500"})", 200, VillageController::Fetch::Failed, false,
         "the remote configuration failed: nothing read"},
        {200, R"({"santa": "false", "santa_money": "500"})", 200, VillageController::Fetch::Ok, false,
         "the event is off"},
        {200, R"({"santa": "true", "santa_money": "500"})", 503, VillageController::Fetch::Ok, true,
         "the server clock did not answer"},
    };
    for (const Case& c : cases) {
        {
            // The server is already running here, so the answers change under the lock. The
            // counter restarts so that it tells about this visit alone.
            std::lock_guard<std::mutex> lock(mutex);
            configStatus = c.configStatus;
            entries = c.entries;
            clockStatus = c.clockStatus;
            clockAsked = 0;
        }
        visit();
        EXPECT_EQ(village->fetchState(), c.fetch) << c.why;
        EXPECT_FALSE(santa->active()) << c.why;
        EXPECT_FALSE(shown()) << c.why;
        EXPECT_EQ(clockAsked > 0, c.clockAsked) << c.why;
        // A failed fetch keeps the scene's reward; a good one reads the remote value.
        EXPECT_EQ(santa->reward, c.fetch == VillageController::Fetch::Failed ? 100 : 500) << c.why;
    }
}

TEST_F(VillageSantaTest, PaysTheWholePartTimesTheBoosterAndLeavesWithTheEffect) {
    // The fraction shows the order of the steps: 150.9 is cut to 150 and then doubled to 300.
    // Doubling first would give 301.
    entries = R"({"santa": "true", "santa_money": "150.9"})";
    SpecialItemManager::CreateSpecialData("coin", 2, 1);
    s->Money = 1000;
    visit();
    ASSERT_TRUE(santa->active());
    EXPECT_EQ(claim(), 150) << "the popup offers the whole part";
    EXPECT_EQ(s->Money, 1000 + 300);
    EXPECT_EQ(stamp(), kNow + 3600);
    EXPECT_FALSE(santa->active());
    EXPECT_FALSE(shown());
    EXPECT_EQ(view()->effectsPlayed, 1);
    // The effect is found at the scene's root, not under Santa, so hiding him doesn't hide it.
    engine::GameObject* fx = engine::GameObject::FindByPath("SantaVanish");
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->activeSelf()) << "the effect plays where he stood";

    // A second OK (the popup's callback kept) pays nothing: he is gone.
    NpcDialogInterfaceManager::Hooks::SantaVillage_AddMoney(santa->gameObject);
    EXPECT_EQ(s->Money, 1300);

    // The next visit within the hour finds him away; one after it, there.
    visit();
    EXPECT_FALSE(santa->active());
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Exactly the stamp's second, the earliest time at which he may return.
        serverTime = kNow + 3600;
    }
    visit();
    EXPECT_TRUE(santa->active());
}

TEST_F(VillageSantaTest, AClockFailingAfterPayingStampsFromTheDeviceClock) {
    visit();
    ASSERT_TRUE(santa->active());
    {
        std::lock_guard<std::mutex> lock(mutex);
        clockStatus = 500;
    }
    // The device clock is set 500 seconds off the server's, so the stamp shows which one was used:
    // kNow + 4100 here, against kNow + 3600 from the server.
    engine::DeviceClock::Set(kNow + 500);
    const int64_t money = s->Money;
    claim();
    EXPECT_EQ(s->Money, money + 100);
    EXPECT_EQ(stamp(), kNow + 500 + 3600) << "a payout always leaves a cool-down behind";
    EXPECT_FALSE(shown());
}

TEST_F(VillageSantaTest, HisPatrolStopsNearTheFarmerAndGoesOnAwayFromHim) {
    visit();
    ASSERT_TRUE(santa->active());
    PlayerController* farmer = village->player();
    ASSERT_NE(farmer, nullptr);
    AIMovement* patrol = santa->GetComponent<AIMovement>();
    ASSERT_NE(patrol, nullptr);
    EXPECT_FLOAT_EQ(patrol->_randomDistance, 8.0f);

    // The two start 30 units apart, well outside the 10 at which he stops.
    place(santa->gameObject, {-12.0f, 0.0f, 0.0f});
    place(farmer->gameObject, {18.0f, 0.0f, 0.0f});
    seconds(0.5f);
    EXPECT_TRUE(view()->_moving);
    EXPECT_TRUE(patrol->_enable);

    // Within 10 units: he stops where he is.
    const glm::vec3 at = santa->transform().position();
    place(farmer->gameObject, at + glm::vec3(0.0f, 0.0f, 3.0f));
    seconds(2.0f);
    EXPECT_FALSE(view()->_moving);
    EXPECT_FALSE(patrol->_enable);
    auto* agent = santa->GetComponent<engine::NavMeshAgent>();
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
    // He is halted by a destination at his own feet, so no rest of the old path is left to walk.
    EXPECT_LT(glm::distance(agent->destination(), santa->transform().position()), 0.5f);

    const glm::vec3 stoppedAt = agent->destination();
    // Away again: a new destination within his radius, and he walks.
    place(farmer->gameObject, {18.0f, 0.0f, 0.0f});
    // A single frame must be enough: he picks a new destination as soon as the farmer is far,
    // without waiting out the patrol timer.
    frames(1);
    EXPECT_TRUE(view()->_moving);
    EXPECT_TRUE(patrol->_enable);
    EXPECT_GT(glm::distance(agent->destination(), stoppedAt), 0.01f) << "a new destination";
    // The bound is twice the radius of 8: the random point may lie 8 away and its snap to the mesh
    // may add 8 more.
    EXPECT_LE(glm::distance(agent->destination(), santa->transform().position()), 16.0f);
    EXPECT_GE(patrol->_patrolCntTime, 2.0f - 1e-3f);
    EXPECT_LE(patrol->_patrolCntTime, 5.0f);
}

TEST_F(VillageSantaTest, RandomNavSphereStaysOnTheMeshWithinItsRadius) {
    // The visit is needed only for the village's navigation mesh.
    visit();
    const glm::vec3 origin{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 p = AIMovement::RandomNavSphere(origin, 8.0f, engine::NavMesh::AllAreas);
        engine::NavMeshHit hit;
        // The small reach of 0.1 means the returned point itself must lie on the mesh, not merely
        // near it.
        ASSERT_TRUE(engine::NavMesh::SamplePosition(p, hit, 0.1f));
        EXPECT_LE(glm::distance(p, origin), 16.0f) << "the sample and its snap, each within the radius";
    }
    // Far off the mesh: nothing within reach, the origin comes back.
    const glm::vec3 far{5000.0f, 0.0f, 5000.0f};
    EXPECT_EQ(AIMovement::RandomNavSphere(far, 8.0f, engine::NavMesh::AllAreas), far);
}

}  // namespace
