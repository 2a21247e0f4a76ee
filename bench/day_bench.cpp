// The day change on the records: the one-day advance as the tip's OK runs it
// (the chest, gift and elf resets, the calendar step with its weather and
// daily values, the new day's letter, every nightly step of the world through
// its hooks: the field's pass over a busy field, boosters, and the hooks still
// empty), without the fade or the scene load; and the save that follows it.
// Each iteration puts the same day back, so the figure includes that copy.
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "engine/base/Application.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "events/MailBoxManager.h"
#include "shell/SpecialItemManager.h"
#include "shell/TimeManager.h"
#include "village/GameUnlockSystem.h"

namespace {

using Brindle::DataManager;
using Brindle::TimeManager;

struct DayFixture {
    std::filesystem::path dir;
    std::vector<Brindle::FarmTile> field;
    Brindle::ProfileSlot day;
    DayFixture() {
        dir = std::filesystem::temp_directory_path() / ("farm-bench-day-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::harness::Options o;
        o.dataDir = dir.string();
        o.resources = engine::Application::LocateResources("");
        o.seed = 1;
        engine::harness::Boot(o);
        DataManager::Boot();
        for (const char* f : {"FarmTile2", "FarmTile3", "FarmTile4"}) Brindle::GameUnlockSystem::SetAvailable(f, "true");
        for (int i = 0; i < 70; ++i) {
            const int x = i / 10, y = i % 10;
            field.emplace_back(x, y, i % 2 ? "Wet" : "Dug", "Plant", "Corn", "Corn2", 3, "None", 0, 0);
        }
        Brindle::SpecialItemManager::CreateSpecialData("coin", 2, 30);
        day = *DataManager::Slot();
        day.Day = 9;  // a dated letter comes on day 10 of Summer
        day.DayTime = 540.0f;
    }
    void restore() {
        DataManager::farm->tiles = field;
        *DataManager::Slot() = day;
        DataManager::mailProfile->mails.resize(1);
    }
    // The one-day advance of the tip's OK, on the records (its steps as TimeManager::EndingDay runs them).
    static void advance() {
        TimeManager::BeginDayChange();
        TimeManager::StepCalendar();
        Brindle::MailBoxManager::AddMailToBox();
        TimeManager::DayHooks(1);
        TimeManager::FinishDayChange();
    }
    ~DayFixture() {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_DayAdvanceOnTheRecords(benchmark::State& state) {
    DayFixture f;
    for (auto _ : state) {
        f.restore();
        DayFixture::advance();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DayAdvanceOnTheRecords)->Unit(benchmark::kMicrosecond);

void BM_DayAdvanceRestoreOnly(benchmark::State& state) {
    DayFixture f;
    for (auto _ : state) {
        f.restore();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DayAdvanceRestoreOnly)->Unit(benchmark::kMicrosecond);

// The save after the advance: every record the day changed is written.
void BM_SaveAfterTheDayAdvance(benchmark::State& state) {
    DayFixture f;
    DataManager::SaveProfile();
    for (auto _ : state) {
        f.restore();
        DayFixture::advance();
        DataManager::SaveProfile();
    }
}
BENCHMARK(BM_SaveAfterTheDayAdvance)->Unit(benchmark::kMicrosecond);

}  // namespace
