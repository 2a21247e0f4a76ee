// A game year as the harness plays it, as a whole process: the farm executable
// headless on bench/year_of_nights.txt (a new game, into the house, 120 nights
// in bed, each night's day-end flow and the house loaded again, then the
// calendar). Budget: 2 s.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

namespace {

void BM_YearOf120NightsByScript(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("farm-bench-year-" + std::to_string(::getpid()));
    const std::string out = dir.string() + ".out";
    const std::string command = std::string("'") + FARM_EXECUTABLE + "' --headless --seed 1 --data-dir '" +
                                dir.string() + "' --script '" + FARM_BENCH_DIR + "/year_of_nights.txt' > '" + out +
                                "' 2>&1";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the year's script failed (see the output beside the data folder)");
            return;
        }
    }
    // The last answer is the calendar of the morning after the 120th night.
    std::ifstream in(out);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    if (last.find("\"season\":1") == std::string::npos || last.find("\"year\":2") == std::string::npos)
        state.SkipWithError(("the year ended elsewhere: " + last).c_str());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::remove(out, ec);
}
BENCHMARK(BM_YearOf120NightsByScript)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
