#pragma once

#include <string>

namespace freerun {

/// A linked GL program from a vertex and a fragment shader's source. Made and destroyed with a
/// GL context current.
class ShaderProgram {
public:
    /// Compiles and links; throws std::runtime_error naming `name`, the failing stage and the
    /// driver's log.
    ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Makes this the program that draws.
    void use() const;
    /// The location of uniform `uniform`, −1 if the program has none by that name (the driver
    /// drops the ones the shaders do not use).
    int uniform(const char* uniform) const;

private:
    unsigned id_ = 0;
};

}  // namespace freerun
