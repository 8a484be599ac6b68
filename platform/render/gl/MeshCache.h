#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/render/gl/MeshBuffers.h"
#include "platform/render/gl/Uploads.h"

namespace freerun {

struct Mesh;

/// The GPU copies of the meshes being drawn, one per Mesh object however many renderers share
/// it, uploaded as they are first asked for within a budget per draw. Made and destroyed with a
/// GL context current.
class MeshCache {
public:
    /// The bytes of vertices and indices one frame of the running game uploads at most: a run
    /// scene's whole world (some 7 MB) then comes in over a few frames of its fade.
    static constexpr std::size_t frameBudget = 1 << 20;

    /// Starts a draw that uploads as `uploads` says: within frameBudget, or everything. The
    /// first mesh of a draw goes up whatever its size, so one bigger than the budget still comes.
    void startDraw(Uploads uploads);
    /// The buffers for `mesh`, uploaded now if it has none and the draw has room; null while it
    /// waits for a later draw.
    const MeshBuffers* buffersFor(const std::shared_ptr<const Mesh>& mesh);
    /// Whether every mesh asked for since startDraw has its buffers.
    bool complete() const { return complete_; }
    /// Frees the buffers of every mesh nobody holds any more.
    void releaseGone();
    /// How many meshes have buffers now.
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        // A mesh freed and another made at its address must not reuse its buffers.
        std::weak_ptr<const Mesh> mesh;
        std::unique_ptr<MeshBuffers> buffers;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
    Uploads uploads_ = Uploads::All;
    std::size_t uploaded_ = 0;
    bool uploadedAny_ = false;
    bool complete_ = true;
};

}  // namespace freerun
