#pragma once
// The local ad network: two rewarded-video networks (the mobile-ads kind by
// unit, the placement kind by placement), what each has to fill a request
// with, and the events the client reports. Thread-safe; the server's threads
// call Handle.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/common/Loopback.h"

namespace farmads {

struct Options {
    std::map<std::string, std::string> fill{{"admob", "fill"}, {"placement", "fill"}};  // fill, empty, error
    double videoSeconds = 5.0;
    bool admin = false;
};

class AdService {
public:
    explicit AdService(Options o) : options_(std::move(o)) {}
    standin::Response Handle(const standin::Request& r);
    // "admob=fill,placement=empty" into the fills; false on a bad text.
    static bool ParseFills(const std::string& text, std::map<std::string, std::string>& fills);

private:
    standin::Response load(const std::string& network, const std::string& id);
    Options options_;
    std::mutex mutex_;
    int issued_ = 0;
    nlohmann::json events_ = nlohmann::json::array();
};

}  // namespace farmads
