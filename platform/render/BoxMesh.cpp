#include "platform/render/BoxMesh.h"

#include <memory>

#include "platform/core/ContentLimits.h"
#include "platform/render/MeshRenderer.h"

namespace freerun {

const FieldTable& BoxMesh::fields() {
    static const FieldTable table = FieldTable::of<BoxMesh>("BoxMesh", [](auto& t) {
        t.field("size", &BoxMesh::size).range(0, 2 * limits::worldExtent).field("center", &BoxMesh::center).range(-limits::worldExtent, limits::worldExtent).field("color", &BoxMesh::color)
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

void BoxMesh::build() {
    auto mesh = std::make_shared<Mesh>();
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
            }
        // corners: 0 (−u −v), 1 (−u +v), 2 (+u −v), 3 (+u +v); v × u = n, so (1−0) × (2−0) faces n.
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    getComponent<MeshRenderer>()->setMesh(std::move(mesh));
}

}  // namespace freerun
