// The Santa's cool-down from the server clock, over a loopback stand-in.
#include <chrono>
#include <limits>
#include <thread>

#include <httplib.h>
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/device/DeviceClock.h"
#include "engine/harness/Script.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;

namespace {

class SantaClockTest : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        // The handler captures the fixture and reads both members again on each request, so no new
        // route is needed when a test changes the answer.
        server.Get("/fn/timestamp", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
        // 5000 bytes with no length declared: the cap can only count them.
        server.Get("/fn/chunked", [](const httplib::Request&, httplib::Response& res) {
            // The library calls this provider again and again with the count of bytes already
            // sent. Each call adds 500; the tenth comes with offset 4500, reaches 5000 and ends
            // the answer.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                std::string part(500, 'x');
                sink.write(part.data(), part.size());
                if (offset + part.size() >= 5000) sink.done();
                return true;
            });
        });
        // The port is bound before the thread starts, so its number is already known when the
        // setting below is written.
        port = server.bind_to_any_port("127.0.0.1");
        // Listening blocks until the server is stopped, so it needs a thread of its own.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine::Settings::Set(DataManager::kCloudFunctionsSetting, "http://127.0.0.1:" + std::to_string(port) + "/fn");
        ASSERT_NE(DataManager::Boot(), nullptr);
    }
    void TearDown() override {
        // Stopping comes before joining: the thread returns only once listening ends, and a join
        // placed first would wait for ever.
        server.stop();
        thread.join();
        engine::net::Http::Shutdown();
        engine::Settings::ClearOverrides();
        GameResourcesTest::TearDown();
    }
    // Frames are stepped while the answer travels in real time.
    int64_t stampAfter(int64_t cooldown) {
        // This call only starts the request. The stamp is valid once the coroutine of that name
        // has ended, which the loop below waits for.
        DataManager::SetSantaVillageTimeStamp(cooldown);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The five-second deadline keeps a stuck request from hanging the run. After a timeout the
        // stamp returned is whatever the record held before.
        while (DataManager::Instance()->IsRunning("SetSantaVillageTimeStamp") &&
               std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return DataManager::eventProfile->santaNewYearCooldownTimeStamp;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    int status = 200;
    std::string body = R"({"timestamp": 1700000000})";
};

TEST_F(SantaClockTest, ServerTimePlusTheCoolDown) {
    EXPECT_EQ(stampAfter(3600), 1700000000 + 3600);
}

TEST_F(SantaClockTest, WithoutAServerAnswerTheDeviceClockStandsIn) {
    // The cases are a failed status with a good body, a missing member, text that is no JSON, and
    // three numbers outside the signed 64-bit range. The last of them is 2^64 - 1, about twice the
    // largest value that fits.
    for (auto [code, text] : {std::pair{500, std::string(R"({"timestamp": 1})")}, {200, std::string("{}")},
                              {200, std::string("not json")}, {200, std::string(R"({"timestamp": 1e30})")},
                              {200, std::string(R"({"timestamp": -1e300})")},
                              {200, std::string(R"({"timestamp": 18446744073709551615})")}}) {
        status = code;
        body = text;
        // Cleared on each pass, so that a stamp left by the case before cannot satisfy the range
        // check.
        DataManager::eventProfile->santaNewYearCooldownTimeStamp = 0;
        // The game's own clock, not time(): that one reads a coarse clock
        // which can still show the last second when the game's shows the next.
        int64_t before = engine::DeviceClock::Now();
        int64_t stamp = stampAfter(60);
        EXPECT_GE(stamp, before + 60) << text;
        EXPECT_LE(stamp, engine::DeviceClock::Now() + 60) << text;
    }
}

TEST_F(SantaClockTest, AFractionalServerTimeIsCutToWholeSecondsAndTheSumNeverOverflows) {
    body = R"({"timestamp": 1700000000.75})";
    // The .75 is dropped and not rounded up: 1700000000 + 10 gives 1700000010.
    EXPECT_EQ(stampAfter(10), 1700000010);
    // The server time is already the largest signed 64-bit value, so adding 10 has to stop at that
    // limit instead of wrapping to a negative stamp.
    body = R"({"timestamp": 9223372036854775807})";
    EXPECT_EQ(stampAfter(10), std::numeric_limits<int64_t>::max());
}

TEST_F(SantaClockTest, AnAnswerOverTheCapIsCutOffAndFails) {
    engine::Settings::Set(engine::net::Http::kMaxAnswerSetting, "1000");
    EXPECT_EQ(engine::net::Http::MaxAnswerBytes(), 1000u);
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/fn/";
    body = std::string(2000, 'x');  // declared length over the cap
    // One path declares its length of 2000 and the other sends 5000 bytes undeclared. Both must
    // end in the same error, with no partial body handed on.
    for (const char* path : {"timestamp", "chunked"}) {
        engine::net::HttpRequest r;
        r.url = base + path;
        auto answer = engine::net::Http::Perform(r);
        EXPECT_FALSE(answer.ok) << path;
        EXPECT_NE(answer.error.find("larger than 1000 bytes"), std::string::npos) << path << ": " << answer.error;
        EXPECT_TRUE(answer.body.empty()) << path;
    }
    // The limit is inclusive: 1000 bytes pass under a cap of 1000.
    body = std::string(1000, 'x');  // at the cap: whole
    engine::net::HttpRequest r;
    r.url = base + "timestamp";
    auto answer = engine::net::Http::Perform(r);
    EXPECT_TRUE(answer.ok) << answer.error;
    EXPECT_EQ(answer.body.size(), 1000u);
    engine::Settings::Set(engine::net::Http::kMaxAnswerSetting, "");
    EXPECT_EQ(engine::net::Http::MaxAnswerBytes(), engine::net::Http::kDefaultMaxAnswerBytes);
}

TEST_F(SantaClockTest, HttpClientRefusesOtherSchemes) {
    engine::net::HttpRequest r;
    r.url = "file:///etc/hostname";
    auto answer = engine::net::Http::Perform(r);
    EXPECT_FALSE(answer.ok);
    // Status 0 means that no HTTP answer was received at all.
    EXPECT_EQ(answer.status, 0);
}

}  // namespace
