// The farm's mailbox, headless: building the list of 200 letters (a row each
// from its template, the title cut to 30 characters, the sender's picture and
// the unread tag). Budget: 2 ms.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "events/MailBoxManager.h"

namespace {

using namespace Brindle;

// Holds the booted farm for the length of one benchmark; the destructor also runs when the
// benchmark returns early because the scene or the mailbox is missing.
struct Farm {
    std::filesystem::path dir;
    bool ok = false;
    Farm() {
        dir = std::filesystem::temp_directory_path() / ("farm-bench-mailbox-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::harness::Options o;
        o.dataDir = dir.string();
        o.resources = engine::Application::LocateResources("");
        o.seed = 1;
        engine::harness::Boot(o);
        DataManager::Boot();
        // Set before the load so that the scene comes up with this time of day.
        DataManager::Slot()->DayTime = 60.0f;
        ok = engine::SceneManager::LoadSceneNow("FarmScene");
        engine::harness::StepFrames(2);
    }
    ~Farm() {
        engine::World::Get().Reset();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The three kinds of sender, every other letter unread.
void fillBox(int letters) {
    // The two arrays are parallel: the same i % 3 picks an id and its sender, so entries must be
    // added or moved in both.
    static const char* senders[] = {"Tida", "ShopSeeds", "FlowerBouquet_Tida"};
    static const char* ids[] = {"112012_Tida", "1012012_ShopSeeds", "FlowerBouquet_Tida"};
    auto& mails = DataManager::mailProfile->mails;
    mails.clear();
    // Sender and read flag cycle separately and the mix repeats every 6 letters: letter 0 is from
    // Tida and unread, letter 3 is from Tida and read. Of 200 letters, the 100 even ones are
    // unread.
    for (int i = 0; i < letters; ++i) mails.emplace_back(ids[i % 3], senders[i % 3], i % 2 ? "true" : "false");
}

void BM_MailboxList200Letters(benchmark::State& state) {
    Farm farm;
    MailBoxManager* box = MailBoxManager::Instance();
    if (!farm.ok || !box) {
        state.SkipWithError("the farm has no mailbox");
        return;
    }
    fillBox(200);
    for (auto _ : state) {
        // Clearing the previous list is kept off the clock. The rows are destroyed before the list
        // is emptied, since the list holds the pointers needed to reach them, and the frame
        // stepped afterwards deals with the destroyed rows before the timer resumes.
        state.PauseTiming();
        for (engine::GameObject* row : box->ListTitle) engine::Destroy(row);
        box->ListTitle.clear();
        engine::harness::StepFrames(1);
        state.ResumeTiming();
        box->BuildList();
    }
    // Read after the last build, so it should show 200, one row for each letter.
    state.counters["rows"] = static_cast<double>(box->ListTitle.size());
}
BENCHMARK(BM_MailboxList200Letters)->Unit(benchmark::kMillisecond);

}  // namespace
