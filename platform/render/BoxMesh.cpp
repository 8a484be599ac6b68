#include "platform/render/BoxMesh.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "platform/core/ContentLimits.h"
#include "platform/render/MeshRenderer.h"

namespace freerun {

const FieldTable& BoxMesh::fields() {
    static const FieldTable table = FieldTable::of<BoxMesh>("BoxMesh", [](auto& t) {
        t.field("size", &BoxMesh::size).range(0, 2 * limits::worldExtent).field("center", &BoxMesh::center).range(-limits::worldExtent, limits::worldExtent).field("color", &BoxMesh::color).field("emission", &BoxMesh::emission)
            .template needs<MeshRenderer>();
    });
    return table;
}

void BoxMesh::onCreated() { build(); }

void BoxMesh::onFieldChanged(const std::string&) { build(); }

void BoxMesh::setColor(Color c) {
    color = c;
    build();
}

namespace {

using BoxKey = std::tuple<float, float, float, float, float, float, float, float, float, float, float, float, float>;

/// The meshes of the boxes in use, by what they look like; copies of scenes and templates are
/// made on the loader's worker as well as the main thread.
std::shared_ptr<const Mesh> sharedBox(const BoxKey& key, const std::function<std::shared_ptr<const Mesh>()>& make) {
    static std::mutex mutex;
    static std::map<BoxKey, std::weak_ptr<const Mesh>> boxes;
    const std::lock_guard lock(mutex);
    std::weak_ptr<const Mesh>& slot = boxes[key];
    if (auto mesh = slot.lock()) return mesh;
    std::erase_if(boxes, [&](const auto& item) { return item.second.expired() && &item.second != &slot; });
    auto mesh = make();
    slot = mesh;
    return mesh;
}

}  // namespace

void BoxMesh::build() {
    const BoxKey key{size.x,  size.y,  size.z,  center.x,   center.y,   center.z,  color.r,
                     color.g, color.b, color.a, emission.r, emission.g, emission.b};
    getComponent<MeshRenderer>()->setMesh(sharedBox(key, [&] { return makeMesh(); }));
}

std::shared_ptr<const Mesh> BoxMesh::makeMesh() const {
    auto mesh = std::make_shared<Mesh>();
    const bool glows = emission.r > 0 || emission.g > 0 || emission.b > 0;
    const Vec3 h = size * 0.5f;
    // Each face: its outward normal and two edge directions along it.
    const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                              {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
                              {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& [n, u, v] : faces) {
        auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (float a : {-1.0f, 1.0f})
            for (float b : {-1.0f, 1.0f}) {
                Vec3 corner = n + u * a + v * b;
                mesh->positions.push_back(center + Vec3::scale(corner, h));
                mesh->normals.push_back(n);
                mesh->colors.push_back(color);
                if (glows) mesh->emission.push_back(emission);
            }
        // corners: 0 (−u −v), 1 (−u +v), 2 (+u −v), 3 (+u +v); v × u = n, so (1−0) × (2−0) faces n.
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    return mesh;
}

}  // namespace freerun
