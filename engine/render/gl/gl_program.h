#pragma once
// GlProgram: one linked shader program. The sources are written once and compiled either as
// desktop GL 3.3 core or as GLES 3.0, whichever context the window got.

#include <epoxy/gl.h>

#include <string_view>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links `vertexBody` and `fragmentBody` (GLSL without the #version line) for
    /// the dialect; false, with the compiler's message in the log, when either stage fails.
    bool Build(std::string_view name, const char* vertexBody, const char* fragmentBody, bool gles);

    bool IsValid() const { return program_ != 0; }
    GLuint Id() const { return program_; }
    /// -1 for a uniform the program does not have (GL ignores writes to -1).
    GLint Uniform(const char* name) const;
    void Use() const { glUseProgram(program_); }

private:
    GLuint program_ = 0;
};

}  // namespace engine
