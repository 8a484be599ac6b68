#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"

namespace freerun {

/// Sits on a path object to show its loop of nodes in the authoring view; in play it only keeps
/// the node list. The node rule itself is shared with the cars that drive the loop.
class Path final : public Behaviour<Path> {
public:
    static const FieldTable& fields();

    /// One line of the outline, from the node before to the node.
    struct Line {
        Vec3 from;
        Vec3 to;
    };
    /// What the authoring view draws: the lines of the loop and a sphere at each node.
    struct Outline {
        Color color;
        std::vector<Line> lines;
        std::vector<Vec3> spheres;
        float sphereRadius = 0.3f;
    };

    /// The nodes of a loop: every object below `path` active right now, depth first, a parent
    /// before its children, siblings in order; `path` itself is not one.
    static std::vector<Ref<GameObject>> nodesBelow(const GameObject& path);

    /// The loop in lineColor: a line to each node from the one before it (to the first from the
    /// last when there are two or more, from the world origin when there is one alone).
    Outline outline() const;

    Color lineColor{0, 0, 0, 0};

protected:
    void onStart() override;

private:
    std::vector<Ref<GameObject>> nodes;
};

}  // namespace freerun
