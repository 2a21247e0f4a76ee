// One boss packet written by the master and read by another client: the
// record's XML form, the flag and the next spawn, then the strict reading.
#include <benchmark/benchmark.h>

#include "park/BossPumpkinSyncScript.h"
#include "park/PumpkinData.h"
#include "park/UtcTicks.h"

namespace {

void BM_BossPacketWriteAndRead(benchmark::State& state) {
    Brindle::PumpkinData master({12.34f, 0.0f, -5.67f}, 17);
    Brindle::PumpkinData received;
    const int64_t next = Brindle::UtcTicks::FromUnix(1'800'000'000);
    for (auto _ : state) {
        std::vector<engine::net::RoomValue> packet{master.GetXML(), true, next};
        bool active = false;
        int64_t nextSpawn = 0;
        const bool ok = Brindle::BossPumpkinSyncScript::ReadPacket(packet, received, active, nextSpawn);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(received.hp);
    }
    if (received.hp != 17) state.SkipWithError("the packet did not read back");
}
BENCHMARK(BM_BossPacketWriteAndRead)->Unit(benchmark::kMicrosecond);

}  // namespace
