/*
 * Keeps recorded events in one process-wide list, oldest first, dropping the front entry when an
 * addition takes it past the limit of 1000.
 */
#include "engine/device/Analytics.h"

#include "engine/core/ClassState.h"

namespace engine {

namespace {
std::vector<Analytics::Event> events;
const ClassState resetEvents("Analytics", [] { events.clear(); });
}  // namespace

void Analytics::CustomEvent(const std::string& name, const Json& data) {
    events.push_back({name, data});
    if (events.size() > kKept) events.erase(events.begin());
}

const std::vector<Analytics::Event>& Analytics::Events() { return events; }

}  // namespace engine
