#pragma once
// The ad, store and remote-configuration stand-ins in the test's own process,
// each on a free loopback port, with the game's settings pointing at them.
// Stopped with the object: nothing outlives the test.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "services/ads/AdService.h"
#include "services/common/Loopback.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "services/store/StoreService.h"

namespace testing_support {

class ServiceStandIns {
public:
    explicit ServiceStandIns(farmads::Options ads = adsDefaults(), std::string storeData = "")
        : dir_(std::filesystem::temp_directory_path() /
               // The process id keeps tests running side by side apart: under the
               // address sanitizer two processes give this object the same address.
               ("farm-standins-" + std::to_string(::getpid()) + "-" +
                std::to_string(reinterpret_cast<uintptr_t>(this)))),
          adService(std::move(ads)),
          store(storeOptions(storeData)),
          adServer([this](const standin::Request& r) { return adService.Handle(r); }),
          storeServer([this](const standin::Request& r) { return store.Handle(r); }),
          remoteServer([this](const standin::Request&) { return farmremote::Answer(valuesFile()); }) {
        std::filesystem::create_directories(dir_);
        SetValues("{}");
        std::string why;
        storeLoaded = store.Load(why);
        for (auto* s : {&adServer, &storeServer, &remoteServer}) {
            s->Bind(0);
            s->Start();
        }
        engine::Settings::Set("services.adnet.url", url(adServer));
        engine::Settings::Set("services.store.url", url(storeServer));
        engine::Settings::Set("services.remoteConfig.url", url(remoteServer) + "/v1/config");
    }
    ~ServiceStandIns() {
        for (auto* s : {&adServer, &storeServer, &remoteServer}) s->Stop();
        engine::net::Http::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static farmads::Options adsDefaults() {
        farmads::Options o;
        o.admin = true;
        return o;
    }
    static farmstore::Options storeOptions(const std::string& data) {
        farmstore::Options o;
        o.catalogFile = std::string(FARM_GAME_RESOURCES) + "/IAPProductCatalog.json";
        o.keyFile = std::string(FARM_STORE_DEV_KEY);
        o.dataFile = data;
        return o;
    }
    // The remote configuration's values file, read again at each fetch.
    void SetValues(const std::string& json) { std::ofstream(valuesFile(), std::ios::trunc) << json; }
    std::string valuesFile() const { return (dir_ / "values.json").string(); }
    std::string dir() const { return dir_.string(); }
    standin::Response Ads(const std::string& method, const std::string& path, const std::string& body = "") {
        standin::Request r;
        r.method = method;
        r.path = r.target = path;
        r.body = body;
        return adService.Handle(r);
    }

    static std::string url(const standin::LoopbackServer& s) { return "http://127.0.0.1:" + std::to_string(s.port()); }

    std::filesystem::path dir_;
    farmads::AdService adService;
    farmstore::StoreService store;
    bool storeLoaded = false;
    standin::LoopbackServer adServer, storeServer, remoteServer;
};

}  // namespace testing_support
