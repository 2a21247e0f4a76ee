// The gem shop's figures: checking and granting one store receipt, the save
// with it (the store's acknowledgement answered at once: the figure is the
// game's own work; goal 0.5 ms), the check alone (the frame a receipt arrives
// in: the grant comes in the frame of the store's answer), and the purchase
// event's labels over six packs (FetchComplete, budget 0.2 ms).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include <benchmark/benchmark.h>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/harness/Script.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "engine/store/Store.h"
#include "events/IAPInterfaceManager.h"
#include "events/PurchaseGrants.h"
#include "online/RemoteConfig.h"
#include "services/store/StoreService.h"

namespace {

struct ShopFixture {
    std::filesystem::path dir;
    ShopFixture() {
        dir = std::filesystem::temp_directory_path() / ("farm-bench-shop-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::harness::Options o;
        o.dataDir = dir.string();
        o.resources = engine::Application::LocateResources("");
        o.seed = 1;
        engine::harness::Boot(o);
        Brindle::DataManager::Boot();
        Brindle::TextManager::Init();
        // Nothing goes to a store: the figure is the game's own work.
        engine::Settings::Set("services.store.url", "http://127.0.0.1:9");
    }
    ~ShopFixture() {
        engine::net::Http::Shutdown();
        engine::Settings::ClearOverrides();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The local store that signs the receipts, and the grants installed.
struct ReceiptFixture : ShopFixture {
    farmstore::StoreService store{options()};
    std::string why;
    bool ready = store.Load(why);
    long long n = 0;

    ReceiptFixture() { Brindle::PurchaseGrants::Install(); }
    static farmstore::Options options() {
        farmstore::Options o;
        o.catalogFile = engine::Application::resourcesPath + "/IAPProductCatalog.json";
        o.keyFile = std::string(FARM_STORE_DEV_KEY);
        return o;
    }
    // A new purchase of the first pack by the signed-in store account.
    engine::store::Receipt next() {
        const auto r = store.Receipt({{"transactionId", "B" + std::to_string(++n)},
                                      {"productId", "com.brindle.farm.gem1"},
                                      {"account", engine::store::Store::Account()},
                                      {"purchaseTime", n}});
        return {r["payload"].get<std::string>(), r["signature"].get<std::string>()};
    }
};

void BM_CheckAndGrantAReceipt(benchmark::State& state) {
    ReceiptFixture f;
    if (!f.ready) {
        state.SkipWithError(f.why.c_str());
        return;
    }
    engine::store::Store::acknowledger = [](const engine::store::PurchaseInfo&, std::function<void(int)> answer) {
        answer(200);
    };
    for (auto _ : state) {
        state.PauseTiming();
        const engine::store::Receipt receipt = f.next();
        state.ResumeTiming();
        engine::store::Store::Deliver(receipt);
        if (engine::store::Store::Last().outcome != "granted") {
            state.SkipWithError("the receipt was not granted");
            return;
        }
    }
}
BENCHMARK(BM_CheckAndGrantAReceipt)->Unit(benchmark::kMillisecond);

void BM_CheckAReceipt(benchmark::State& state) {
    ReceiptFixture f;
    if (!f.ready) {
        state.SkipWithError(f.why.c_str());
        return;
    }
    // The store's answer is held back until the check is timed.
    std::function<void(int)> held;
    engine::store::Store::acknowledger = [&held](const engine::store::PurchaseInfo&, std::function<void(int)> answer) {
        held = std::move(answer);
    };
    for (auto _ : state) {
        state.PauseTiming();
        const engine::store::Receipt receipt = f.next();
        state.ResumeTiming();
        const engine::store::Verdict v = engine::store::Store::Deliver(receipt);
        state.PauseTiming();
        if (v != engine::store::Verdict::Grant || !held) {
            state.SkipWithError("the receipt was not taken");
            return;
        }
        std::exchange(held, nullptr)(200);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CheckAReceipt)->Unit(benchmark::kMillisecond);

void BM_FetchCompleteOverSixPacks(benchmark::State& state) {
    ShopFixture f;
    std::ofstream(f.dir / "remote.json") << R"({"entries": {"inapp_event": "true", "gem1": "1.5", "gem2": "1.25",
        "gem3": "2", "gem4": "3", "gem5": "2.5", "gem6": "1", "inapp_event_text": "Sale"}, "state": "UPDATE"})";
    engine::Settings::Set(Brindle::RemoteConfig::kUrlSetting, "file://remote.json");
    engine::Instantiate("Template/HUD/PanelInApp");
    engine::harness::StepUntil([] { return Brindle::IAPInterfaceManager::instance &&
                                           Brindle::IAPInterfaceManager::instance->fetchDone; }, 5.0f);
    Brindle::IAPInterfaceManager* shop = Brindle::IAPInterfaceManager::instance;
    if (!shop || !shop->inappEvent) {
        state.SkipWithError("the shop did not see the event");
        return;
    }
    for (auto _ : state) shop->FetchComplete(true);
}
BENCHMARK(BM_FetchCompleteOverSixPacks)->Unit(benchmark::kMicrosecond);

}  // namespace
