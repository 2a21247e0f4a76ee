/*
 * Keeps the ends of cool-downs by address and by id, and a first-in, first-out queue of tickets
 * released in batches. Nothing here reads a clock or takes a lock: the caller passes `now`, from
 * one clock throughout.
 */
#include "services/park/SignUps.h"

#include <algorithm>
#include <iterator>

namespace park {

void SignUpGate::CutOff(const std::string& source, const std::string& id, double now) {
    const double until = now + kCoolDownSeconds;
    if (!id.empty()) until_["i:" + id] = until;
    if (!source.empty() && !trusted_.count(source)) until_["s:" + source] = until;
}

// The later end counts: with 20 seconds left on the address and 45 on the id, the wait is 45. An
// end already past leaves `until` at `now`, so the result is 0.
double SignUpGate::Wait(const std::string& source, const std::string& was, double now) const {
    double until = now;
    auto check = [&](const std::string& key) {
        if (auto it = until_.find(key); it != until_.end()) until = std::max(until, it->second);
    };
    if (!source.empty() && !trusted_.count(source)) check("s:" + source);
    if (!was.empty()) check("i:" + was);
    return until - now;
}

void SignUpGate::Prune(double now) {
    for (auto it = until_.begin(); it != until_.end();) it = it->second <= now ? until_.erase(it) : std::next(it);
}

std::vector<std::string> SignUpBatches::Take(double now) {
    std::vector<std::string> batch;
    if (waiting_.empty() || now < last_ + kEvery) return batch;
    last_ = now;
    while (!waiting_.empty() && batch.size() < kMost) {
        batch.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
    }
    return batch;
}

// Before the first batch last_ + kEvery is hugely negative, which would read as nothing waiting;
// the max makes it 0.
double SignUpBatches::Next() const { return waiting_.empty() ? -1.0 : std::max(0.0, last_ + kEvery); }

void SignUpBatches::Forget(const std::string& ticket) {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), ticket), waiting_.end());
}

}  // namespace park
