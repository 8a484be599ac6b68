#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/physics/PreparedBoxes.h"
#include "platform/render/Mesh.h"

namespace freerun {

/// Appends road geometry to a mesh, each vertex with its place on the road (s, t), each triangle
/// wound as Mesh says: (b − a) × (c − a) along the normal the caller gives.
class RoadMeshWriter {
public:
    explicit RoadMeshWriter(Mesh& mesh) : mesh_(mesh) {}

    /// A new vertex; returns its index.
    std::uint32_t vertex(Vec3 position, Vec3 normal, Color color, Vec2 surface) {
        mesh_.positions.push_back(position);
        mesh_.normals.push_back(normal);
        mesh_.colors.push_back(color);
        mesh_.surface.push_back(surface);
        return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
    }
    /// Two triangles over four vertices in order round their edge, turned to face `normal`.
    void quad(std::uint32_t q0, std::uint32_t q1, std::uint32_t q2, std::uint32_t q3, Vec3 normal) {
        const auto& p = mesh_.positions;
        const Vec3 facing = Vec3::cross(p[q1] - p[q0], p[q2] - p[q0]) + Vec3::cross(p[q2] - p[q0], p[q3] - p[q0]);
        if (Vec3::dot(facing, normal) < 0) std::swap(q1, q3);
        mesh_.indices.insert(mesh_.indices.end(), {q0, q1, q2, q0, q2, q3});
    }
    /// A flat face of four corners in order round its edge, in one colour.
    void face(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 normal, Color color, Vec2 surface) {
        const std::uint32_t a = vertex(p0, normal, color, surface), b = vertex(p1, normal, color, surface),
                            c = vertex(p2, normal, color, surface), d = vertex(p3, normal, color, surface);
        quad(a, b, c, d, normal);
    }

    /// The six faces of `box`.
    void box(const OrientedBox& box, Color color, Vec2 surface) {
        const Vec3 x = box.rotation * Vec3{box.halfSize.x, 0, 0}, y = box.rotation * Vec3{0, box.halfSize.y, 0},
                   z = box.rotation * Vec3{0, 0, box.halfSize.z};
        const Vec3 c = box.centre;
        for (const Vec3& axis : {x, y, z}) {
            const Vec3 u = axis == x ? y : x, v = axis == z ? y : z;
            for (float side : {1.0f, -1.0f}) {
                const Vec3 middle = c + axis * side;
                face(middle - u - v, middle + u - v, middle + u + v, middle - u + v, (axis * side).normalized(), color,
                     surface);
            }
        }
    }

private:
    Mesh& mesh_;
};

}  // namespace freerun
