// Making a clip's sound with the game's own generator, as the mixer does the
// first time a clip without an installed file plays (on the main loop).
#include <benchmark/benchmark.h>

#include "engine/audio/SoundGenerator.h"

using namespace engine;

namespace {

// A scene's tune when the music package or its soundfont is missing.
void BM_GenerateTune(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundGenerator::Make({"music"}, "Music/Summer", 44100));
}
BENCHMARK(BM_GenerateTune)->Unit(benchmark::kMillisecond);

// The longest effect and the longest ambience loop.
void BM_GenerateEffect(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundGenerator::Make({"chime"}, "Effect/Collect", 44100));
}
BENCHMARK(BM_GenerateEffect)->Unit(benchmark::kMillisecond);

void BM_GenerateAmbience(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundGenerator::Make({"rain"}, "Effect/Rain", 44100));
}
BENCHMARK(BM_GenerateAmbience)->Unit(benchmark::kMillisecond);

}  // namespace
