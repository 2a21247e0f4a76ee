// Reading JSON from outside: a list of n rows and of 2n rows (the second
// should take about twice the first: the reader is linear), and a whole 27 MB
// record read into its class (budget 1 s).
#include <string>

#include <benchmark/benchmark.h>

#include "data/records/GoodsProfiles.h"
#include "engine/io/JsonText.h"

namespace {

// Rows shaped as a record's: a few texts and numbers each.
std::string rows(int n, const std::string& sender) {
    std::string t = R"({"mails":[)";
    t.reserve(static_cast<size_t>(n) * (60 + sender.size()));
    for (int i = 0; i < n; ++i) {
        if (i) t += ',';
        t += R"({"id":")" + std::to_string(i) + R"(_Mayor","sender":")" + sender + R"(","asRead":"false"})";
    }
    return t + "]}";
}

void BM_ParseJsonRows(benchmark::State& state) {
    const std::string text = rows(static_cast<int>(state.range(0)), "Mayor");
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJson(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseJsonRows)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_ReadRecord27MB(benchmark::State& state) {
    // As many letters as the mailbox may hold, each with a long sender text.
    const std::string text = rows(static_cast<int>(Brindle::kTableRows), std::string(2650, 'm'));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    for (auto _ : state) {
        Brindle::MailProfile mail;
        engine::ReadReport problems;
        bool read = mail.TryInit(text, Brindle::TextForm::JsonOnly, nullptr, &problems);
        if (!read || !problems.ok() || mail.mails.size() != Brindle::kTableRows) state.SkipWithError("not read whole");
        benchmark::DoNotOptimize(mail);
    }
}
BENCHMARK(BM_ReadRecord27MB)->Unit(benchmark::kMillisecond);

}  // namespace
