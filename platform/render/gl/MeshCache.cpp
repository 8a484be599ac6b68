#include "platform/render/gl/MeshCache.h"

namespace freerun {

const MeshBuffers& MeshCache::buffersFor(const std::shared_ptr<const Mesh>& mesh) {
    Entry& entry = entries_[mesh.get()];
    if (!entry.buffers || entry.mesh.expired()) {
        entry.buffers = std::make_unique<MeshBuffers>(*mesh);
        entry.mesh = mesh;
    }
    return *entry.buffers;
}

void MeshCache::releaseGone() {
    std::erase_if(entries_, [](const auto& item) { return item.second.mesh.expired(); });
}

}  // namespace freerun
