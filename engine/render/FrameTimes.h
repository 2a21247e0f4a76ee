#pragma once
// How long the window's frames keep the main thread busy (events, the world's
// step, drawing and presenting; not the wait for the next frame), summed up
// once a period as one line with the median and the 99th percentile. The
// window logs it in verbose runs.
#include <string>
#include <vector>

namespace engine {

class FrameTimes {
public:
    explicit FrameTimes(double periodSeconds = 10.0) : period_(periodSeconds) {}
    // One frame that was busy for busySeconds and ended at now (seconds on any
    // steady clock). Returns the period's line when this frame closed one,
    // else "".
    std::string Add(double busySeconds, double now);

private:
    double period_;
    double start_ = -1.0;
    std::vector<double> busy_;
};

}  // namespace engine
