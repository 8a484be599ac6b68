#include "app/FramePacer.h"

#include <sys/prctl.h>

#include <algorithm>
#include <thread>

namespace freerun {

FramePacer::FramePacer(double period, double longest, bool vsync)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period))),
      longest_(longest),
      vsync_(vsync) {
    // The kernel may let a sleep run on by its timer slack (50 µs unless told) to batch wake-ups;
    // a frame deadline is worth waking for on time.
    if (!vsync_) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

double FramePacer::beginFrame() {
    const Clock::time_point now = Clock::now();
    if (!begun_) {
        begun_ = true;
        frameAt_ = due_ = now;
        return std::min(std::chrono::duration<double>(period_).count(), longest_);
    }
    // A frame begun after its picture's deadline (the one before overran) is shown as soon as done.
    const Clock::time_point at = vsync_ ? now : std::max(due_ + period_, now);
    const double dt = std::chrono::duration<double>(at - frameAt_).count();
    frameAt_ = at;
    return std::min(dt, longest_);
}

void FramePacer::waitUntilDue() {
    if (vsync_) return;
    due_ = frameAt_;
    const Clock::time_point now = Clock::now();
    if (now - due_ > period_) {
        due_ = now;
        return;
    }
    std::this_thread::sleep_until(due_);
}

}  // namespace freerun
