#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/render/gl/MeshBuffers.h"

namespace freerun {

struct Mesh;

/// The GPU copies of the meshes being drawn, one per Mesh object however many renderers share
/// it. Made and destroyed with a GL context current.
class MeshCache {
public:
    /// The buffers for `mesh`, uploaded the first time it is asked for.
    const MeshBuffers& buffersFor(const std::shared_ptr<const Mesh>& mesh);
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
};

}  // namespace freerun
