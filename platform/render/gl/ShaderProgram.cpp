/*
 * Turns two shader sources into a linked program, or throws with the driver's log and leaves no GL
 * object behind. compile handles one stage at a time, and the constructor joins the results.
 * Uniform values go to whichever program is in use, so callers run use before setting them.
 */
#include "platform/render/gl/ShaderProgram.h"

#include <epoxy/gl.h>

#include <stdexcept>

namespace freerun {

namespace {

// GL's length counts the terminating NUL, so a five-letter log gives a string of six characters
// ending in '\0'. Text added after it would be cut off in what(), which is why the log comes last
// in the messages.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
    return log;
}

GLuint compile(const std::string& name, GLenum stage, const char* source) {
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    GLuint shader = glCreateShader(stage);
    if (shader == 0) throw std::runtime_error(name + ": the GL context could not make a " + stageName + " shader");
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = shaderLog(shader);
        glDeleteShader(shader);
        throw std::runtime_error(name + ": the " + stageName + " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex shader already exists when the fragment stage fails, and nothing else would
        // free it.
        glDeleteShader(vertex);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // The program keeps what it linked; the shader objects go when it does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = programLog(id_);
        // The destructor does not run for a constructor that throws, so the program is deleted
        // here, after its log has been read.
        glDeleteProgram(id_);
        throw std::runtime_error(name + ": the shaders do not link: " + log);
    }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(id_); }

void ShaderProgram::use() const { glUseProgram(id_); }

// Asks the driver on every call and keeps nothing. GL silently ignores a glUniform call at
// location −1, so a misspelt name shows up as a missing effect and not as an error.
int ShaderProgram::uniform(const char* uniform) const { return glGetUniformLocation(id_, uniform); }

}  // namespace freerun
