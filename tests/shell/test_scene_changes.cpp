// Scene changes through the loading scene, and scenes from bundles: a folder
// shipped with the application, a zip from a bundle server on loopback.
#include <gtest/gtest.h>
#include <httplib.h>
#include <zip.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Application.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "shell/GameAssetBundleManager.h"
#include "shell/ScreenController.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
namespace fs = std::filesystem;

namespace {

// Parent folders are made on the way, so tests can name deep paths directly. Binary mode keeps
// line endings as given.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A zip archive in memory holding the given files.
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& files) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    // zip_close gives up the archive's hold on the source. The extra reference keeps the buffer
    // alive so that the bytes can be read back, and zip_source_free drops it at the end.
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    for (const auto& [name, body] : files) {
        // The last argument of zip_source_buffer hands the memory to libzip, which releases it
        // with free, so it must come from malloc. The library reads it only when the archive is
        // written, so it has to last until zip_close.
        void* copy = malloc(body.size());
        memcpy(copy, body.data(), body.size());
        zip_source_t* f = zip_source_buffer(za, copy, body.size(), 1);
        zip_file_add(za, name.c_str(), f, ZIP_FL_OVERWRITE);
    }
    // The archive's bytes reach the source only on closing, so everything below has to come after
    // this call.
    zip_close(za);
    zip_source_open(src);
    // The position at the end gives the size. The second seek goes back to the start, without
    // which the read would find nothing.
    zip_source_seek(src, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    std::string out(static_cast<size_t>(size), '\0');
    zip_source_read(src, out.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(src);
    zip_source_free(src);
    zip_error_fini(&err);
    return out;
}

// The marker object lets a test tell that the scene's content really came out of the bundle.
const std::string kParkScene = R"({"objects": [{"name": "ParkMarker"}]})";
// Scene names map to paths inside the bundle, the same for the folder and the zip.
const std::string kBundleManifest = R"({"scenes": {"ParkScene": "Scenes/ParkScene.json"}})";

// Runs scene changes with the game's data loaded. A test picks where bundles come from by calling
// shipFolder or startServer before LoadScene; with neither, only built-in scenes are used.
class SceneChange : public testing_support::GameResourcesTest {
protected:
    void SetUp() override {
        GameResourcesTest::SetUp();
        DataManager::Boot();
        streaming = dataDir / "StreamingAssets";
        engine::Application::streamingAssetsPath = streaming.string();
    }
    void TearDown() override {
        // The server goes first: its handlers use this fixture, and destroying a std::thread that
        // is still joinable ends the program.
        stopServer();
        engine::net::Http::Shutdown();
        engine::Settings::ClearOverrides();
        GameResourcesTest::TearDown();
    }
    // The park's bundle shipped as a folder beside its manifest.
    void shipFolder() {
        // The file that lists the bundles bears the name of the platform folder it lies in, and
        // the server uses the same layout.
        fs::path dir = streaming / "AssetBundles" / "Android";
        write(dir / "Android", R"({"bundles": ["parkscene-bundle"]})");
        write(dir / "parkscene-bundle" / "manifest.json", kBundleManifest);
        write(dir / "parkscene-bundle" / "Scenes" / "ParkScene.json", kParkScene);
    }
    void startServer() {
        server = std::make_unique<httplib::Server>();
        // Handlers run on the server's threads while the test runs on its own, hence the atomic
        // counter.
        server->Get("/pro/bundle/Android/0/Android", [this](const httplib::Request&, httplib::Response& r) {
            ++requests;
            r.set_content(R"({"bundles": ["parkscene-bundle"]})", "application/json");
        });
        server->Get("/pro/bundle/Android/0/parkscene-bundle", [this](const httplib::Request&, httplib::Response& r) {
            ++requests;
            r.set_content(zipOf({{"manifest.json", kBundleManifest}, {"Scenes/ParkScene.json", kParkScene}}),
                          "application/zip");
        });
        // The first start takes a free port and keeps it. A later start in the same test binds
        // that port again, so an address the game already holds becomes reachable once more.
        if (port == 0) port = server->bind_to_any_port("127.0.0.1");
        else server->bind_to_port("127.0.0.1", port);
        // listen_after_bind blocks until the server is stopped, so it needs its own thread. The
        // loop after it waits until the server runs, otherwise a request or a stop could come too
        // early.
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine::Settings::Set(GameAssetBundleManager::kServerSetting, "http://127.0.0.1:" + std::to_string(port) + "/");
    }
    // Calls may repeat, since reset leaves no server for the second one. The order matters: stop
    // makes the listening call return, join waits for that, and only then is the server destroyed.
    void stopServer() {
        if (!server) return;
        server->stop();
        if (thread.joinable()) thread.join();
        server.reset();
    }
    std::string scene() const { return engine::SceneManager::GetActiveScene().name; }
    // Looked up afresh on each call, as a scene change can take the controller away. Callers in a
    // loop check for null.
    LoadInTransitionController* transition() {
        return engine::FindObjectOfType<LoadInTransitionController>();
    }
    // Frames until the condition holds (real waits too: downloads answer on a worker).
    bool pump(const std::function<bool()>& done, int frames = 1500) {
        // The condition is tested before each step and once more after the last, so a change made
        // by the final frame still counts.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            engine::harness::StepFrames(1);
            // Sleeping only while a request is pending gives the worker real time without slowing
            // down folder loads. At the default 1500 frames the sleeps alone allow about three
            // seconds.
            if (engine::net::Http::Pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    bool until(const std::string& name) {
        return pump([&] { return scene() == name; });
    }

    fs::path streaming;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    // 0 means that no port has been chosen yet. The value outlives stopServer on purpose, for the
    // restart.
    int port = 0;
    std::atomic<int> requests{0};
};

TEST_F(SceneChange, TheBarnBecomesItsTutorialUntilItWasShown) {
    struct Case {
        const char* scene;
        int shown;
        const char* target;
    };
    // The flag matters for the barn alone: the village keeps its own name although its case has 0
    // as well.
    for (const Case c : {Case{"AnimalScene", 0, "AnimalTutorialScene"}, Case{"AnimalScene", 1, "AnimalScene"},
                         Case{"VillageScene", 0, "VillageScene"}}) {
        DataManager::Slot()->IsShowAnimalTutorial = c.shown;
        ScreenController::LoadScene(c.scene);
        // The target is settled inside the LoadScene call, so it can be checked before a frame
        // runs.
        EXPECT_EQ(ScreenController::sceneToLoad, c.target);
        frames(1);
        EXPECT_EQ(scene(), "Transition") << "through the loading scene";
    }
}

TEST_F(SceneChange, TheLabelCountsUpToAHundredBeforeABuiltInSceneReplacesIt) {
    ScreenController::LoadScene("VillageScene");
    std::vector<std::string> labels;
    for (int i = 0; i < 20 && scene() != "VillageScene"; ++i) {
        frames(1);
        // A label is stored only when it differs from the last one, so the list does not depend on
        // how many frames each stays up.
        if (auto* t = transition(); t && (labels.empty() || labels.back() != t->label())) labels.push_back(t->label());
    }
    EXPECT_EQ(scene(), "VillageScene");
    // The comparison is exact, down to the space after 100.
    EXPECT_EQ(labels, (std::vector<std::string>{"%: 0", "%: 90", "%: 100 "}));
}

TEST_F(SceneChange, AShippedBundleFolderLoadsTheScene) {
    shipFolder();
    ScreenController::LoadScene("ParkScene");
    ASSERT_TRUE(until("ParkScene"));
    EXPECT_NE(engine::GameObject::Find("ParkMarker"), nullptr);
    // The source ends in a slash, so that file names can be appended directly.
    EXPECT_EQ(GameAssetBundleManager::source,
              "file:///" + streaming.string() + "/AssetBundles/Android/");
    EXPECT_TRUE(GameAssetBundleManager::isInit);
    EXPECT_EQ(GameAssetBundleManager::BundleNameOf("ParkScene"), "parkscene-bundle");
}

TEST_F(SceneChange, OfflineTheSceneWaitsAndLoadsOnceAfterAReturnOnline) {
    shipFolder();
    engine::Device::SetReachable(false);
    ScreenController::LoadScene("ParkScene");
    frames(3);
    ASSERT_NE(transition(), nullptr);
    // Comparing with TextManager's text keeps the test independent of the wording and the
    // language.
    EXPECT_EQ(transition()->label(), TextManager::GetText("InternetRequire"));
    // A pause followed by its end plays the player leaving the application and coming back, which
    // is what makes the waiting scene try again.
    engine::World::Get().SendApplicationPause(true);
    engine::World::Get().SendApplicationPause(false);
    frames(3);
    EXPECT_EQ(scene(), "Transition") << "still offline: it keeps waiting";
    engine::Device::SetReachable(true);
    engine::World::Get().SendApplicationPause(true);
    engine::World::Get().SendApplicationPause(false);
    // Checked with no frame in between: the return itself starts the load.
    EXPECT_TRUE(transition()->isLoading);
    // A second return while the load runs starts nothing new.
    const size_t routines = engine::World::Get().RoutineCount();
    engine::World::Get().SendApplicationPause(false);
    EXPECT_EQ(engine::World::Get().RoutineCount(), routines);
    ASSERT_TRUE(until("ParkScene"));
}

TEST_F(SceneChange, ABundleServerOnLoopbackServesTheScene) {
    startServer();
    ScreenController::LoadScene("ParkScene");
    ASSERT_TRUE(until("ParkScene"));
    EXPECT_NE(engine::GameObject::Find("ParkMarker"), nullptr);
    EXPECT_EQ(GameAssetBundleManager::source, "http://127.0.0.1:" + std::to_string(port) + "/pro/bundle/Android/0/");
    // Two requests in all, the manifest and the zip. Going to the village and back must not raise
    // the number.
    EXPECT_EQ(requests.load(), 2) << "the manifest and the bundle";
    // Once fetched, a bundle is kept for the run.
    ScreenController::LoadScene("VillageScene");
    ASSERT_TRUE(until("VillageScene"));
    ScreenController::LoadScene("ParkScene");
    ASSERT_TRUE(until("ParkScene"));
    EXPECT_EQ(requests.load(), 2);
}

TEST_F(SceneChange, AManifestThatDidNotLoadIsTriedAgainOnTheNextReturn) {
    startServer();
    // Starting once sets the address and picks the port; stopping then makes the connection fail
    // while the device still counts as reachable.
    stopServer();  // the address is known, nothing answers
    ScreenController::LoadScene("ParkScene");
    // The failure arrives from a worker after some frames, so the test waits for both signs of it:
    // loading has ended and the label asks for the network.
    ASSERT_TRUE(pump([&] {
        return transition() && !transition()->isLoading &&
               transition()->label() == TextManager::GetText("InternetRequire");
    }));
    // A failed manifest must not count as initialised, or the next return would not fetch it
    // again.
    EXPECT_FALSE(GameAssetBundleManager::isInit);
    EXPECT_EQ(transition()->label(), TextManager::GetText("InternetRequire"));
    startServer();
    engine::World::Get().SendApplicationPause(true);
    engine::World::Get().SendApplicationPause(false);
    ASSERT_TRUE(until("ParkScene"));
    EXPECT_TRUE(GameAssetBundleManager::isInit);
}

TEST_F(SceneChange, ASceneNoBundleHoldsShowsThatItNeedsTheNetwork) {
    shipFolder();
    // The shipped manifest lists the park alone. The device is online here, yet the label is the
    // same as offline.
    ScreenController::LoadScene("AvatarScene");
    // There is no event to wait for, so a fixed number of frames shows that the scene stays where
    // it is.
    for (int i = 0; i < 20; ++i) frames(1);
    EXPECT_EQ(scene(), "Transition");
    ASSERT_NE(transition(), nullptr);
    EXPECT_FALSE(transition()->isLoading);
    EXPECT_EQ(transition()->label(), TextManager::GetText("InternetRequire"));
}

// ---- bundles themselves ----

class Bundles : public testing_support::EngineTest {};

TEST_F(Bundles, NamesThatClimbOutAreRefused) {
    // Each part between slashes must be a real name: empty parts, single dots and double dots are
    // refused wherever they stand, as are backslashes and a leading or trailing slash. Dots within
    // a name are fine.
    for (const char* bad : {"", "../x", "a/../../x", "/etc/passwd", "a//b", "a/./b", "a\\b", "dir/"})
        EXPECT_FALSE(engine::AssetBundle::IsSafeEntry(bad)) << bad;
    for (const char* good : {"manifest.json", "Scenes/ParkScene.json", "a.b/c-d_e"})
        EXPECT_TRUE(engine::AssetBundle::IsSafeEntry(good)) << good;
    // A bundle name is a single part, so it is held to more than an entry: no slash at all, no
    // leading dot and no space.
    for (const char* bad : {"", "../up", "a/b", ".hidden", "x y"})
        EXPECT_FALSE(engine::AssetBundleManager::IsBundleName(bad)) << bad;
}

TEST_F(Bundles, AZipOrAFolderReadsOnlyInsideItself) {
    std::string error;
    // One bad path does not spoil the bundle. It opens, "Out" is refused when it is asked for, and
    // "In" still loads.
    auto zipped = engine::AssetBundle::OpenZip(
        zipOf({{"manifest.json", R"({"scenes": {"Out": "../secret.json", "In": "s.json"}})"}, {"s.json", "{\"objects\": []}"}}),
        error);
    ASSERT_NE(zipped, nullptr) << error;
    EXPECT_FALSE(zipped->LoadScene("Out", error).has_value());
    EXPECT_TRUE(zipped->LoadScene("In", error).has_value()) << error;
    EXPECT_EQ(engine::AssetBundle::OpenZip("not a zip", error), nullptr);

    fs::path root = dataDir / "bundle";
    write(root / "manifest.json", R"({"scenes": {"Linked": "link.json"}})");
    // The target is a valid scene, so the refusal below cannot come from its content.
    write(dataDir / "outside.json", "{\"objects\": []}");
    // The link's own name is harmless and would pass the name check, so the reader has to look at
    // where it leads.
    fs::create_symlink(dataDir / "outside.json", root / "link.json");
    auto folder = engine::AssetBundle::OpenFolder(root.string(), error);
    ASSERT_NE(folder, nullptr) << error;
    EXPECT_FALSE(folder->LoadScene("Linked", error).has_value()) << "a link out of the folder is not followed";
    EXPECT_EQ(engine::AssetBundle::OpenFolder((dataDir / "none").string(), error), nullptr);
}

TEST_F(Bundles, NoRequestWithoutAManifestOrForABundleItDoesNotList) {
    // Nothing has been initialised yet, so even a name that is listed later gets no request.
    EXPECT_EQ(engine::AssetBundleManager::LoadLevelAsync("parkscene-bundle", "ParkScene", false), nullptr);
    fs::path dir = dataDir / "AssetBundles" / "Android";
    write(dir / "Android", R"({"bundles": ["parkscene-bundle"]})");
    engine::AssetBundleManager::SetSourceAssetBundleURL("file://" + dir.string());
    auto init = engine::AssetBundleManager::Initialize("Android");
    frames(2);
    ASSERT_TRUE(init->IsDone());
    EXPECT_FALSE(init->failed);
    // With the manifest loaded, an unlisted name is still turned down at the call, with null and
    // not with a request that fails later.
    EXPECT_EQ(engine::AssetBundleManager::LoadLevelAsync("other-bundle", "Other", false), nullptr);
    // Only the manifest was written, no bundle folder. A listed name is enough to get a request
    // object, which is all that is checked here.
    EXPECT_NE(engine::AssetBundleManager::LoadLevelAsync("parkscene-bundle", "ParkScene", true), nullptr)
        << "beside the open scene too";
    EXPECT_NE(engine::AssetBundleManager::LoadLevelAsync("parkscene-bundle", "ParkScene", false), nullptr);
}

}  // namespace
