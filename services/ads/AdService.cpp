/*
 * Answers the ad client's HTTP calls from memory: load requests for two networks, event reports,
 * and admin calls that read the events or change how a network answers. Handle picks the branch by
 * method and path, and load turns a network's configured fill into a response. The fills, the ad
 * counter and the event list are shared between threads under one mutex.
 */
#include "services/ads/AdService.h"

#include <sstream>

namespace farmads {

namespace {
standin::Response json(int status, const nlohmann::json& body) { return {status, body.dump(), "application/json"}; }
standin::Response error(int status, const std::string& why) { return json(status, {{"error", why}}); }
bool validFill(const std::string& f) { return f == "fill" || f == "empty" || f == "error"; }
bool validNetwork(const std::string& n) { return n == "admob" || n == "placement"; }
}  // namespace

// Entries are written as they are read, so after a false return `fills` may already hold the ones
// before the bad entry. Networks not named keep their value, a repeated one takes the last, and
// spaces are not trimmed: "admob =fill" is refused.
bool AdService::ParseFills(const std::string& text, std::map<std::string, std::string>& fills) {
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const size_t eq = part.find('=');
        if (eq == std::string::npos) return false;
        const std::string n = part.substr(0, eq), f = part.substr(eq + 1);
        if (!validNetwork(n) || !validFill(f)) return false;
        fills[n] = f;
    }
    return true;
}

standin::Response AdService::load(const std::string& network, const std::string& id) {
    // An id of 200 characters passes and 201 gets a 400. Beyond this check the id does not affect
    // the answer.
    if (id.empty() || id.size() > 200) return error(400, "no unit or placement named");
    std::lock_guard<std::mutex> lock(mutex_);
    // The lookup inserts a missing network, which is a write and needs the lock. Such an empty
    // value then behaves like "fill".
    const std::string fill = options_.fill[network];
    if (fill == "error") return error(503, "the network is down");
    if (fill == "empty") return {204, "", "application/json"};
    // The counter is shared by both networks and grows on filled requests alone: "admob-1" can be
    // followed by "placement-2".
    return json(200, {{"ad", network + "-" + std::to_string(++issued_)}, {"seconds", options_.videoSeconds}});
}

standin::Response AdService::Handle(const standin::Request& r) {
    auto q = [&](const char* k) {
        auto it = r.query.find(k);
        return it == r.query.end() ? std::string() : it->second;
    };
    // load takes the mutex itself, and std::mutex is not recursive, so it must be called before
    // any lock is held here. A missing parameter arrives as an empty string and gets its 400.
    if (r.method == "GET" && r.path == "/admob/v1/load") return load("admob", q("unit"));
    if (r.method == "GET" && r.path == "/placement/v1/load") return load("placement", q("placement"));
    if (r.method == "POST" && r.path == "/v1/events") {
        // With exceptions turned off, malformed JSON yields a value that is not an object, so the
        // next test answers 400.
        nlohmann::json e = nlohmann::json::parse(r.body, nullptr, false);
        if (!e.is_object() || !e.value("network", nlohmann::json()).is_string() ||
            !e.value("event", nlohmann::json()).is_string())
            return error(400, "an event is {\"network\", \"ad\", \"event\"}");
        std::lock_guard<std::mutex> lock(mutex_);
        // Caps memory: once 10000 events are held, later ones are not added.
        if (events_.size() < 10000)
            events_.push_back({{"network", e["network"]}, {"ad", e.value("ad", "")}, {"event", e["event"]}});
        return json(200, {{"recorded", true}});
    }
    // With admin off these paths fall through to the same 404 as an unknown call.
    if (options_.admin && r.path.rfind("/_admin/", 0) == 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (r.method == "GET" && r.path == "/_admin/events") return json(200, events_);
        if (r.method == "GET" && r.path == "/_admin/fill") return json(200, options_.fill);
        if (r.method == "POST" && r.path == "/_admin/fill") {
            nlohmann::json b = nlohmann::json::parse(r.body, nullptr, false);
            const std::string n = b.is_object() ? b.value("network", "") : "";
            const std::string f = b.is_object() ? b.value("fill", "") : "";
            if (!validNetwork(n) || !validFill(f)) return error(400, "{\"network\": admob|placement, \"fill\": fill|empty|error}");
            // Takes effect at the network's next load request.
            options_.fill[n] = f;
            return json(200, options_.fill);
        }
    }
    return error(404, "no such call");
}

}  // namespace farmads
