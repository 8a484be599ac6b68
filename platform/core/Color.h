#pragma once

namespace freerun {

/// A colour with straight alpha, each channel in 0..1 (alpha may leave that range while it fades).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace freerun
