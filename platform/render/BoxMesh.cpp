#include "platform/render/BoxMesh.h"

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

/// The one box of each emission in use, a unit cube around its origin that each renderer places,
/// sizes and paints; copies of scenes and templates are made on the loader's worker as well as the
/// main thread.
std::shared_ptr<const Mesh> sharedBox(Color emission) {
    static std::mutex mutex;
    static std::map<std::tuple<float, float, float>, std::weak_ptr<const Mesh>> boxes;
    const std::lock_guard lock(mutex);
    std::weak_ptr<const Mesh>& slot = boxes[{emission.r, emission.g, emission.b}];
    if (auto mesh = slot.lock()) return mesh;
    auto mesh = std::make_shared<Mesh>();
    const bool glows = emission.r > 0 || emission.g > 0 || emission.b > 0;
    // Each face: its outward normal and two edge directions along it.
    const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                              {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
                              {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& [n, u, v] : faces) {
        auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (float a : {-1.0f, 1.0f})
            for (float b : {-1.0f, 1.0f}) {
                mesh->positions.push_back((n + u * a + v * b) * 0.5f);
                mesh->normals.push_back(n);
                mesh->colors.push_back({1, 1, 1, 1});
                if (glows) mesh->emission.push_back(emission);
            }
        // corners: 0 (−u −v), 1 (−u +v), 2 (+u −v), 3 (+u +v); v × u = n, so (1−0) × (2−0) faces n.
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    slot = mesh;
    return mesh;
}

}  // namespace

void BoxMesh::build() {
    MeshRenderer& renderer = *getComponent<MeshRenderer>();
    renderer.setMesh(sharedBox(emission));
    renderer.setPlacement(center, size, color);
}

}  // namespace freerun
