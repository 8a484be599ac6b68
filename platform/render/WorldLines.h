#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Vec3.h"

namespace freerun {

class Engine;

/// Lines in world space that the world renderer draws over the scene, for debug views: whoever
/// shows some replaces the whole list when they change and clears it when done. Headless, they
/// are only kept.
class WorldLines final : public EngineSystem {
public:
    struct Line {
        Vec3 from, to;
        Color color;
    };

    explicit WorldLines(Engine&) {}

    void set(std::vector<Line> lines) {
        lines_ = std::move(lines);
        ++version_;
    }
    void clear() { set({}); }
    const std::vector<Line>& lines() const { return lines_; }
    /// Counts up at every `set`, so that a renderer sends the lines to the GPU only then.
    std::uint64_t version() const { return version_; }

private:
    std::vector<Line> lines_;
    std::uint64_t version_ = 0;
};

}  // namespace freerun
