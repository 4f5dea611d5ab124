/*
 * Turns pairs of GLSL bodies into linked GL programs. Build compiles both stages through
 * CompileStage, which puts the dialect's header in front of each body, then links them and keeps
 * the program only if linking succeeded. Failures go to the log and leave the object without a
 * program, in which state Uniform answers -1. The GL calls, the destructor's included, need the
 * context to be current.
 */
#include "engine/render/gl/gl_program.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"

namespace engine {

namespace {

// GLSL wants #version before anything else in the source, so bodies must not bring their own.
constexpr const char* kDesktopHeader = "#version 330 core\n";
// GLES has no default float precision in fragment shaders.
constexpr const char* kGlesHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Returns a shader the caller must delete, or 0 after logging.
GLuint CompileStage(std::string_view name, GLenum stage, const char* body, bool gles) {
    GLuint shader = glCreateShader(stage);
    const char* parts[] = {gles ? kGlesHeader : kDesktopHeader, body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string message(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, message.data());
    Log::Error("GL: {} {} shader does not compile: {}", name,
               stage == GL_VERTEX_SHADER ? "vertex" : "fragment", message);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

// The old program goes first, so a failed rebuild leaves none rather than the previous one.
bool GlProgram::Build(std::string_view name, const char* vertexBody, const char* fragmentBody, bool gles) {
    if (program_) {
        glDeleteProgram(program_);
        program_ = 0;
    }
    GLuint vertex = CompileStage(name, GL_VERTEX_SHADER, vertexBody, gles);
    GLuint fragment = CompileStage(name, GL_FRAGMENT_SHADER, fragmentBody, gles);
    // Checked only after both stages compiled, so one run logs the errors of both.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string message(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, message.data());
        Log::Error("GL: {} program does not link: {}", name, message);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

GLint GlProgram::Uniform(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

}  // namespace engine
