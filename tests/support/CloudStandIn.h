#pragma once
// The cloud stand-in in the test's own process, on a free loopback port, with
// the game's cloud settings pointing at it. Stopped with the fixture: nothing
// outlives the test.
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/harness/Script.h"
#include "engine/io/JsonText.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "services/cloud/CloudService.h"
#include "services/cloud/HttpFront.h"

namespace testing_support {

class CloudStandIn {
public:
    explicit CloudStandIn(farmcloud::Options o = defaults()) : service(std::move(o)), front(service) {
        front.Bind(0);
        front.Start();
        base = "http://127.0.0.1:" + std::to_string(front.port());
        engine::Settings::Set("cloudFunctionsUrl", base + "/functions");
        engine::Settings::Set("services.firebase.databaseUrl", base + "/db");
        engine::Settings::Set("services.firebase.authUrl", base + "/auth");
        engine::Settings::Set("services.leaderboard.webURL", base + "/leaderboard");
        engine::Settings::Set("services.parse.server", base + "/parse");
        engine::Settings::Set("services.cloud.adminUrl", base + "/_admin");
    }
    ~CloudStandIn() {
        front.Stop();
        engine::net::Http::Shutdown();
    }

    static farmcloud::Options defaults() {
        farmcloud::Options o;
        o.admin = true;
        o.testIdentities = true;
        o.giftDelaySeconds = 60;
        o.parseApplicationId = "brindle-farm-local";
        o.parseRestApiKey = "brindle-farm-local-rest";
        return o;
    }

    // A request handed to the service directly (no socket): the test side, rules checks.
    farmcloud::CloudResponse Call(const std::string& method, const std::string& target, const std::string& body = "",
                                  std::map<std::string, std::string> headers = {}) {
        farmcloud::CloudRequest r;
        r.method = method;
        r.target = target;
        r.body = body;
        r.headers = std::move(headers);
        return service.Handle(r);
    }
    engine::Json Json(const std::string& method, const std::string& target, const std::string& body = "") {
        return engine::ParseJson(Call(method, target, body).body).value_or(engine::Json());
    }
    // The node at a path, as stored (rules bypassed).
    engine::Json Dump(const std::string& path) { return Json("GET", "/_admin/db/" + path + ".json"); }

    farmcloud::CloudService service;
    farmcloud::HttpFront front;
    std::string base;
};

// Steps frames until the task has its value (each frame first takes the answers already sent).
template <class T>
T Await(const engine::Task<T>& task, float maxSeconds = 120.0f) {
    engine::harness::StepUntilAnswered([&] { return task.ready(); }, maxSeconds);
    if (!task.ready()) throw std::runtime_error("the task never got its value");
    return task.get();
}

}  // namespace testing_support
