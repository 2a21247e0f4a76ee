// The cloud against its stand-in: a cloud save of the packaged profile by the
// database agent over loopback (signed in, the request built, the rules
// checked, the answer handed to the main loop; budget 30 ms), one read that
// the stand-in checks against its rules, handed to the service without a
// socket (budget 1 ms), and one player's save of 50 KB written among 10,000
// players' saves of that size, stored on the disk before it is answered
// (budget 5 ms).
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/harness/Script.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "online/Cloud.h"
#include "online/CloudSave.h"
#include "online/Social.h"
#include "online/agents/FacebookSocial.h"
#include "online/agents/FirebaseCloud.h"
#include "services/cloud/CloudService.h"
#include "services/cloud/HttpFront.h"

namespace {

using engine::Json;

// Shared by both fixtures, whose sign-ins use access tokens of the form "test:NAME".
farmcloud::Options standInOptions() {
    farmcloud::Options o;
    o.testIdentities = true;
    return o;
}

struct CloudFixture {
    std::filesystem::path dir;
    // Declared before the front that is built on it, so it is constructed first and destroyed
    // last.
    farmcloud::CloudService service{standInOptions()};
    farmcloud::HttpFront front{service};

    CloudFixture() {
        // The process id keeps two runs at the same time apart, and the removal clears what an
        // earlier process with the same id left behind.
        dir = std::filesystem::temp_directory_path() / ("farm-bench-cloud-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::harness::Options o;
        o.dataDir = dir.string();
        o.resources = engine::Application::LocateResources("");
        o.seed = 1;
        engine::harness::Boot(o);
        Brindle::DataManager::Boot();
        // Port 0 lets the system choose a free one. The address below can therefore be built only
        // after binding, when port() gives the real number.
        front.Bind(0);
        front.Start();
        const std::string base = "http://127.0.0.1:" + std::to_string(front.port());
        // Set after the engine's boot and before the agents are created in signIn, so their
        // requests go to the loopback server.
        engine::Settings::Set("services.firebase.databaseUrl", base + "/db");
        engine::Settings::Set("services.firebase.authUrl", base + "/auth");
    }
    ~CloudFixture() {
        // The server stops first, then the HTTP worker. The preferences are closed before their
        // folder is deleted, and the error_code form keeps a failed deletion from throwing out of
        // the destructor.
        front.Stop();
        engine::net::Http::Shutdown();
        engine::Settings::ClearOverrides();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    template <class T>
    static bool await(const engine::Task<T>& task) {
        // Frames have to be stepped here because the answer is handed over on the main loop;
        // merely blocking would never see it. False means the limit of 30 passed without an
        // answer.
        engine::harness::StepUntilAnswered([&] { return task.ready(); }, 30.0f);
        return task.ready();
    }
    // Signs the player of the social id in through the agents, as a login does.
    bool signIn(const std::string& id) {
        Brindle::Cloud::Init(std::make_shared<Brindle::FirebaseCloud>());
        Brindle::Social::Init(std::make_shared<Brindle::FacebookSocial>());
        // Fills in by hand what a real login would have provided, and must be complete before
        // SubmitUser is called.
        Brindle::Social::Info.loggedIn = true;
        Brindle::Social::Info.network = "Facebook";
        Brindle::Social::Info.userId = id;
        Brindle::Social::Info.accessToken = "test:" + id;
        const auto user = Brindle::Social::SubmitUser();
        // get() is reached only when the task is ready, thanks to the short circuit.
        return await(user) && user.get().succeeded;
    }
    // A request handed to the service as its transport would.
    farmcloud::CloudResponse call(const std::string& method, const std::string& target, const std::string& body) {
        farmcloud::CloudRequest r;
        r.method = method;
        r.target = target;
        r.body = body;
        return service.Handle(r);
    }
};

// The library may call this several times with different iteration counts. Each call builds its
// own fixture and signs in again, outside the measured loop.
void BM_CloudSaveOfThePackagedProfile(benchmark::State& state) {
    CloudFixture f;
    if (!f.signIn("bench1")) {
        state.SkipWithError("the sign-in failed");
        return;
    }
    for (auto _ : state) {
        const auto saved = Brindle::Cloud::SaveProfile();
        // The wait is part of the measured time, so the figure covers the whole round trip
        // including the frames stepped meanwhile.
        if (!CloudFixture::await(saved) || !saved.get()) {
            state.SkipWithError("the cloud save failed");
            return;
        }
    }
}
BENCHMARK(BM_CloudSaveOfThePackagedProfile)->Unit(benchmark::kMillisecond);

void BM_RuleCheckedRead(benchmark::State& state) {
    CloudFixture f;
    const auto signedIn = engine::ParseJson(
        f.call("POST", "/auth/v1/accounts:signInWithIdp",
               engine::DumpJson(Json{{"postBody", "access_token=test:bench2&providerId=facebook.com"}}))
            .body);
    // Covers an answer that is not JSON as well as a refusal without a token, before the fields
    // are read below.
    if (!signedIn || !signedIn->is_object() || !signedIn->contains("idToken")) {
        state.SkipWithError("the sign-in failed");
        return;
    }
    const std::string uid = (*signedIn)["localId"].get<std::string>();
    const std::string token = (*signedIn)["idToken"].get<std::string>();
    const std::string save = engine::DumpJson(Json{{"PlayerProfile", {{"profile", {{{"Money", 500}}}}}}});
    // A small save is stored once before the timing, so that the reads have something to find.
    if (f.call("PUT", "/db/Save/" + uid + ".json?auth=" + token, save).status != 200) {
        state.SkipWithError("the save was refused");
        return;
    }
    // Built once outside the loop. It points at one record inside the save, not at the whole of
    // it.
    const std::string target = "/db/Save/" + uid + "/PlayerProfile.json?auth=" + token;
    for (auto _ : state) {
        farmcloud::CloudResponse r = f.call("GET", target, "");
        if (r.status != 200) {
            state.SkipWithError("the read was refused");
            return;
        }
        // Keeps the compiler from dropping a body that nothing else uses.
        benchmark::DoNotOptimize(r.body);
    }
}
BENCHMARK(BM_RuleCheckedRead)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// 10,000 players' saves of 50 KB in a stand-in's database file (500 MB), made
// once for the run: the packaged profile's cloud save, each grown to 50 KB.
struct CrowdedCloud {
    static constexpr int kPlayers = 10000;
    // 51,200 bytes is a lower bound: the save grows entry by entry and stops at the first one that
    // reaches or passes it.
    static constexpr size_t kSaveBytes = 50 * 1024;
    std::filesystem::path dir;
    // Held by pointer because its options need the folder made in the constructor, and so the
    // destructor can release it before deleting that folder.
    std::unique_ptr<farmcloud::CloudService> service;
    Json save;
    std::string uid, token;

    CrowdedCloud() {
        dir = std::filesystem::temp_directory_path() / ("farm-bench-crowd-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::harness::Options o;
        o.dataDir = (dir / "game").string();
        o.resources = engine::Application::LocateResources("");
        engine::harness::Boot(o);
        Brindle::DataManager::Boot();
        save = Brindle::CloudSave::Build();
        // Grown the way a save grows: longer lists in its records.
        for (int i = 0; engine::DumpJson(save).size() < kSaveBytes; ++i)
            save["MailProfile"]["grown"].push_back(Json{{"id", "Mail" + std::to_string(i)}, {"read", i % 2 == 0},
                                                        {"text", "A letter from the village, kept for years."}});
        farmcloud::Options opts = standInOptions();
        opts.dataFile = (dir / "cloud.sqlite").string();
        opts.admin = true;
        service = std::make_unique<farmcloud::CloudService>(opts);
        std::string why;
        if (!service->Load(why)) throw std::runtime_error(why);
        // The crowd, 200 saves a request.
        for (int from = 0; from < kPlayers; from += 200) {
            Json batch = Json::object();
            for (int p = from; p < from + 200 && p < kPlayers; ++p) batch["player" + std::to_string(p)] = save;
            // PATCH adds the named children beside those already there. A PUT to the same place
            // would replace the earlier batches.
            if (call("PATCH", "/_admin/db/Save.json", engine::DumpJson(batch)).status != 200)
                throw std::runtime_error("the crowd was not written");
        }
        const auto signedIn = engine::ParseJson(
            call("POST", "/auth/v1/accounts:signInWithIdp",
                 engine::DumpJson(Json{{"postBody", "access_token=test:crowd&providerId=facebook.com"}}))
                .body);
        uid = (*signedIn)["localId"].get<std::string>();
        token = (*signedIn)["idToken"].get<std::string>();
    }
    // The service goes first so that its database file is no longer in use when the folder is
    // removed.
    ~CrowdedCloud() {
        service.reset();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    farmcloud::CloudResponse call(const std::string& method, const std::string& target, const std::string& body) {
        farmcloud::CloudRequest r;
        r.method = method;
        r.target = target;
        r.body = body;
        return service->Handle(r);
    }
};

void BM_OneSaveAmongTenThousandPlayers(benchmark::State& state) {
    // Static, so the costly crowd is built on the first call, shared by later calls with other
    // iteration counts, and taken down when the program ends.
    static CrowdedCloud crowd;
    const std::string target = "/db/Save/" + crowd.uid + ".json?auth=" + crowd.token;
    int n = 0;
    for (auto _ : state) {
        // Changing the save and writing it out as text are kept out of the measurement; only the
        // PUT is timed.
        state.PauseTiming();
        crowd.save["PlayerProfile"]["benchRound"] = ++n;  // each write changes the save
        const std::string body = engine::DumpJson(crowd.save);
        state.ResumeTiming();
        if (crowd.call("PUT", target, body).status != 200) {
            state.SkipWithError("the save was refused");
            return;
        }
    }
    // Reports the real size after the loop, a little above the 51,200 bytes aimed at.
    state.counters["saveBytes"] = static_cast<double>(engine::DumpJson(crowd.save).size());
}
BENCHMARK(BM_OneSaveAmongTenThousandPlayers)->Unit(benchmark::kMillisecond);

}  // namespace
