#pragma once
#include <string>

// One linked GLSL program. Needs a current OpenGL context for every call.
class GlShader {
  public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; false and the compiler's log, headed by name, on failure.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void Use() const;
    // -1 for a name the program does not use (the driver may drop unused ones).
    int Uniform(const char* name) const;
    unsigned id() const { return program_; }

  private:
    unsigned program_ = 0;
};
