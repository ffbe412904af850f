// GLSL programs: glCreateShader, glShaderSource, glCompileShader,
// glGetShaderiv, glGetShaderInfoLog, glCreateProgram, glAttachShader,
// glLinkProgram, glGetProgramiv, glGetProgramInfoLog, glDeleteShader,
// glGetUniformBlockIndex, glUniformBlockBinding, glGetActiveUniform,
// glGetUniformLocation, glUniform*v, glUniformMatrix*fv.
#include "d3d9_program.h"

#include "d3d9_device.h"
#include "d3d9_fixed_function.h"

#include <algorithm>
#include <cstring>

namespace platform::d3d9 {

namespace {

// Turns one stage's source into a shader object for buildProgram. On failure it appends GL's
// message to log, prefixed with the stage, deletes the shader and returns 0, so the caller has
// nothing of that stage to free. log is appended to, never cleared, which lets the messages of
// both stages stand in it.
GLuint compile(GLenum stage, const std::string& source, std::string& log) {
    const GLuint shader = D3DGL(glCreateShader(stage));
    const char* text = source.c_str();
    D3DGL(glShaderSource(shader, 1, &text, nullptr));
    D3DGL(glCompileShader(shader));
    GLint ok = GL_FALSE;
    D3DGL(glGetShaderiv(shader, GL_COMPILE_STATUS, &ok));
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    D3DGL(glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length));
    // GL's length counts the terminating zero and is 0 when there is no message. At least one zero
    // byte is kept, so c_str() below yields an empty string in that case.
    std::string text_log(static_cast<size_t>(std::max(length, 1)), '\0');
    D3DGL(glGetShaderInfoLog(shader, length, nullptr, text_log.data()));
    log += (stage == GL_VERTEX_SHADER ? "vertex program: " : "fragment program: ") + std::string(text_log.c_str());
    D3DGL(glDeleteShader(shader));
    return 0;
}

// The vertex source of an effect, wrapped so that its gl_Position (Direct3D
// clip space) goes through the layer's conversion and clip planes.
std::string wrapVertex(const std::string& user) {
    // GLSL wants #version before everything else and only once, so the effect's own first line is
    // dropped in favour of the one below. "#version 120\nvoid main..." leaves "void main...", and
    // a text with no line break after it leaves nothing.
    std::string body = user;
    if (body.rfind("#version", 0) == 0) body.erase(0, body.find('\n') == std::string::npos ? body.size() : body.find('\n') + 1);
    std::string out = "#version 330 core\n"
                      "#define D3D_POSITION 0\n#define D3D_BLENDWEIGHT 1\n#define D3D_BLENDINDICES 2\n"
                      "#define D3D_NORMAL 3\n#define D3D_PSIZE 4\n#define D3D_COLOR0 5\n#define D3D_COLOR1 6\n"
                      "#define D3D_TEXCOORD0 7\n#define D3D_TEXCOORD1 8\n#define D3D_TEXCOORD2 9\n"
                      "#define D3D_TEXCOORD3 10\n#define D3D_TEXCOORD4 11\n#define D3D_TEXCOORD5 12\n"
                      "#define D3D_TEXCOORD6 13\n#define D3D_TEXCOORD7 14\n#define D3D_TANGENT 15\n";
    // Goes before the effect's text, so what it declares is visible to the effect as well as to
    // the wrapper's main at the end.
    out += viewBlockSource();
    out += "#define main d3dUserMain\n#line 1\n" + body +
           "\n#undef main\nout float gl_ClipDistance[6];\nvoid main() {\n    d3dUserMain();\n    vec4 p = gl_Position;\n"
           "    for (int i = 0; i < 6; ++i) gl_ClipDistance[i] = dot(p, uClipRaw[i]);\n"
           "    gl_Position = d3dToGl(p);\n}\n";
    return out;
}

std::string wrapFragment(const std::string& user) {
    if (user.rfind("#version", 0) == 0) return user;
    return "#version 330 core\n#line 1\n" + user;
}

}  // namespace

// Shared path for a finished vertex and fragment text: compile both, link, then attach the uniform
// blocks to their binding points. On each failing path the objects made so far are deleted before
// 0 is returned.
GLuint buildProgram(const std::string& vertex, const std::string& fragment, std::string& log) {
    // Counted before compiling, so failed attempts are in the number too.
    ++GlState::current().programBuilds;
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, log);
    // Compiled even when the vertex stage has failed, so that one attempt reports the errors of
    // both.
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, log);
    if (vs == 0 || fs == 0) {
        if (vs != 0) D3DGL(glDeleteShader(vs));
        if (fs != 0) D3DGL(glDeleteShader(fs));
        return 0;
    }
    const GLuint program = D3DGL(glCreateProgram());
    D3DGL(glAttachShader(program, vs));
    D3DGL(glAttachShader(program, fs));
    D3DGL(glLinkProgram(program));
    // While attached, a shader is only marked for deletion; GL frees it together with the program.
    // From here on the program name is the one object to look after.
    D3DGL(glDeleteShader(vs));
    D3DGL(glDeleteShader(fs));
    GLint ok = GL_FALSE;
    D3DGL(glGetProgramiv(program, GL_LINK_STATUS, &ok));
    if (ok != GL_TRUE) {
        GLint length = 0;
        D3DGL(glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length));
        std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
        D3DGL(glGetProgramInfoLog(program, length, nullptr, text.data()));
        log += "link: " + std::string(text.c_str());
        D3DGL(glDeleteProgram(program));
        return 0;
    }
    // GL_INVALID_INDEX means the program has no active block of that name, which is no error.
    // Binding point 0 is for D3DFixed and 1 for D3DView; the buffers have to be bound to the same
    // points.
    const GLuint fixed = D3DGL(glGetUniformBlockIndex(program, "D3DFixed"));
    if (fixed != GL_INVALID_INDEX) D3DGL(glUniformBlockBinding(program, fixed, 0));
    const GLuint view = D3DGL(glGetUniformBlockIndex(program, "D3DView"));
    if (view != GL_INVALID_INDEX) D3DGL(glUniformBlockBinding(program, view, 1));
    return program;
}

// ---------------------------------------------------------------- effect programs

Program::Program(Device* device, const char* vertexSource, const char* fragmentSource)
    : DeviceResource(device, Holder::Application), vertex_(wrapVertex(vertexSource)), fragment_(wrapFragment(fragmentSource)) {}

// The last release may come on any thread, so the GL name is handed to the device instead of being
// deleted here. The device is still held at this point: releasePublic lets go of it only after the
// delete.
Program::~Program() {
    if (program_ != 0) device_->retire(Device::GlObject::Program, program_);
}

// Off the GL thread nothing is built and S_FALSE, a success code, is returned; the build then
// happens when ensureBuilt first runs on the GL thread. The log pointer refers to this object's
// own string and must not be used after the program is released.
HRESULT Program::Build(const char** log) {
    if (!device_->onGlThread()) {
        if (log != nullptr) *log = "";
        return S_FALSE;
    }
    const bool ok = ensureBuilt();
    if (log != nullptr) *log = log_.c_str();
    return ok ? D3D_OK : E_FAIL;
}

bool Program::ensureBuilt() {
    std::lock_guard<std::mutex> hold(mutex_);
    // There is one attempt per program. A failure is remembered, so a broken source is not
    // compiled again at each draw.
    if (built_ || failed_) return built_;
    program_ = buildProgram(vertex_, fragment_, log_);
    if (program_ == 0) {
        failed_ = true;
        return false;
    }
    built_ = true;
    // Handles given out before the build have no location yet. They get it here, and being dirty
    // makes the next uploadUniforms send the values set in the meantime. A name the program does
    // not use keeps location -1 and is skipped there.
    for (Uniform& uniform : uniforms_) {
        uniform.location = D3DGL(glGetUniformLocation(program_, uniform.name.c_str()));
        uniform.dirty = true;
    }
    GLint count = 0;
    D3DGL(glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count));
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        D3DGL(glGetActiveUniform(program_, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name));
        // GL reports an array as "name[0]"; cut to "name" it matches what callers ask for, and
        // still finds the location of the first element.
        if (char* bracket = std::strchr(name, '[')) *bracket = '\0';
        const GLint location = D3DGL(glGetUniformLocation(program_, name));
        if (location < 0) continue;  // a member of a uniform block
        auto found = std::find_if(uniforms_.begin(), uniforms_.end(), [&](const Uniform& u) { return u.name == name; });
        if (found == uniforms_.end()) {
            // Appended at the end, so handles already given out keep their index. Not dirty: GL's
            // initial value stands until a setter is called.
            uniforms_.push_back({name, location, type, {}, {}, false});
        } else {
            found->type = type;
        }
    }
    return true;
}

// The handle is an index into uniforms_, which only grows, so it stays valid where a pointer would
// not. Before the build an unknown name is given an entry on trust; after it, unknown or inactive
// names answer -1.
INT Program::GetUniform(const char* name) {
    if (name == nullptr) return -1;
    std::lock_guard<std::mutex> hold(mutex_);
    for (size_t i = 0; i < uniforms_.size(); ++i) {
        if (uniforms_[i].name == name) return uniforms_[i].location < 0 && built_ ? -1 : static_cast<INT>(i);
    }
    if (built_) return -1;
    uniforms_.push_back({name, -1, 0, {}, {}, false});
    return static_cast<INT>(uniforms_.size() - 1);
}

// A value equal to the one held (bit for bit) is not sent again: effects set
// every parameter at each pass and draw, most of them unchanged.
template <class Value>
void Program::changeValue(Uniform& uniform, std::vector<Value>& held, const Value* values, UINT count) {
    // The comparison is of bytes, so 0.0 and -0.0 count as different. A changed count is a change
    // as well.
    if (held.size() == count && (count == 0 || std::memcmp(held.data(), values, count * sizeof(Value)) == 0)) return;
    held.assign(values, values + count);
    uniform.dirty = true;
}

// Call with mutex_ held; the pointer is good only until uniforms_ grows.
Program::Uniform* Program::slot(INT uniform) {
    if (uniform < 0 || static_cast<size_t>(uniform) >= uniforms_.size()) return nullptr;
    return &uniforms_[static_cast<size_t>(uniform)];
}

HRESULT Program::SetFloats(INT uniform, const float* values, UINT count) {
    std::lock_guard<std::mutex> hold(mutex_);
    Uniform* target = slot(uniform);
    if (target == nullptr || (values == nullptr && count != 0)) return D3DERR_INVALIDCALL;
    changeValue(*target, target->floats, values, count);
    return D3D_OK;
}

HRESULT Program::SetInts(INT uniform, const INT* values, UINT count) {
    std::lock_guard<std::mutex> hold(mutex_);
    Uniform* target = slot(uniform);
    if (target == nullptr || (values == nullptr && count != 0)) return D3DERR_INVALIDCALL;
    changeValue(*target, target->ints, values, count);
    return D3D_OK;
}

HRESULT Program::SetSamplerStage(INT uniform, DWORD stage) {
    if (stage >= 8) return D3DERR_INVALIDCALL;
    const INT value = static_cast<INT>(stage);
    // SetInts takes the mutex itself, and std::mutex cannot be locked twice by one thread, so it
    // must not be held here. Stage 3 stores the value 3 in the sampler uniform and sets bit 8 in
    // the mask.
    const HRESULT result = SetInts(uniform, &value, 1);
    if (SUCCEEDED(result)) samplerStages_ |= 1u << stage;
    return result;
}

void Program::uploadUniforms() {
    std::lock_guard<std::mutex> hold(mutex_);
    for (Uniform& u : uniforms_) {
        // A uniform without a location stays dirty, so values set before the build are not lost.
        if (!u.dirty || u.location < 0) continue;
        u.dirty = false;
        const GLsizei n = static_cast<GLsizei>(u.floats.size());
        const float* f = u.floats.data();
        // The type GL reported picks the call, and the element count follows from the floats held:
        // 8 floats for a vec4 array are 2 elements, 32 for a mat4 array are 2 matrices.
        switch (u.type) {
        case GL_FLOAT: D3DGL(glUniform1fv(u.location, n, f)); break;
        case GL_FLOAT_VEC2: D3DGL(glUniform2fv(u.location, n / 2, f)); break;
        case GL_FLOAT_VEC3: D3DGL(glUniform3fv(u.location, n / 3, f)); break;
        case GL_FLOAT_VEC4: D3DGL(glUniform4fv(u.location, n / 4, f)); break;
        case GL_FLOAT_MAT3: D3DGL(glUniformMatrix3fv(u.location, n / 9, GL_FALSE, f)); break;
        case GL_FLOAT_MAT4: D3DGL(glUniformMatrix4fv(u.location, n / 16, GL_FALSE, f)); break;
        // Samplers come here, with the stage number held in ints.
        default:
            if (!u.ints.empty())
                D3DGL(glUniform1iv(u.location, static_cast<GLsizei>(u.ints.size()), u.ints.data()));
            break;
        }
    }
}

}  // namespace platform::d3d9
