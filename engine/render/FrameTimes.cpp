/*
 * Collects how long each frame was busy and condenses the samples into one line when a period has
 * passed.
 */
#include "engine/render/FrameTimes.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string FrameTimes::Add(double busySeconds, double now) {
    // A negative start marks the first call; the period then begins where that frame's work began.
    if (start_ < 0.0) start_ = now - busySeconds;
    busy_.push_back(busySeconds);
    if (now - start_ < period_) return "";
    std::vector<double> sorted = busy_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        // Nearest rank: 101 samples at 0.99 give 99.5, cut to index 99.
        size_t i = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(i, sorted.size() - 1)] * 1000.0;
    };
    char line[160];
    std::snprintf(line, sizeof line, "frame time: p50 %.2f ms, p99 %.2f ms, max %.2f ms (%zu frames in %.1f s)", at(0.5),
                  at(0.99), sorted.back() * 1000.0, sorted.size(), now - start_);
    busy_.clear();
    start_ = now;
    return line;
}

}  // namespace engine
