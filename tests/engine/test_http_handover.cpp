// The main loop's hand-over of HTTP answers: a frame of the harness first
// takes the answers of the requests already sent, and one that does not come
// in time fails as a time-out would.
#include <atomic>
#include <chrono>
#include <thread>

#include <httplib.h>
#include <gtest/gtest.h>

#include "engine/core/BackgroundRoutines.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "tests/support/EngineFixture.h"

using engine::net::Http;
using engine::net::HttpResponse;

namespace {

class HandOverTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server.Get("/fast", [this](const httplib::Request&, httplib::Response& res) {
            ++served;
            res.set_content("fast", "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++served;
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            res.set_content("slow", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        server.stop();
        thread.join();
        Http::Shutdown();
        EngineTest::TearDown();
    }
    std::string url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<int> served{0};
};

engine::Routine fetchTwice(std::string url, std::vector<int64_t>* frames) {
    for (int i = 0; i < 2; ++i) {
        const engine::Task<HttpResponse> sent = Http::Get(url);
        co_await sent;
        frames->push_back(engine::Time::frameCount);
    }
}

}  // namespace

TEST_F(HandOverTest, AnAnswerIsTakenInTheFrameAfterItsRequestEveryRun) {
    std::vector<int64_t> seen;
    engine::BackgroundRoutines::Start(fetchTwice(url("/fast"), &seen));
    frames(4);
    // Sent at the start, resumed in the first frame; sent again, resumed in the second.
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(Http::Pending(), 0);
}

TEST_F(HandOverTest, AnAnswerThatDoesNotComeInTimeFailsAsATimeOut) {
    engine::Task<HttpResponse> slow = Http::Get(url("/slow"));
    engine::Task<HttpResponse> queued = Http::Get(url("/fast"));
    EXPECT_FALSE(Http::AwaitAnswers(0.2f));
    ASSERT_TRUE(slow.ready());
    EXPECT_FALSE(slow.get().ok);
    EXPECT_NE(slow.get().error.find("timed out"), std::string::npos);
    ASSERT_TRUE(queued.ready());
    EXPECT_FALSE(queued.get().ok);
    EXPECT_EQ(Http::Pending(), 0);
    // The late answer changes nothing; the queued request was never sent.
    Http::Shutdown();
    EXPECT_EQ(slow.get().body, "");
    EXPECT_EQ(served.load(), 1);
}

TEST_F(HandOverTest, ARoutineStoppedBeforeItAnswersStillAnswersItsFallback) {
    engine::Task<int> answered;
    struct Local {
        static engine::Routine wait(engine::Task<int> out) {
            engine::Answer<int> answer(out, -1);
            co_await engine::WaitForSeconds(100);
            answer.Set(5);
        }
    };
    engine::BackgroundRoutines::Start(Local::wait(answered), "waits");
    frames(1);
    EXPECT_FALSE(answered.ready());
    engine::World::Get().Reset();  // ends every routine
    ASSERT_TRUE(answered.ready());
    EXPECT_EQ(answered.get(), -1);
}
