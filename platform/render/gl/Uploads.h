#pragma once

namespace freerun {

/// How much of what a draw shows for the first time it sends to the GPU.
enum class Uploads {
    /// As much as one frame of the running game has room for (MeshCache::frameBudget); the rest
    /// waits for the frames after and is not drawn until it is up, so a scene that comes in all
    /// at once appears over a few frames (under its fade) instead of stalling one.
    WithinBudget,
    /// Everything, for a picture that is taken once and must be whole: a screenshot, a picture
    /// camera's picture.
    All,
};

}  // namespace freerun
