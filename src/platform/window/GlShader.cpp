/*
 * Turns a vertex and a fragment source into one linked program. Build compiles both stages through
 * Compile, links them, and swaps the result in once everything has succeeded. A failure leaves the
 * previous program in use and puts the driver's log in error.
 */
#include "platform/window/GlShader.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

namespace {

// The reported length counts the terminator and can be 0, so the buffer holds at least one zero
// byte and the result is a valid, possibly empty, string.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, a value GL does not use for a real shader.
GLuint Compile(GLenum stage, const char* source, const std::string& name, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "the " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader does not compile: " + ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                     std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader just marks it; GL frees it when the program goes, so no stage
    // needs tracking after this.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "the " + name + " shaders do not link: " + ProgramLog(program);
        glDeleteProgram(program);
        return false;
    }
    // Uniform locations belong to the program they were asked from, so look them up again after a
    // rebuild.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}

void GlShader::Use() const {
    glUseProgram(program_);
}

int GlShader::Uniform(const char* name) const {
    return glGetUniformLocation(program_, name);
}
