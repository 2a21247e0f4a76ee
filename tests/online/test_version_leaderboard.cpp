// The build-number check with its prompt, and the older leaderboard's client,
// against the stand-in.
#include <filesystem>
#include <fstream>

#include <httplib.h>
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "online/CloudAuth.h"
#include "online/Leaderboard.h"
#include "online/VersionManager.h"
#include "online/VersionUIController.h"
#include "tests/support/CloudStandIn.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::Json;
using testing_support::Await;

namespace {

class OnlineClientTest : public testing_support::GameResourcesTest {
protected:
    // The preferences are emptied first, so that no verdict or sign-in kept by an earlier test
    // decides the result of this one.
    void SetUp() override {
        GameResourcesTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        cloud = std::make_unique<testing_support::CloudStandIn>();
    }
    void TearDown() override {
        cloud.reset();
        engine::Settings::ClearOverrides();
        GameResourcesTest::TearDown();
    }
    // The prompt starts out of view at 10000, where the controller leaves it for a current build;
    // at 0 it is shown. Both components sit on one object.
    engine::GameObject* prompt() {
        auto* o = engine::World::Get().CreateObject("VersionPrompt");
        engine::RectTransform::Of(o)->anchoredPosition = {0.0f, 10000.0f};
        o->AddComponent<VersionManager>();
        o->AddComponent<VersionUIController>();
        return o;
    }
    // The running build as the packaged manifest gives it ("" for none), over
    // a resources folder of the settings and that manifest alone.
    void build(const std::string& number) {
        namespace fs = std::filesystem;
        const fs::path folder = dataDir / "res";
        // True only on a test's first call. The settings must be copied while resourcesPath still
        // names the old folder; after the switch below, the source would be the new folder itself.
        if (engine::Application::resourcesPath != folder.string()) {
            fs::create_directories(folder);
            fs::copy_file(fs::path(engine::Application::resourcesPath) / "Settings.json", folder / "Settings.json");
            engine::Application::resourcesPath = folder.string();
        }
        // Removing a file that is not there is no error, so "" works on the first call too. The
        // stream is a temporary, closed at the end of its statement, so the manifest is complete
        // before the check reads it.
        if (number.empty()) fs::remove(folder / "BuildManifest.json");
        else std::ofstream(folder / "BuildManifest.json") << R"({"buildNumber": ")" << number << R"("})";
    }
    template <class F>
    void stepUntil(F done) {
        engine::harness::StepUntilAnswered(done, 60.0f);
    }
    std::unique_ptr<testing_support::CloudStandIn> cloud;
};

}  // namespace

TEST_F(OnlineClientTest, TheBuildCheckJudgesByTheNewestBuildNumber) {
    auto* o = prompt();
    auto* versions = o->GetComponent<VersionManager>();
    auto* ui = o->GetComponent<VersionUIController>();
    // The running build, the newest one the server names, the verdict expected, and whether the
    // callback runs.
    struct Case {
        std::string build, newest;
        bool current, called;
    };
    // The order matters. "abc" and "" are no numbers, so the verdict stays false from the case
    // before them, and no callback comes. A missing manifest counts as build 0: current against 0,
    // old against 1. Spaces and a line end around 56 do no harm.
    const Case cases[] = {
        {"57", "57", true, true},  {"57", "58", false, true}, {"57", "56", true, true},
        {"", "0", true, true},     {"", "1", false, true},    {"57", "abc", false, false},  // stays as the last
        {"57", "", false, false},  {"57", " 56\n", true, true}, {"57", "-3", true, true},
    };
    for (const auto& k : cases) {
        build(k.build);
        cloud->Call("PUT", "/_admin/newest", k.newest);
        bool called = false;
        engine::Coroutine check = versions->CheckVersion([&](bool v) {
            called = true;
            EXPECT_EQ(v, k.current);
        });
        stepUntil([&] { return check.done(); });
        // True means the running build is not behind: 57 against 56 gives true and 57 against 58
        // gives false.
        EXPECT_EQ(versions->IsNewVersion(), k.current) << k.build << " against " << k.newest;
        EXPECT_EQ(called, k.called) << k.build << " against " << k.newest;
        ui->CheckVersionToShow();
        EXPECT_EQ(ui->Rect()->anchoredPosition.y, k.current ? 10000.0f : 0.0f) << k.build << " against " << k.newest;
    }
    EXPECT_EQ(cloud->Json("GET", "/_admin/requests")["requests"][0]["query"], "platform=Android");
    // No answer at all: the verdict stands.
    cloud.reset();
    build("1");
    engine::Coroutine check = versions->CheckVersion(nullptr);
    stepUntil([&] { return check.done(); });
    EXPECT_TRUE(versions->IsNewVersion());

    ui->OpenUrl();
    EXPECT_EQ(engine::Application::lastOpenedURL, "https://brindle-farm.example/store");
}

TEST_F(OnlineClientTest, APromptThatChecksAtItsStart) {
    build("3");
    cloud->Call("PUT", "/_admin/newest", "4");
    auto* o = prompt();
    // Set before any frame has run, so the controller finds it when it starts.
    o->GetComponent<VersionUIController>()->checkOnStart = true;
    auto* ui = o->GetComponent<VersionUIController>();
    // The test holds no coroutine of this check, so it waits for the prompt to come into view.
    // Build 3 against 4 is behind.
    stepUntil([&] { return ui->Rect()->anchoredPosition.y == 0.0f; });
    EXPECT_EQ(ui->Rect()->anchoredPosition.y, 0.0f);
    EXPECT_FALSE(VersionManager::Instance()->isNewVersion);
}

TEST_F(OnlineClientTest, TheLeaderboardPostsItsFormsAndAlwaysCallsBack) {
    auto* board = engine::World::Get().CreateObject("Leaderboard")->AddComponent<Leaderboard>();
    // The posts below go out as this player, which is why fb1's score is taken and fb2's is
    // refused with 401.
    AuthResult me = Await(CloudAuth::SignInWithIdp("test:fb1"));
    ASSERT_TRUE(me.ok);
    int called = 0;
    auto run = [&](engine::Routine r) {
        engine::Coroutine c = board->StartCoroutine(std::move(r));
        stepUntil([&] { return c.done(); });
    };
    run(board->SubmitScore("fb1", "Ann Lee", 40));
    {
        engine::LogCapture log;
        run(board->SubmitScore("fb2", "Bob", 99));  // not this player's
        EXPECT_TRUE(log.contains("error: HTTP status 401"));
    }
    // Empties the server's record, so that requests 0 and 1 below are the two score queries and
    // not the posts before them.
    cloud->Call("DELETE", "/_admin/requests");
    run(board->GetScores(5, std::nullopt, [&] { ++called; }));
    EXPECT_EQ(called, 1);
    // Only fb1 is listed, so the refused 99 was not stored.
    EXPECT_EQ(board->ids, (std::vector<std::string>{"fb1"}));
    EXPECT_EQ(board->names, (std::vector<std::string>{"Ann Lee"}));
    EXPECT_EQ(board->scores, (std::vector<std::string>{"40"}));
    run(board->GetScores(5, std::vector<std::string>{"fb9", "a&b"}, [&] { ++called; }));
    EXPECT_TRUE(board->ids.empty());
    const Json log = cloud->Json("GET", "/_admin/requests");
    EXPECT_EQ(log["requests"][0]["body"], "limit=5") << "no friends: the limit only";
    // The field name fbid[] is percent-encoded, and so is the & inside "a&b"; left bare, it would
    // start a new field.
    EXPECT_EQ(log["requests"][1]["body"], "limit=5&fbid%5B%5D=fb9&fbid%5B%5D=a%26b");

    // No answer, and an answer of another shape: one call back each, the lists empty.
    httplib::Server other;
    other.Post("/getscore", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    int port = other.bind_to_any_port("127.0.0.1");
    // The port is bound before the thread starts, so it is already known, and the wait that
    // follows holds the requests back until the server listens.
    std::thread serving([&] { other.listen_after_bind(); });
    while (!other.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The first address answers with an object that holds no scores; on the second nothing is
    // expected to listen.
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(port), std::string("http://127.0.0.1:1")}) {
        board->webURL = url;
        // An old entry, so that the empty lists below must come from this call and not from the
        // one before.
        board->ids = {"stale"};
        called = 0;
        run(board->GetScores(5, std::nullopt, [&] { ++called; }));
        EXPECT_EQ(called, 1) << url;
        EXPECT_TRUE(board->ids.empty() && board->names.empty() && board->scores.empty()) << url;
    }
    // Stopping ends the listening call in the thread. The join must follow, since destroying a
    // thread that can still be joined ends the program.
    other.stop();
    serving.join();
}
