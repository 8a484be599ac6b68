/*
 * Draws a list of coloured world-space segments as GL lines, tested against the depth already in
 * the framebuffer. draw rebuilds the vertex buffer when the list's version differs from the one
 * last uploaded, and otherwise reuses it with the new camera matrix. The vertex array set up in
 * the constructor ties the buffer's layout to the shader.
 */
#include "platform/render/gl/LinePass.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/WorldLines.h"

namespace freerun {

namespace {

constexpr const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 color;
uniform mat4 viewProjection;
out vec3 lineColor;
void main() {
    lineColor = color;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// Lines come out opaque: the colour's alpha is not uploaded.
constexpr const char* fragmentSource = R"(#version 330 core
in vec3 lineColor;
out vec4 fragColor;
void main() { fragColor = vec4(lineColor, 1.0); }
)";

}  // namespace

LinePass::LinePass() : program_("world lines", vertexSource, fragmentSource) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

LinePass::~LinePass() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void LinePass::draw(const WorldLines& lines, const float* viewProjection) {
    // uploaded_ starts at the highest value, so even version 0 uploads once. Only the version is
    // compared, so keep one pass to one WorldLines.
    if (lines.version() != uploaded_) {
        std::vector<float> data;
        data.reserve(lines.lines().size() * 12);
        for (const WorldLines::Line& l : lines.lines())
            for (const Vec3& p : {l.from, l.to}) data.insert(data.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b});
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
        // Each line gives two vertices of six floats, so 3 lines make 36 floats and 6 vertices.
        vertices_ = static_cast<int>(data.size() / 6);
        uploaded_ = lines.version();
    }
    if (vertices_ == 0) return;
    program_.use();
    glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE, viewProjection);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a line at exactly the surface's depth show.
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_LINES, 0, vertices_);
    glBindVertexArray(0);
}

}  // namespace freerun
