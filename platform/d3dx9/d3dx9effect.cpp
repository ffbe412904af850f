// ID3DXEffect over the effect text (effect_reader) and the device's GLSL
// programs: IDirect3DDevice9::CreateProgram for every pass, SetProgram while
// a pass is begun, IDirect3DProgram9::SetFloats / SetInts / SetSamplerStage for
// the parameter values, and SetRenderState, SetSamplerState and SetTexture for
// the pass's states and textures.
#include "d3dx9effect.h"

#include "effect_reader.h"

#include <com_object.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <tuple>
#include <vector>

namespace {

using platform::d3dx::EffectDescription;
using platform::d3dx::EffectParameter;
using platform::d3dx::EffectPass;
using platform::d3dx::EffectTechnique;
using platform::d3dx::ParameterType;

// Runs an effect: the setters write into values_ and raise a version, and no value reaches the
// device or a program until BeginPass or CommitChanges calls send. D3DXCreateEffect reads the
// text, constructs the Effect and has makePrograms fill programs_ in the technique and pass order
// of description_ before handing it out. Calls nest as Begin, BeginPass, CommitChanges as needed,
// EndPass, End; begun_ and pass_ keep the place, and a call out of order gets D3DERR_INVALIDCALL.
// Begin saves device states and End puts them back.
class Effect final : public platform::ComObject<ID3DXEffect> {
public:
    // values_ takes its size from description_, which works because members are initialised in
    // declaration order: description_ must stay declared before values_.
    Effect(IDirect3DDevice9* device, EffectDescription description)
        : device_(device), description_(std::move(description)), values_(description_.parameters.size()) {
        device_->AddRef();
        for (size_t i = 0; i < values_.size(); ++i) {
            // The defaults also fix how many floats a parameter holds: setFloats never grows or
            // shrinks this vector.
            values_[i].floats = description_.parameters[i].defaults;
            convertInts(i);
        }
    }

    // Makes every pass's program; false with the message when one fails to build.
    bool makePrograms(std::string& error);

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ID3DXEffect) return give<ID3DXEffect>(this, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (device == nullptr) return D3DERR_INVALIDCALL;
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }

    // ------------------------------------------------------------ handles
    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) override {
        // Null here is an answer, not an error state: the numeric setters turn a null handle into
        // index -1 and so into D3DERR_INVALIDCALL.
        if (parent != nullptr || name == nullptr) return nullptr;
        const int index = parameterIndex(name);
        return index < 0 ? nullptr : handleOf(description_.parameters[static_cast<size_t>(index)]);
    }

    D3DXHANDLE GetTechniqueByName(const char* name) override {
        const int index = techniqueIndex(name);
        return index < 0 ? nullptr : handleOf(description_.techniques[static_cast<size_t>(index)]);
    }

    HRESULT SetTechnique(D3DXHANDLE technique) override {
        const int index = techniqueIndex(technique);
        // The technique is locked between Begin and End, since BeginPass and CommitChanges look up
        // programs_[technique_] and the saved states were chosen from that technique's passes. A
        // refused call leaves the current technique as it was.
        if (index < 0 || begun_) return D3DERR_INVALIDCALL;
        technique_ = static_cast<size_t>(index);
        return D3D_OK;
    }

    D3DXHANDLE GetCurrentTechnique() override { return handleOf(description_.techniques[technique_]); }

    // ------------------------------------------------------------ parameter values
    HRESULT SetValue(D3DXHANDLE parameter, const void* data, UINT bytes) override {
        if (data == nullptr && bytes != 0) return D3DERR_INVALIDCALL;
        // The division drops a partial float at the end: 10 bytes give 2 floats, and the last 2
        // bytes are ignored.
        return setFloats(numericIndex(parameter), static_cast<const float*>(data), bytes / sizeof(float));
    }
    HRESULT SetFloat(D3DXHANDLE parameter, float value) override {
        return setFloats(numericIndex(parameter), &value, 1);
    }
    HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, UINT count) override {
        return setFloats(numericIndex(parameter), values, count);
    }
    HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) override {
        if (vector == nullptr) return D3DERR_INVALIDCALL;
        return setFloats(numericIndex(parameter), &vector->x, 4);
    }
    HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) override {
        if (vectors == nullptr && count != 0) return D3DERR_INVALIDCALL;
        // Four floats per vector, read on from the first x, so 3 vectors offer 12 floats. With a
        // count of 0 the pointer is never dereferenced.
        return setFloats(numericIndex(parameter), count == 0 ? nullptr : &vectors->x, count * 4);
    }
    HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) override {
        if (matrix == nullptr) return D3DERR_INVALIDCALL;
        // Only a Float4x4 parameter passes typedIndex. For an array of matrices the 16 floats
        // replace the first one and leave the others alone.
        return setFloats(typedIndex(parameter, ParameterType::Float4x4), &matrix->m[0][0], 16);
    }

    HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) override {
        const int index = typedIndex(parameter, ParameterType::Texture);
        if (index < 0) return D3DERR_INVALIDCALL;
        Value& value = values_[static_cast<size_t>(index)];
        // The new texture gains its reference before the old one loses its own. Setting the
        // texture that is already held could otherwise destroy it between the two calls.
        if (texture != nullptr) texture->AddRef();
        if (value.texture != nullptr) value.texture->Release();
        value.texture = texture;
        // Raised even when the same texture is set again, so the next send binds it to its stage
        // once more.
        ++value.version;
        return D3D_OK;
    }

    HRESULT GetValue(D3DXHANDLE parameter, void* data, UINT bytes) override {
        const int index = numericIndex(parameter);
        if (index < 0 || data == nullptr) return D3DERR_INVALIDCALL;
        const std::vector<float>& floats = values_[static_cast<size_t>(index)].floats;
        // All or nothing: a float4 needs at least 16 bytes, and a smaller destination is refused
        // without being written. A larger one is filled only as far as the parameter goes.
        if (bytes < floats.size() * sizeof(float)) return D3DERR_INVALIDCALL;
        if (!floats.empty()) std::memcpy(data, floats.data(), floats.size() * sizeof(float));
        return D3D_OK;
    }
    HRESULT GetFloat(D3DXHANDLE parameter, float* value) override {
        const int index = numericIndex(parameter);
        // elements() must be 1, which also guards the floats[0] below.
        if (index < 0 || value == nullptr || described(index).elements() != 1) return D3DERR_INVALIDCALL;
        *value = values_[static_cast<size_t>(index)].floats[0];
        return D3D_OK;
    }
    HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) override {
        const int index = numericIndex(parameter);
        if (index < 0 || vector == nullptr) return D3DERR_INVALIDCALL;
        const EffectParameter& shape = described(index);
        // Arrays, anything wider than four floats, and ints and bools are refused. The limit of 4
        // keeps the copy below within the vector's x, y, z and w.
        if (shape.count != 0 || shape.elements() > 4 || shape.type == ParameterType::Int ||
            shape.type == ParameterType::Bool)
            return D3DERR_INVALIDCALL;
        *vector = D3DXVECTOR4(0, 0, 0, 0);
        const std::vector<float>& floats = values_[static_cast<size_t>(index)].floats;
        // Copies what the parameter has over the zeros: a float2 holding 1 and 2 reads back as (1,
        // 2, 0, 0).
        std::copy(floats.begin(), floats.end(), &vector->x);
        return D3D_OK;
    }
    HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) override {
        const int index = typedIndex(parameter, ParameterType::Float4x4);
        if (index < 0 || matrix == nullptr) return D3DERR_INVALIDCALL;
        const std::vector<float>& floats = values_[static_cast<size_t>(index)].floats;
        std::copy(floats.begin(), floats.begin() + 16, &matrix->m[0][0]);
        return D3D_OK;
    }
    HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) override {
        const int index = typedIndex(parameter, ParameterType::Texture);
        if (index < 0 || texture == nullptr) return D3DERR_INVALIDCALL;
        *texture = values_[static_cast<size_t>(index)].texture;
        // The caller gets a reference of its own and has to release it; the effect keeps the one
        // it holds.
        if (*texture != nullptr) (*texture)->AddRef();
        return D3D_OK;
    }

    // ------------------------------------------------------------ drawing
    HRESULT Begin(UINT* passes, DWORD flags) override;
    HRESULT BeginPass(UINT pass) override;
    HRESULT CommitChanges() override;
    HRESULT EndPass() override;
    HRESULT End() override;

    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    // Private, so that an Effect goes away through its reference count and not by a delete from
    // outside.
    ~Effect() override {
        // An effect dropped while begun is ended first: that restores the device states and
        // releases the textures held in savedTextures_. It has to come before the programs and the
        // device reference go.
        if (begun_) End();
        for (std::vector<PassProgram>& technique : programs_) {
            for (PassProgram& pass : technique) {
                if (pass.program != nullptr) pass.program->Release();
            }
        }
        for (Value& value : values_) {
            if (value.texture != nullptr) value.texture->Release();
        }
        device_->Release();
    }

    // The current value of one parameter, held apart from the programs so that it outlives passes
    // and technique changes. floats is the master copy for every numeric type and ints is derived
    // from it. version starts at 1 and only rises, so a sent entry of 0 never matches it.
    struct Value {
        std::vector<float> floats;
        std::vector<INT> ints;  // an int or bool parameter's floats as its program takes them
        IDirect3DBaseTexture9* texture = nullptr;
        uint64_t version = 1;
    };
    // One pass's program with its bookkeeping. The struct copies as a plain pointer and does not
    // release anything itself; ~Effect releases each program once through programs_.
    struct PassProgram {
        IDirect3DProgram9* program = nullptr;
        std::vector<INT> uniforms;   // by parameter, -1 where the pass has none
        std::vector<uint64_t> sent;  // by parameter, the version last sent
    };

    template <class Record>
    static D3DXHANDLE handleOf(const Record& record) {
        // The handle is the record's own address, so the parameter and technique vectors in
        // description_ must not be resized or reordered once the effect is handed out.
        return reinterpret_cast<D3DXHANDLE>(&record);
    }
    // A handle is one of the records handed out, or else a name.
    template <class Record>
    static int indexOf(const std::vector<Record>& records, D3DXHANDLE handle) {
        if (handle == nullptr || records.empty()) return -1;
        const auto address = reinterpret_cast<uintptr_t>(handle);
        const auto first = reinterpret_cast<uintptr_t>(records.data());
        // The address counts as a record only if it lies inside the vector and exactly on a
        // record's start. With three records, first + 2 * sizeof(Record) gives index 2. Anything
        // else is read as a C string and compared with the names, so a handle that is neither a
        // record nor a valid string must not be passed.
        if (address >= first && address < first + records.size() * sizeof(Record) &&
            (address - first) % sizeof(Record) == 0)
            return static_cast<int>((address - first) / sizeof(Record));
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].name == handle) return static_cast<int>(i);
        }
        return -1;
    }
    int parameterIndex(D3DXHANDLE handle) const { return indexOf(description_.parameters, handle); }
    int techniqueIndex(D3DXHANDLE handle) const { return indexOf(description_.techniques, handle); }
    const EffectParameter& described(int index) const { return description_.parameters[static_cast<size_t>(index)]; }
    // A parameter of the given type, or one holding floats (every one but a
    // texture); -1 otherwise.
    int typedIndex(D3DXHANDLE handle, ParameterType type) const {
        const int index = parameterIndex(handle);
        return index < 0 || described(index).type != type ? -1 : index;
    }
    int numericIndex(D3DXHANDLE handle) const {
        const int index = parameterIndex(handle);
        return index < 0 || described(index).type == ParameterType::Texture ? -1 : index;
    }

    // index -1 (an unknown or unfit handle) is D3DERR_INVALIDCALL.
    HRESULT setFloats(int index, const float* values, size_t count);
    // An int or bool parameter's ints made again from its floats (bools as
    // 0 or 1); nothing for another type.
    void convertInts(size_t index);
    // Sends the values whose version differs from what the pass's program got.
    void send(PassProgram& pass);
    // Records the present device values of what the technique's passes set, unless flags say not
    // to.
    void save(const EffectTechnique& technique, DWORD flags);
    void restore();

    IDirect3DDevice9* device_;
    // Handles point into this, and the indexes used throughout are positions in its vectors.
    EffectDescription description_;
    std::vector<Value> values_;
    std::vector<std::vector<PassProgram>> programs_;  // by technique, then pass
    size_t technique_ = 0;
    // True from Begin to End.
    bool begun_ = false;
    // The pass between BeginPass and EndPass, -1 outside one. It is 0 or more only while begun_ is
    // true.
    int pass_ = -1;

    std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> savedRenderStates_;
    std::vector<std::tuple<DWORD, D3DSAMPLERSTATETYPE, DWORD>> savedSamplerStates_;
    // Each non-null texture here carries the reference that GetTexture added, which restore gives
    // back.
    std::vector<std::pair<DWORD, IDirect3DBaseTexture9*>> savedTextures_;
};

bool Effect::makePrograms(std::string& error) {
    for (const EffectTechnique& technique : description_.techniques) {
        programs_.emplace_back();
        for (const EffectPass& pass : technique.passes) {
            PassProgram made;
            if (FAILED(device_->CreateProgram(pass.vertexSource.c_str(), pass.fragmentSource.c_str(), &made.program))) {
                error = "effect: technique \"" + technique.name + "\" pass \"" + pass.name + "\": no program";
                return false;
            }
            // Stored before it is built, so that after a failed build ~Effect still finds the
            // program and releases it.
            programs_.back().push_back(made);
            const char* log = nullptr;
            // Only E_FAIL stops here. Any other result goes on, which lets through a program that
            // is to be built at its first draw.
            if (made.program->Build(&log) == E_FAIL) {
                error = "effect: technique \"" + technique.name + "\" pass \"" + pass.name + "\": " +
                        (log != nullptr ? log : "");
                return false;
            }
            PassProgram& added = programs_.back().back();
            for (const EffectParameter& parameter : description_.parameters) {
                const INT uniform = added.program->GetUniform(parameter.name.c_str());
                // One entry per parameter, pushed even when it is -1, because send looks uniforms
                // up by parameter index.
                added.uniforms.push_back(uniform);
                // A parameter's stage never changes, so the sampler is tied to it once here and
                // send only has to bind the texture to that stage.
                if (parameter.type == ParameterType::Texture && uniform >= 0)
                    added.program->SetSamplerStage(uniform, parameter.stage);
            }
            // Version 0 marks every value as not yet sent.
            added.sent.assign(description_.parameters.size(), 0);
        }
    }
    return true;
}

HRESULT Effect::setFloats(int index, const float* values, size_t count) {
    if (index < 0) return D3DERR_INVALIDCALL;
    Value& value = values_[static_cast<size_t>(index)];
    // Takes the smaller of what is given and what the parameter holds. Sixteen floats set on a
    // float4 write four; one float set on a float4 changes x and keeps y, z and w.
    const size_t n = std::min(count, value.floats.size());
    if (n != 0) std::memcpy(value.floats.data(), values, n * sizeof(float));
    // The ints must follow the floats before the version tells send that there is something new.
    convertInts(static_cast<size_t>(index));
    ++value.version;
    return D3D_OK;
}

void Effect::convertInts(size_t index) {
    const ParameterType type = description_.parameters[index].type;
    if (type != ParameterType::Int && type != ParameterType::Bool) return;
    Value& value = values_[index];
    value.ints.resize(value.floats.size());
    std::transform(value.floats.begin(), value.floats.end(), value.ints.begin(), [&](float f) {
        // A bool is 1 for anything but zero, so 0.5 gives 1. An int drops its fraction: 2.7 gives
        // 2 and -2.7 gives -2.
        return type == ParameterType::Bool ? INT(f != 0.f) : static_cast<INT>(f);
    });
}

void Effect::send(PassProgram& pass) {
    for (size_t i = 0; i < values_.size(); ++i) {
        const Value& value = values_[i];
        // Passes are compared one by one, since each has its own program and its own record of
        // what that program got.
        if (pass.sent[i] == value.version) continue;
        // Marked as sent even when this program has no such uniform, so the parameter is skipped
        // until it is set again.
        pass.sent[i] = value.version;
        const EffectParameter& parameter = description_.parameters[i];
        if (parameter.type == ParameterType::Texture) {
            // Bound whether or not this pass's program samples it: the stage belongs to the
            // parameter and not to the pass. A null texture clears the stage.
            device_->SetTexture(parameter.stage, value.texture);
        } else if (pass.uniforms[i] >= 0 && (parameter.type == ParameterType::Int || parameter.type == ParameterType::Bool)) {
            pass.program->SetInts(pass.uniforms[i], value.ints.data(), static_cast<UINT>(value.ints.size()));
        } else if (pass.uniforms[i] >= 0) {
            pass.program->SetFloats(pass.uniforms[i], value.floats.data(), static_cast<UINT>(value.floats.size()));
        }
    }
}

void Effect::save(const EffectTechnique& technique, DWORD flags) {
    // This flag turns off all saving, samplers and textures included. The saved lists stay empty
    // and restore then has nothing to do.
    if (flags & D3DXFX_DONOTSAVESTATE) return;
    for (const EffectPass& pass : technique.passes) {
        for (const auto& set : pass.renderStates) {
            auto same = [&](const auto& saved) { return saved.first == set.state; };
            // Several passes may set the same state, and one entry is enough: everything is read
            // before the first pass runs, so a second reading would give the same value.
            if (std::any_of(savedRenderStates_.begin(), savedRenderStates_.end(), same)) continue;
            DWORD value = 0;
            // A state that cannot be read is left out, and End then leaves it as the passes set
            // it.
            if (SUCCEEDED(device_->GetRenderState(set.state, &value))) savedRenderStates_.emplace_back(set.state, value);
        }
        if (flags & D3DXFX_DONOTSAVESAMPLERSTATE) continue;
        for (const auto& set : pass.samplerStates) {
            auto same = [&](const auto& saved) { return std::get<0>(saved) == set.stage && std::get<1>(saved) == set.state; };
            if (std::any_of(savedSamplerStates_.begin(), savedSamplerStates_.end(), same)) continue;
            DWORD value = 0;
            if (SUCCEEDED(device_->GetSamplerState(set.stage, set.state, &value)))
                savedSamplerStates_.emplace_back(set.stage, set.state, value);
        }
    }
    if (flags & D3DXFX_DONOTSAVESAMPLERSTATE) return;
    // Textures are saved for every texture parameter and not just those a pass uses, because send
    // binds them all.
    for (const EffectParameter& parameter : description_.parameters) {
        if (parameter.type != ParameterType::Texture) continue;
        IDirect3DBaseTexture9* texture = nullptr;
        if (SUCCEEDED(device_->GetTexture(parameter.stage, &texture))) savedTextures_.emplace_back(parameter.stage, texture);
    }
}

void Effect::restore() {
    for (const auto& [state, value] : savedRenderStates_) device_->SetRenderState(state, value);
    for (const auto& [stage, state, value] : savedSamplerStates_) device_->SetSamplerState(stage, state, value);
    for (const auto& [stage, texture] : savedTextures_) {
        // The saved texture goes back on its stage before the reference that kept it alive is
        // released.
        device_->SetTexture(stage, texture);
        if (texture != nullptr) texture->Release();
    }
    // Emptied so that the next Begin starts afresh; leftover entries would make save skip those
    // states and keep old values.
    savedRenderStates_.clear();
    savedSamplerStates_.clear();
    savedTextures_.clear();
}

HRESULT Effect::Begin(UINT* passes, DWORD flags) {
    if (begun_) return D3DERR_INVALIDCALL;
    const EffectTechnique& technique = description_.techniques[technique_];
    // Must run before any pass touches the device, or End would restore the effect's own states.
    save(technique, flags);
    begun_ = true;
    if (passes != nullptr) *passes = static_cast<UINT>(technique.passes.size());
    return D3D_OK;
}

HRESULT Effect::BeginPass(UINT pass) {
    const EffectTechnique& technique = description_.techniques[technique_];
    // Passes do not nest: the one before has to be ended first. A technique of 2 passes accepts 0
    // and 1.
    if (!begun_ || pass_ >= 0 || pass >= technique.passes.size()) return D3DERR_INVALIDCALL;
    const EffectPass& described = technique.passes[pass];
    // Only the states this pass lists are set. One set by an earlier pass of the same Begin stays
    // in force until another pass changes it or End restores it.
    for (const auto& set : described.renderStates) device_->SetRenderState(set.state, set.value);
    for (const auto& set : described.samplerStates) device_->SetSamplerState(set.stage, set.state, set.value);
    PassProgram& program = programs_[technique_][pass];
    // Another pass or effect may have used the stages and uniforms meanwhile.
    std::fill(program.sent.begin(), program.sent.end(), 0);
    send(program);
    device_->SetProgram(program.program);
    pass_ = static_cast<int>(pass);
    return D3D_OK;
}

HRESULT Effect::CommitChanges() {
    if (pass_ < 0) return D3DERR_INVALIDCALL;
    // Here the record is kept, so only values set since the last send go out.
    send(programs_[technique_][static_cast<size_t>(pass_)]);
    return D3D_OK;
}

HRESULT Effect::EndPass() {
    if (pass_ < 0) return D3DERR_INVALIDCALL;
    // Parameter values and render states stay as they are; restoring is left to End.
    device_->SetProgram(nullptr);
    pass_ = -1;
    return D3D_OK;
}

HRESULT Effect::End() {
    if (!begun_) return D3DERR_INVALIDCALL;
    // An open pass is closed first, so End never leaves the effect's program on the device.
    if (pass_ >= 0) EndPass();
    restore();
    begun_ = false;
    return D3D_OK;
}

void giveErrors(const std::string& text, LPD3DXBUFFER* errors) {
    // The caller may have no interest in the message.
    if (errors == nullptr) return;
    // Without memory for the message *errors stays null, and the caller of this function still
    // returns its own error code.
    if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(text.size() + 1), errors))) return;
    // The extra byte copies the terminating zero: a text of 20 characters takes a buffer of 21
    // bytes.
    std::memcpy((*errors)->GetBufferPointer(), text.c_str(), text.size() + 1);
}

}  // namespace

HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, UINT size, const D3DXMACRO*, LPD3DXINCLUDE,
                         DWORD, LPD3DXEFFECTPOOL, LPD3DXEFFECT* effect, LPD3DXBUFFER* errors) {
    // Both outputs are cleared before the arguments are checked, so every failure leaves *effect
    // null and *errors null unless a message is written.
    if (errors != nullptr) *errors = nullptr;
    if (effect != nullptr) *effect = nullptr;
    if (device == nullptr || effect == nullptr || (data == nullptr && size != 0)) return D3DERR_INVALIDCALL;
    try {
        EffectDescription description;
        std::string error;
        if (!platform::d3dx::readEffect(std::string_view(static_cast<const char*>(data), size), description, error)) {
            giveErrors(error, errors);
            return D3DXERR_INVALIDDATA;
        }
        // The description is moved into the effect before programs are made, so its records
        // already have the addresses that handles will use.
        Effect* made = new Effect(device, std::move(description));
        if (!made->makePrograms(error)) {
            // Releasing the unfinished effect lets ~Effect give back the programs made so far and
            // the device reference. The message is in a local string and survives this.
            made->Release();
            giveErrors(error, errors);
            return E_FAIL;
        }
        *effect = made;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}
