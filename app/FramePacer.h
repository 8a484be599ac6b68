#pragma once

#include <chrono>

namespace freerun {

/// When the window's frames begin and how long each one counts for the game.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// Frames `period` seconds apart; a stalled frame counts as at most `longest` seconds.
    FramePacer(double period, double longest);

    /// A frame begins now: the seconds since the last one began (the period for the first), at
    /// most the longest frame.
    double beginFrame();
    /// Waits, without vsync, until the next frame is due.
    void waitForNextFrame();

private:
    Clock::duration period_;
    double longest_;
    bool begun_ = false;
    Clock::time_point frameBegan_;
};

}  // namespace freerun
