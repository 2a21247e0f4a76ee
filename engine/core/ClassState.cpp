#include "engine/core/ClassState.h"

namespace engine {

namespace {
struct Entry {
    std::string owner;
    std::function<void()> reset;
};
// A function-local table: registrations run during start-up, in any order of files.
std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}
}  // namespace

void ClassState::Register(const char* owner, std::function<void()> reset) {
    entries().push_back({owner, std::move(reset)});
}

void ClassState::ResetAll() {
    // By index: a reset may register (a hook used for the first time).
    for (size_t i = 0; i < entries().size(); ++i) {
        auto reset = entries()[i].reset;
        if (reset) reset();
    }
}

std::vector<std::string> ClassState::Owners() {
    std::vector<std::string> out;
    for (const auto& e : entries()) out.push_back(e.owner);
    return out;
}

}  // namespace engine
