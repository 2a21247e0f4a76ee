/*
 * Turns a JSON file into one flat object of texts, or into a 500 answer when that fails.
 */
#include "services/remoteconfig/RemoteConfigService.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace farmremote {

standin::Response Answer(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error or an empty file gives a discarded value, which is no
    // object and so ends in the 500 below.
    nlohmann::json values = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || !values.is_object())
        return {500, R"({"error":"the values file cannot be read as a JSON object"})", "application/json"};
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [k, v] : values.items()) entries[k] = v.is_string() ? v.get<std::string>() : v.dump();
    return {200, nlohmann::json{{"entries", entries}, {"state", "UPDATE"}}.dump(), "application/json"};
}

}  // namespace farmremote
