// Inside of the device layer: building GLSL programs, and the programs that
// D3DX effects hand to the device (IDirect3DProgram9). Not for code above the
// platform layer.
#pragma once

#include "d3d9_resource.h"

#include <epoxy/gl.h>

#include <mutex>
#include <string>
#include <vector>

namespace platform::d3d9 {

// GL thread. Compiles and links a program pair and connects the layer's
// uniform blocks (glCreateShader, glShaderSource, glCompileShader,
// glCreateProgram, glAttachShader, glLinkProgram, glUniformBlockBinding).
// Returns 0 and fills log on failure.
GLuint buildProgram(const std::string& vertex, const std::string& fragment, std::string& log);

class Program : public DeviceResource<IDirect3DProgram9> {
public:
    Program(Device* device, const char* vertexSource, const char* fragmentSource);

    HRESULT Build(const char** log) override;
    INT GetUniform(const char* name) override;
    HRESULT SetFloats(INT uniform, const float* values, UINT count) override;
    HRESULT SetInts(INT uniform, const INT* values, UINT count) override;
    HRESULT SetSamplerStage(INT uniform, DWORD stage) override;

    // GL thread: builds on first use; false when the program does not build.
    bool ensureBuilt();
    GLuint glProgram() const { return program_; }
    // GL thread, with the program in use: sends the values that changed
    // (glUniform*v, glUniformMatrix*fv).
    void uploadUniforms();
    // Stages whose textures the program samples.
    uint32_t samplerStages() const { return samplerStages_; }

private:
    ~Program() override;

    struct Uniform {
        std::string name;
        GLint location = -1;
        GLenum type = 0;
        std::vector<float> floats;
        std::vector<GLint> ints;
        bool dirty = false;
    };
    Uniform* slot(INT uniform);
    // Holds the values and marks the uniform for sending when they differ.
    template <class Value>
    static void changeValue(Uniform& uniform, std::vector<Value>& held, const Value* values, UINT count);

    std::mutex mutex_;
    std::string vertex_;
    std::string fragment_;
    std::string log_;
    std::vector<Uniform> uniforms_;
    GLuint program_ = 0;
    bool built_ = false;
    bool failed_ = false;
    uint32_t samplerStages_ = 0;
};

}  // namespace platform::d3d9
