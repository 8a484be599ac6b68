/*
 * Maps a mesh's address to its GPU buffers and spreads new uploads over several draws. startDraw
 * resets the tally that buffersFor then checks and adds to.
 */
#include "platform/render/gl/MeshCache.h"

namespace freerun {

void MeshCache::startDraw(Uploads uploads) {
    uploads_ = uploads;
    uploaded_ = 0;
    uploadedAny_ = false;
    complete_ = true;
}

const MeshBuffers* MeshCache::buffersFor(const std::shared_ptr<const Mesh>& mesh) {
    const auto found = entries_.find(mesh.get());
    if (found != entries_.end() && found->second.buffers && !found->second.mesh.expired()) return found->second.buffers.get();
    const std::size_t bytes = MeshBuffers::bytesFor(*mesh);
    // With 600,000 bytes already up, a mesh of 500,000 would pass 1,048,576 and waits, though a
    // smaller one asked for later in the same draw may still fit.
    if (uploads_ == Uploads::WithinBudget && uploadedAny_ && uploaded_ + bytes > frameBudget) {
        complete_ = false;
        return nullptr;
    }
    uploaded_ += bytes;
    uploadedAny_ = true;
    Entry& entry = entries_[mesh.get()];
    entry.buffers = std::make_unique<MeshBuffers>(*mesh);
    entry.mesh = mesh;
    return entry.buffers.get();
}

void MeshCache::releaseGone() {
    std::erase_if(entries_, [](const auto& item) { return item.second.mesh.expired(); });
}

}  // namespace freerun
