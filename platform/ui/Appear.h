#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// A short way in for a panel: each time its object is shown, it and everything on it fade in
/// and rise into place over `seconds` of unscaled time, from `rise` canvas units below. What it
/// does is only drawn: the panel's rects and buttons stand where they are from the first frame.
class Appear final : public Behaviour<Appear> {
public:
    static const FieldTable& fields();

    float seconds = 0.18f;
    float rise = 14;

    /// How far in it is, 0 (just shown) to 1, eased.
    float progress() const;

protected:
    void onEnabled() override;

private:
    double shownAt_ = 0;
};

}  // namespace freerun
