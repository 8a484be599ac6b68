/*
 * Flattens a mesh's separate arrays into one interleaved vertex array and a checked index list,
 * copies both into GL buffers, and draws them instanced. The constructor does the whole upload and
 * records the vertex layout in a vertex array object. drawInstances then supplies only what
 * differs between draws, the pointers into the caller's instance buffer.
 */
#include "platform/render/gl/MeshBuffers.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshInstance.h"

namespace freerun {

namespace {

// Fifteen floats, 60 bytes, with the members at offsets 0, 12, 24, 40 and 48. The attribute calls
// in the constructor repeat the float counts, so the two must change together.
struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
    float surface[2];
    float emission[3];
};

// Needs the vertex array and the vertex buffer bound, because GL stores the buffer bound at this
// moment together with the pointer.
void attribute(GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
}

}  // namespace

MeshBuffers::MeshBuffers(const Mesh& mesh) {
    std::vector<Vertex> vertices;
    vertices.reserve(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0};
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
        const Vec2 st = i < mesh.surface.size() ? mesh.surface[i] : Vec2{};
        const Color e = i < mesh.emission.size() ? mesh.emission[i] : Color{0, 0, 0, 0};
        vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, 0}, {st.x, st.y}, {e.r, e.g, e.b}});
    }
    for (std::uint32_t v : mesh.paintVertices)
        if (v < vertices.size()) vertices[v].color[3] = 1;
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // Seven indices give triangles at t = 0 and t = 3; at t = 6 the test 8 < 7 fails and the odd
    // index is dropped.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a < vertices.size() && b < vertices.size() && c < vertices.size()) indices.insert(indices.end(), {a, b, c});
    }
    indexCount_ = indices.size();
    decal_ = mesh.decal;
    onRoad_ = !mesh.surface.empty();

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while that array is bound and stay
    // until it is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 2, offsetof(Vertex, surface));
    attribute(4, 3, offsetof(Vertex, emission));
    for (GLuint i = 0; i < instanceAttributes; ++i) {
        glEnableVertexAttribArray(firstInstanceAttribute + i);
        glVertexAttribDivisor(firstInstanceAttribute + i, 1);
    }
    glBindVertexArray(0);
}

// Four vertices and six indices come to 4 × 60 + 6 × 4 = 264 bytes. MeshCache weighs this against
// its budget before it builds anything.
std::size_t MeshBuffers::bytesFor(const Mesh& mesh) {
    return mesh.positions.size() * sizeof(Vertex) + mesh.indices.size() * sizeof(std::uint32_t);
}

MeshBuffers::~MeshBuffers() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void MeshBuffers::drawInstances(unsigned instanceBuffer, std::size_t first, std::size_t count) const {
    if (indexCount_ == 0 || count == 0) return;
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // GL 3.3 has no base instance in the draw call, so the start is put into the pointers: with
    // 96-byte instances, first = 2 gives 192, and the second vec4 begins at 208.
    const std::size_t base = first * sizeof(MeshInstance);
    for (GLuint i = 0; i < instanceAttributes; ++i)
        glVertexAttribPointer(firstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

}  // namespace freerun
