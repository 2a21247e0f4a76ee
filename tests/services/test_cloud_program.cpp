// The farm-cloud program itself: its flags, the port file, the data file that
// outlives a restart, and its end with a signal. Each run is a child of the
// test, stopped by the test (and by the stand-in itself when the test dies).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <httplib.h>
#include <gtest/gtest.h>

#include "engine/io/JsonText.h"

extern char** environ;

namespace {

class CloudProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("farm-cloud-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        stop();
        std::filesystem::remove_all(dir);
    }
    // Starts the program; the port once it is listening, 0 when it never was.
    int start(std::vector<std::string> flags) {
        std::filesystem::remove(dir / "port");
        std::vector<std::string> args{FARM_CLOUD_EXE, "--port", "0", "--port-file", (dir / "port").string()};
        args.insert(args.end(), flags.begin(), flags.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
        for (int i = 0; i < 400; ++i) {
            std::ifstream in(dir / "port");
            int port = 0;
            if (in >> port && port > 0) return port;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return 0;
    }
    int stop() {
        if (pid <= 0) return exitCode;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path dir;
    pid_t pid = 0;
    int exitCode = -1;
};

}  // namespace

TEST_F(CloudProgramTest, ListensOnAFreePortAndKeepsItsDataAcrossARestart) {
    const std::string data = (dir / "cloud.json").string();
    int port = start({"--data", data, "--test-identities", "--newest-build", "58", "--event", "cny=true"});
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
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
    EXPECT_EQ(stop(), 0);
    // The data file holds no token that works: only digests.
    std::ifstream in(data);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept.find(token), std::string::npos);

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
    EXPECT_EQ(start({"--event", "cny=maybe"}), 0);
    EXPECT_EQ(exitCode, 2);
    std::ofstream(dir / "broken.json") << "{not json";
    EXPECT_EQ(start({"--data", (dir / "broken.json").string()}), 0);
    EXPECT_EQ(exitCode, 1);
}
