#pragma once

#include <chrono>

namespace freerun {

/// When the window's pictures go to the display, and how much time each frame moves the game on.
///
/// With vsync the display sets the pace: the swap waits, and a frame counts the time since the
/// last one began. Without it each picture waits for its deadline, a period after the one
/// before, and a frame moves the game on to the moment its picture is due, so what is drawn
/// advances as evenly as the pictures come. Deadlines follow on from each other rather than from
/// when a wait ended, so a wake-up that comes late is made up at the next frame instead of adding
/// to every frame; after a stall (a picture later than a whole period) they start again from
/// then rather than hurrying to catch up, and the next frame counts the time the stall took.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// Frames `period` seconds apart; a frame counts for at most `longest` seconds.
    FramePacer(double period, double longest, bool vsync);

    /// A frame begins now: the seconds of game time it moves on (the period for the first).
    double beginFrame();
    /// Waits until this frame's picture is due; at once with vsync, where the swap waits.
    void waitUntilDue();

private:
    Clock::duration period_;
    double longest_;
    bool vsync_;
    bool begun_ = false;
    /// The moment the frame under way stands for: its picture's deadline (without vsync), or
    /// when it began (with it).
    Clock::time_point frameAt_;
    /// The last deadline a picture was shown at.
    Clock::time_point due_;
};

}  // namespace freerun
