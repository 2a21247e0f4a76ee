// The social screen and its stand-in: filling one list page of ten friend
// rows on the loaded "SocialScene" (budget 0.5 ms), and farm-social answering
// the profile query of a player with 100 friends, handed to the service
// without a socket (budget 5 ms).
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "online/Social.h"
#include "events/SocialInterfaceManager.h"
#include "services/social/SocialService.h"

namespace {

using engine::Json;

// Each timed pass rebinds the ten rows of one gift page, while booting, loading the scene and
// building the friend list stay outside the loop. The data folder carries the process id, so
// parallel runs do not share saved state.
void BM_FillAFriendPageOfTenRows(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("farm-bench-social-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::harness::Options o;
    o.dataDir = dir.string();
    o.resources = engine::Application::LocateResources("");
    o.seed = 1;
    engine::harness::Boot(o);
    // The registry is booted after the harness because its Awake reads the persistent data path
    // and opens the record store while it is being created.
    Brindle::DataManager::Boot();
    Brindle::TextManager::Init();
    if (!engine::SceneManager::LoadSceneNow("SocialScene")) {
        state.SkipWithError("no social scene");
        return;
    }
    engine::harness::StepFrames(2);
    Brindle::SocialInterfaceManager* screen = Brindle::SocialInterfaceManager::Instance();
    Brindle::Social::Info.topFriends.clear();
    // With ten rows to a page, 35 friends give pages 0, 1 and 2 a full set (friends 0 to 29). The
    // last five would make a short fourth page, which the loop below never asks for.
    for (int i = 0; i < 35; ++i) {
        Brindle::UserInfo u;
        u.socialId = std::to_string(1000 + i);
        u.firstName = "Friend";
        u.lastName = "Number " + std::to_string(i);
        Brindle::Social::Info.topFriends.push_back(u);
    }
    int page = 0;
    for (auto _ : state) {
        screen->sendGiftPage = page;
        screen->SetSendGiftPage();
        page = (page + 1) % 3;  // full pages, refilled
    }
    // The order matters: the world reset also closes the record store through the registry's reset
    // hook, then the preferences are closed, and only then is the folder under both deleted. The
    // error code keeps a failed delete from throwing.
    engine::World::Get().Reset();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FillAFriendPageOfTenRows)->Unit(benchmark::kMicrosecond);

// Accounts and login are set up once, so the loop times only the profile query, from request to
// finished body.
void BM_StandInAnswersMeWith100Friends(benchmark::State& state) {
    Json accounts = Json::array();
    Json friends = Json::array();
    for (int i = 0; i < 100; ++i) friends.push_back(std::to_string(2000 + i));
    accounts.push_back(Json{{"id", "1"}, {"user", "me"}, {"password", "pw"}, {"first_name", "Me"}, {"last_name", "Myself"},
                            {"email", "me@x.org"}, {"friends", friends}});
    // These ids must match the friend list above, 2000 to 2099, so that each friend of account 1
    // has an account with a name to look up.
    for (int i = 0; i < 100; ++i)
        accounts.push_back(Json{{"id", std::to_string(2000 + i)}, {"user", "u" + std::to_string(i)}, {"password", "pw"},
                                {"first_name", "Friend"}, {"last_name", std::to_string(i)}});
    farmsocial::SocialService service{farmsocial::Options{}};
    std::string why;
    if (!service.SetAccounts(Json{{"accounts", accounts}}, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    farmcloud::CloudRequest login;
    login.method = "POST";
    login.target = "/oauth/login";
    login.body = R"({"user": "me", "password": "pw", "permissions": ["public_profile", "email", "user_friends"]})";
    const auto token = engine::ParseJson(service.Handle(login).body);
    farmcloud::CloudRequest me;
    me.method = "GET";
    // The nested friends fields make the answer carry a first and last name for the friends too,
    // so its cost grows with the friend list.
    me.target = "/me?fields=first_name,last_name,email,friends.fields(first_name,last_name)";
    me.headers["authorization"] = "Bearer " + (*token)["access_token"].get<std::string>();
    for (auto _ : state) {
        farmcloud::CloudResponse r = service.Handle(me);
        benchmark::DoNotOptimize(r.body);
        // Checked on every pass, so that a quick refusal is not timed as if it were a full
        // profile.
        if (r.status != 200) {
            state.SkipWithError("the profile was refused");
            return;
        }
    }
}
BENCHMARK(BM_StandInAnswersMeWith100Friends)->Unit(benchmark::kMicrosecond);

}  // namespace
