#pragma once
// A linked shader program. Sources are written without a #version line in the subset
// that GLSL 3.30 core and GLSL ES 3.00 share; the header for the context in use is put
// in front when compiling.
#include <string>
#include <unordered_map>

namespace pl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's message in `error`.
    bool Build(const std::string& header, const char* vertex, const char* fragment, std::string& error);
    void Use() const;
    // -1 for a uniform the program does not have (the compiler may drop unused ones).
    int Uniform(const char* name);
    unsigned Id() const { return id_; }

private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace pl
