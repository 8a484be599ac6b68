#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

namespace freerun {

FramePacer::FramePacer(double period, double longest)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period))), longest_(longest) {}

double FramePacer::beginFrame() {
    const Clock::time_point now = Clock::now();
    const double dt = begun_ ? std::chrono::duration<double>(now - frameBegan_).count()
                             : std::chrono::duration<double>(period_).count();
    begun_ = true;
    frameBegan_ = now;
    return std::min(dt, longest_);
}

void FramePacer::waitForNextFrame() { std::this_thread::sleep_until(frameBegan_ + period_); }

}  // namespace freerun
