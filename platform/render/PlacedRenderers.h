#pragma once

#include <cstddef>
#include <vector>

#include "platform/render/MeshInstance.h"
#include "platform/render/MeshRenderer.h"

namespace freerun {

class Engine;

/// The mesh renderers one frame may draw, with their boxes in the world, found once for every
/// view the frame draws (the sun's shadow map, then the camera's view): each renderer is looked at
/// once a frame, in one compact list the views run through, and its drawn pose is worked out once,
/// the first time a view takes it in.
class PlacedRenderers {
public:
    struct Entry {
        const MeshRenderer* renderer = nullptr;
        MeshRenderer::Bounds bounds;
        /// Whether it goes into the sun's shadow map (not a decal, nor a mesh that casts none).
        bool casts = false;
    };

    /// Finds every active, shown renderer with a mesh and a box, to be drawn `stepShare` of the
    /// way between its body's last two physics poses.
    void gather(Engine& engine, float stepShare);

    const std::vector<Entry>& entries() const { return entries_; }
    /// The copy entry `index` draws, at its drawn pose, with its tint and paint.
    const MeshInstance& instance(std::size_t index);

private:
    std::vector<Entry> entries_;
    std::vector<MeshInstance> instances_;
    std::vector<bool> placed_;
    float stepShare_ = 1;
};

}  // namespace freerun
