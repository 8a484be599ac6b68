#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace freerun {

class Engine;
class GameObject;
class MeshRenderer;

/// Which renderers the cameras see. Each frame's visibility pass tests every active renderer's
/// world box against the view of every active camera; a renderer that some camera began to see
/// tells its object's components that it became visible, and one that no camera sees any more
/// tells them it became invisible. Nothing is drawn here, so it works headless.
class VisibilitySystem final : public EngineSystem {
public:
    explicit VisibilitySystem(Engine& engine);

    void updateVisibility() override;

    /// `renderer` has just become active: it counts as unseen until a pass sees it.
    void startUnseen(MeshRenderer& renderer);
    /// Whether the last pass found `renderer` in some camera's view.
    bool seen(const MeshRenderer& renderer) const;

private:
    Engine& engine_;
    /// The renderers the last pass saw, and some it has stopped seeing that have not been
    /// dropped yet; each renderer keeps its own part of the record (MeshRenderer::Sighting), so
    /// a pass makes and frees nothing while what is seen stays the same.
    std::vector<Ref<MeshRenderer>> seenList_;
    std::uint64_t pass_ = 0;
};

}  // namespace freerun
