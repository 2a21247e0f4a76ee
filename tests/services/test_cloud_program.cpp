// The farm-cloud program itself: its flags, the port file, the data file that
// outlives a restart (and a kill), an older data file read into the database,
// the packaged Parse-kind keys, what the front refuses before a body comes,
// and its end with a signal. Each run is a child of the test, stopped by the
// test (and by the stand-in itself when the test dies).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <tuple>
#include <vector>

#include <httplib.h>
#include <gtest/gtest.h>

#include "engine/io/JsonText.h"
#include "services/cloud/CloudService.h"

// Runs the server program as a child process and talks to it over loopback HTTP, a raw socket and
// the files it leaves behind. The fixture gives each test an empty directory; start() spawns the
// program on a port of the program's own choosing and reads that port from a file, and stop()
// signals the child and collects its exit status. Both work on one shared pid, so a test has to
// stop a run before it starts the next. Tests that restart pass the same --data path again, which
// shows them what survived. The environ below hands the test's environment on to the child.
extern char** environ;

namespace {

class CloudProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's
        // directories. The removal that follows clears what an earlier process with the same id
        // may have left.
        dir = std::filesystem::temp_directory_path() / ("farm-cloud-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Comes before the removal, so that no child still writes into the directory being
        // deleted. It also ends a child left running when an ASSERT returned early; after a stop()
        // in the test itself it does nothing.
        stop();
        std::filesystem::remove_all(dir);
    }
    // Starts the program; the port once it is listening, 0 when it never was.
    int start(std::vector<std::string> flags) {
        // A port file of the previous run would be taken for this run's answer, so it has to go
        // before the spawn.
        std::filesystem::remove(dir / "port");
        std::vector<std::string> args{FARM_CLOUD_EXE, "--port", "0", "--port-file", (dir / "port").string()};
        args.insert(args.end(), flags.begin(), flags.end());
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change from here until the spawn.
        // The null pointer ends the list, as posix_spawn requires.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // argv[0] is used as a path, without a search of PATH, and a failure comes back as the
        // return value.
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
        // 400 turns of 25 ms give the program about ten seconds to start listening.
        for (int i = 0; i < 400; ++i) {
            std::ifstream in(dir / "port");
            int port = 0;
            // A file that is absent or still empty fails the extraction, and the loop goes on.
            if (in >> port && port > 0) return port;
            int status = 0;
            // WNOHANG asks without blocking whether the child has already ended, so a run that
            // refuses its flags is reported at once and not after the full wait. The child is
            // reaped here, so pid returns to 0; otherwise stop() would signal and wait for a
            // process that is gone.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        // Out of time with the child still running: pid stays set, so stop() or TearDown() can end
        // it.
        return 0;
    }
    // Blocks until the child has ended, so its files can be read, or a new run started on them, as
    // soon as this returns. A normal exit gives its code and an end by a signal gives -1. With no
    // child it returns exitCode, which start() sets, so a second stop() does not repeat the result
    // of the first.
    int stop(int signal = SIGTERM) {
        if (pid <= 0) return exitCode;
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A request without an answer and a body that is not JSON both become a default Json, so no
    // caller dereferences an absent result.
    static engine::Json json(const httplib::Result& r) {
        return r ? engine::ParseJson(r->body).value_or(engine::Json()) : engine::Json();
    }
    // Signs a test identity in: its uid and ID token.
    static std::pair<std::string, std::string> signIn(httplib::Client& client, const std::string& id) {
        // The access token is test: and the id, a form the program takes for an identity under
        // --test-identities, which each test calling this passes.
        engine::Json t = json(client.Post("/auth/v1/accounts:signInWithIdp",
                                          engine::Json{{"postBody", "access_token=test:" + id + "&providerId=facebook.com"}}.dump(),
                                          "application/json"));
        return {t.value("localId", ""), t.value("idToken", "")};
    }
    // The first line a raw request is answered with.
    static std::string statusLine(int port, const std::string& request) {
        // A bare socket can send the headers alone and show the first answer to them, before a
        // body has followed.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<uint16_t>(port));
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string got;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
            ::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
            char buf[512];
            // One read is taken to hold the status line, which is far shorter than the buffer. If
            // connecting, sending or reading fails, got stays empty and the caller's comparison
            // fails.
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n > 0) got.assign(buf, static_cast<size_t>(n));
        }
        ::close(fd);
        // Without a line end find() gives npos, and substr() then returns all that came.
        return got.substr(0, got.find("\r\n"));
    }

    std::filesystem::path dir;
    // The running child, or 0 when there is none to signal or wait for.
    pid_t pid = 0;
    // The exit code of a run that ended inside start(), or -1 for an end by a signal. A run ended
    // by stop() reports through that method's return value instead.
    int exitCode = -1;
};

}  // namespace

TEST_F(CloudProgramTest, ListensOnAFreePortAndKeepsItsDataAcrossARestart) {
    const std::string data = (dir / "cloud.json").string();
    int port = start({"--data", data, "--test-identities", "--newest-build", "58", "--event", "cny=true"});
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    // This local hides the fixture's signIn() for the rest of the test.
    auto signIn = client.Post("/auth/v1/accounts:signInWithIdp",
                              R"({"postBody":"access_token=test:fb1&providerId=facebook.com"})", "application/json");
    ASSERT_TRUE(signIn);
    auto tokens = engine::ParseJson(signIn->body).value();
    const std::string token = tokens["idToken"], uid = tokens["localId"];
    ASSERT_EQ(client.Put(("/db/Save/" + uid + ".json?auth=" + token).c_str(), R"({"A":{"x":1}})", "application/json")->status,
              200);
    EXPECT_EQ(client.Get("/functions/getversion?platform=Android")->body, "58");
    EXPECT_EQ(client.Get("/functions/getevent?id=cny")->body, "true");
    EXPECT_EQ(client.Get("/_admin/requests")->status, 404) << "the test side is off without --admin";
    // 0 means the program caught SIGTERM and left in order; had the signal itself ended it, stop()
    // would give -1.
    EXPECT_EQ(stop(), 0);
    // The data file holds no token that works: only digests.
    for (const std::string& file : {data, data + "-wal"}) {
        // The -wal file is SQLite's write-ahead log, where recent writes can stand before they
        // reach the main file, so both are searched. An absent file reads as empty text.
        std::ifstream in(file);
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept.find(token), std::string::npos);
    }

    // Runs without --test-identities and signs nobody in: the token of the first run has to open
    // the save by itself.
    port = start({"--data", data});
    ASSERT_GT(port, 0);
    httplib::Client again("127.0.0.1", port);
    auto save = again.Get(("/db/Save/" + uid + ".json?auth=" + token).c_str());
    ASSERT_TRUE(save);
    EXPECT_EQ(save->status, 200);
    EXPECT_EQ(engine::ParseJson(save->body).value(), engine::Json::parse(R"({"A":{"x":1}})"));
    EXPECT_EQ(again.Get("/functions/getversion")->body, "0") << "the newest build is this run's flag";
    EXPECT_EQ(stop(), 0);
}

TEST_F(CloudProgramTest, RefusesBadFlagsAndAnUnreadableDataFile) {
    // start() gives 0 for a run that never listened, and exitCode tells the two refusals apart: 2
    // for a flag value, 1 for the data file.
    EXPECT_EQ(start({"--event", "cny=maybe"}), 0);
    EXPECT_EQ(exitCode, 2);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program starts.
    std::ofstream(dir / "broken.json") << "{not json";
    EXPECT_EQ(start({"--data", (dir / "broken.json").string()}), 0);
    EXPECT_EQ(exitCode, 1);
}

// Ends the program with SIGKILL while several clients write, starts it again on the same data and
// compares that with what each client had been told was done. A write answered with 200 has to be
// there.
TEST_F(CloudProgramTest, NothingAcknowledgedIsLostToAKill) {
    const std::string data = (dir / "cloud.sqlite").string();
    int port = start({"--data", data, "--test-identities"});
    ASSERT_GT(port, 0);
    // Writers over saves of their own, and one that signs new players up.
    constexpr int kWriters = 4, kEnough = 40;
    // A writer's thread stores acknowledged while the main thread polls it, hence the atomic. It
    // starts at -1 because the first write is number 0.
    struct Writer {
        std::string uid, token;
        std::atomic<int> acknowledged{-1};
    } writers[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        httplib::Client c("127.0.0.1", port);
        // Signed in before any thread starts, so the threads only read uid and token and need no
        // lock for them.
        std::tie(writers[w].uid, writers[w].token) = signIn(c, "w" + std::to_string(w));
        ASSERT_FALSE(writers[w].token.empty());
    }
    std::mutex signedUpLock;
    std::vector<std::string> signedUp;  // the ID tokens of acknowledged sign-ups
    std::atomic<bool> killed{false};
    std::vector<std::thread> threads;
    // w is copied into each thread because the loop variable moves on; the other captures refer to
    // shared state.
    for (int w = 0; w < kWriters; ++w)
        threads.emplace_back([&, w] {
            httplib::Client c("127.0.0.1", port);
            const std::string target = "/db/Save/" + writers[w].uid + ".json?auth=" + writers[w].token;
            for (int n = 0; n < 100000 && !killed; ++n) {
                // Each write replaces the whole A node, so the n found after the restart names one
                // particular write.
                auto r = c.Put(target.c_str(), engine::Json{{"A", {{"n", n}, {"pad", std::string(2000, 'p')}}}}.dump(),
                               "application/json");
                // No answer, or one other than 200, ends the thread before the count moves, so
                // acknowledged does not run ahead of what the program confirmed.
                if (!r || r->status != 200) return;
                writers[w].acknowledged = n;
            }
        });
    threads.emplace_back([&] {
        httplib::Client c("127.0.0.1", port);
        while (!killed) {
            auto r = c.Post("/auth/v1/accounts:signUp", "{}", "application/json");
            if (!r || r->status != 200) return;
            std::lock_guard<std::mutex> l(signedUpLock);
            signedUp.push_back(json(r)["idToken"].get<std::string>());
        }
    });
    // Killed while every writer is in the middle of its writes.
    auto enough = [&] {
        // Numbers start at 0, so a writer at 40 has had 41 writes answered.
        for (const auto& w : writers)
            if (w.acknowledged < kEnough) return false;
        std::lock_guard<std::mutex> l(signedUpLock);
        return signedUp.size() >= kEnough;
    };
    for (int i = 0; i < 6000 && !enough(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(enough()) << "the writers did not get going";
    // The kill comes before the flag. Set first, killed would let the threads finish and stop, and
    // the signal would hit an idle program.
    stop(SIGKILL);
    killed = true;
    // After the joins nothing changes acknowledged or signedUp any more, so both are read below
    // without the lock.
    for (auto& t : threads) t.join();

    port = start({"--data", data, "--test-identities"});
    ASSERT_GT(port, 0);
    httplib::Client again("127.0.0.1", port);
    for (const auto& w : writers) {
        engine::Json kept = json(again.Get(("/db/Save/" + w.uid + "/A/n.json?auth=" + w.token).c_str()));
        ASSERT_TRUE(kept.is_number_integer()) << w.uid;
        // The last acknowledged write, or the one under way at the kill.
        EXPECT_GE(kept.get<int>(), w.acknowledged.load()) << w.uid;
        // With 57 answered, 58 may be stored although its answer never arrived. 59 cannot be, as a
        // writer sends the next write only after a 200.
        EXPECT_LE(kept.get<int>(), w.acknowledged.load() + 1) << w.uid;
    }
    for (const auto& token : signedUp)
        EXPECT_EQ(again.Get(("/db/UserInfo.json?auth=" + token).c_str())->status, 200) << "a signed-up player was lost";
}

// Both runs have to answer alike: the first starts from the JSON file written here, the second
// from what the first one stored.
TEST_F(CloudProgramTest, AnOlderDataFileIsReadIntoTheDatabaseOnce) {
    const std::string data = (dir / "cloud.json").string();
    const std::string token = "older-token";
    // The token stands here as its SHA-256 digest, while the requests below send it in clear. Its
    // expiry lies far ahead, so it does not lapse before the test runs.
    const engine::Json old = {
        {"db", {{"Save", {{"u1", {{"A", {{"x", 1}}}}}}}, {"Facebook", {{"m", "u1"}}}}},
        {"users", {{"u1", {{"provider", "facebook.com"}, {"socialId", "m"}, {"displayName", "Mia"}}}}},
        {"identities", {{"facebook.com:m", "u1"}}},
        {"idTokens", {{farmcloud::Sha256Hex(token), {{"uid", "u1"}, {"expires", 32503680000000LL}}}}},
        {"newestBuild", "7"}};
    std::ofstream(data) << old.dump();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const int port = start({"--data", data, "--test-identities"});
        ASSERT_GT(port, 0);
        httplib::Client c("127.0.0.1", port);
        EXPECT_EQ(json(c.Get(("/db/Save/u1.json?auth=" + token).c_str())), (engine::Json{{"A", {{"x", 1}}}}));
        EXPECT_EQ(json(c.Get(("/db/Facebook/m.json?auth=" + token).c_str())), "u1");
        // Identity m is tied to u1 in the older file; were that entry lost, this sign-in would
        // create a user with another uid.
        EXPECT_EQ(signIn(c, "m").first, "u1") << "the identity kept its user";
        EXPECT_EQ(stop(), 0);
    }
    std::ifstream kept(data + farmcloud::Storage::kOldSuffix);
    std::stringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(engine::ParseJson(text.str()).value_or(engine::Json()), old) << "the older file stays beside";
}

TEST_F(CloudProgramTest, TheParseKindBackEndTakesThePackagedKeysByDefault) {
    std::ifstream in(std::string(FARM_GAME_RESOURCES) + "/Pantrel/CloudConfig.json");
    std::stringstream text;
    text << in.rdbuf();
    // The keys are read from the packaged file and no flag passes them on, so the program has to
    // find the same ones by itself.
    const engine::Json parse = engine::ParseJson(text.str()).value()["parse"];
    const int port = start({});
    ASSERT_GT(port, 0);
    httplib::Client c("127.0.0.1", port);
    const std::string body = R"({"username":"ann","password":"pw"})";
    httplib::Headers packaged{{"X-Parse-Application-Id", parse["applicationID"]}, {"X-Parse-REST-API-Key", parse["restApiKey"]}};
    EXPECT_EQ(c.Post("/parse/users", packaged, body, "application/json")->status, 201);
    httplib::Headers other{{"X-Parse-Application-Id", parse["applicationID"]}, {"X-Parse-REST-API-Key", "guess"}};
    EXPECT_EQ(c.Post("/parse/users", other, body, "application/json")->status, 403);
    // A login passes with the application id alone, without the REST key that the sign-up above is
    // refused for.
    EXPECT_EQ(c.Get("/parse/login?username=ann&password=pw", {{"X-Parse-Application-Id", parse["applicationID"]}})->status,
              200);
}

TEST_F(CloudProgramTest, ARequestRefusedBeforeItsBodyIsToldSoBeforeItIsSent) {
    const int port = start({"--test-identities"});
    ASSERT_GT(port, 0);
    httplib::Client c("127.0.0.1", port);
    const auto [uid, token] = signIn(c, "a");
    // Builds headers that announce 480000 bytes which never follow. With Expect: 100-continue a
    // client waits before it sends the body: 100 tells it to go on, and a final status such as 401
    // spares it the upload.
    auto asking = [&](const std::string& target) {
        return "PUT " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
               "Content-Length: 480000\r\nExpect: 100-continue\r\n\r\n";
    };
    EXPECT_EQ(statusLine(port, asking("/db/Save/" + uid + ".json")), "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(statusLine(port, asking("/db/Save/" + uid + ".json?auth=expired")), "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(statusLine(port, asking("/parse/classes/Save")), "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(statusLine(port, asking("/db/Save/" + uid + ".json?auth=" + token)), "HTTP/1.1 100 Continue");
    // Bodies are as large as a save needs, and no larger.
    const std::string save = engine::Json{{"A", {{"pad", std::string(farmcloud::CloudService::kMaxBody / 2, 'p')}}}}.dump();
    EXPECT_EQ(c.Put(("/db/Save/" + uid + ".json?auth=" + token).c_str(), save, "application/json")->status, 200);
    // One byte over the limit, and blanks are no JSON either, so a 413 shows that the size is
    // judged before the content.
    const std::string huge(farmcloud::CloudService::kMaxBody + 1, ' ');
    auto tooLarge = c.Put(("/db/Save/" + uid + ".json?auth=" + token).c_str(), huge, "application/json");
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->status, 413);
}
