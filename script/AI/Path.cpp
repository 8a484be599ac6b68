/*
 * Collects the nodes of a loop from the object hierarchy and turns them into lines and spheres for
 * drawing. The node list is taken in onStart, so objects switched on or off later do not change
 * it, while outline() reads the nodes' positions afresh at each call.
 */
#include "script/AI/Path.h"

namespace freerun {

namespace {

void gatherActive(const GameObject& parent, std::vector<Ref<GameObject>>& out) {
    for (const auto& child : parent.children()) {
        // Everything below an inactive object is inactive in the hierarchy too.
        if (!child->activeInHierarchy()) continue;
        out.emplace_back(child.get());
        gatherActive(*child, out);
    }
}

}  // namespace

const FieldTable& Path::fields() {
    static const FieldTable table = FieldTable::of<Path>("Path", [](auto& t) {
        t.field("lineColor", &Path::lineColor)
            .state("nodes", &Path::nodes);
    });
    return table;
}

std::vector<Ref<GameObject>> Path::nodesBelow(const GameObject& path) {
    std::vector<Ref<GameObject>> nodes;
    if (path.activeInHierarchy()) gatherActive(path, nodes);
    return nodes;
}

void Path::onStart() { nodes = nodesBelow(gameObject()); }

Path::Outline Path::outline() const {
    Outline drawn;
    drawn.color = lineColor;
    // With nodes A, B and C the lines run C to A, A to B and B to C, so the first line closes the
    // loop.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Vec3 current = nodes[i]->transform().position();
        Vec3 previous{};
        if (i > 0) previous = nodes[i - 1]->transform().position();
        else if (nodes.size() > 1) previous = nodes.back()->transform().position();
        drawn.lines.push_back({previous, current});
        drawn.spheres.push_back(current);
    }
    return drawn;
}

}  // namespace freerun
