// The effect text format, read by D3DXCreateEffect in place of compiled HLSL
// effects. A file keeps the name the game loads ("viewDepth.fxo"...) and the
// parameter, technique and pass names its code looks up; the shading is GLSL.
//
// The text is lines. Outside program blocks, blank lines and lines starting
// with "//" are skipped, a "//" ends a line's words, and words are separated by
// blanks (an "=" and a "," also separate). The first line is "effect 1".
//
//   parameter <type> <name>[<count>] [= <number>, ...]
//       type: float float2 float3 float4 float4x4 int bool texture. An array
//       gives its length in brackets. Defaults fill the values from the first
//       (matrices by rows); the rest start at 0. Every parameter becomes a
//       GLSL uniform of its name declared before each program (float4x4 as
//       mat4, texture as sampler2D...), so the programs use it undeclared.
//       Texture parameters are sampled from stages 0, 1, ... in their order
//       in the file (at most 8).
//   common
//       GLSL lines up to a line "end", put into every program of the file
//       after the parameter uniforms (shared functions and constants).
//   vertexshader <name>  /  fragmentshader <name>
//       A GLSL 330 program body up to a line "end": a vertex program writes
//       gl_Position in Direct3D clip space and reads its inputs at the layer's
//       locations (D3D_POSITION, D3D_NORMAL, D3D_TEXCOORD0... see
//       IDirect3DProgram9); a fragment program declares its own output.
//       Matrices arrive as Direct3D rows, so "m * v" is HLSL's mul(v, m).
//   technique <name>
//   pass <name>
//       A pass belongs to the technique above it, and the lines below it to
//       the pass, up to the next pass or technique:
//   vertex <name>  /  fragment <name>
//       the pass's programs (both are needed);
//   state <RenderState> = <value>
//       a render state set at BeginPass (ZEnable, ZWriteEnable, ZFunc,
//       AlphaBlendEnable, SrcBlend, DestBlend, BlendOp, AlphaTestEnable,
//       AlphaRef, AlphaFunc, CullMode, FillMode, FogEnable, Lighting,
//       StencilEnable, StencilFunc, StencilRef, StencilMask,
//       StencilWriteMask, StencilFail, StencilZFail, StencilPass,
//       TwoSidedStencilMode, Ccw_StencilFunc, Ccw_StencilFail,
//       Ccw_StencilZFail, Ccw_StencilPass, ColorWriteEnable,
//       ScissorTestEnable);
//   sampler <texture parameter> <SamplerState> = <value>
//       a sampler state of that parameter's stage (AddressU, AddressV,
//       AddressW, MinFilter, MagFilter, MipFilter, BorderColor).
//   Values are the Direct3D names without their prefix (True, False, SrcAlpha,
//   InvSrcAlpha, LessEqual, CCW, Clamp, Linear...) or numbers (decimal, or hex
//   with 0x). State, value and type names ignore case; other names do not.
//
// Lines of a program block are kept as they stand; "#line" directives keep
// the GLSL compiler's line numbers those of the file.
#include "effect_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

namespace platform::d3dx {

namespace {

// ---------------------------------------------------------------- names and values

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

enum class ValueKind { Bool, Number, Blend, BlendOp, Compare, Cull, Fill, StencilOp, Address, Filter };

struct NamedValue {
    const char* name;
    DWORD value;
};

const std::vector<NamedValue>& valuesOf(ValueKind kind) {
    static const std::map<ValueKind, std::vector<NamedValue>> tables = {
        {ValueKind::Bool, {{"False", FALSE}, {"True", TRUE}}},
        {ValueKind::Blend,
         {{"Zero", D3DBLEND_ZERO}, {"One", D3DBLEND_ONE}, {"SrcColor", D3DBLEND_SRCCOLOR},
          {"InvSrcColor", D3DBLEND_INVSRCCOLOR}, {"SrcAlpha", D3DBLEND_SRCALPHA},
          {"InvSrcAlpha", D3DBLEND_INVSRCALPHA}, {"DestAlpha", D3DBLEND_DESTALPHA},
          {"InvDestAlpha", D3DBLEND_INVDESTALPHA}, {"DestColor", D3DBLEND_DESTCOLOR},
          {"InvDestColor", D3DBLEND_INVDESTCOLOR}, {"SrcAlphaSat", D3DBLEND_SRCALPHASAT}}},
        {ValueKind::BlendOp,
         {{"Add", D3DBLENDOP_ADD}, {"Subtract", D3DBLENDOP_SUBTRACT}, {"RevSubtract", D3DBLENDOP_REVSUBTRACT},
          {"Min", D3DBLENDOP_MIN}, {"Max", D3DBLENDOP_MAX}}},
        {ValueKind::Compare,
         {{"Never", D3DCMP_NEVER}, {"Less", D3DCMP_LESS}, {"Equal", D3DCMP_EQUAL},
          {"LessEqual", D3DCMP_LESSEQUAL}, {"Greater", D3DCMP_GREATER}, {"NotEqual", D3DCMP_NOTEQUAL},
          {"GreaterEqual", D3DCMP_GREATEREQUAL}, {"Always", D3DCMP_ALWAYS}}},
        {ValueKind::Cull, {{"None", D3DCULL_NONE}, {"CW", D3DCULL_CW}, {"CCW", D3DCULL_CCW}}},
        {ValueKind::Fill, {{"Point", D3DFILL_POINT}, {"Wireframe", D3DFILL_WIREFRAME}, {"Solid", D3DFILL_SOLID}}},
        {ValueKind::StencilOp,
         {{"Keep", D3DSTENCILOP_KEEP}, {"Zero", D3DSTENCILOP_ZERO}, {"Replace", D3DSTENCILOP_REPLACE},
          {"IncrSat", D3DSTENCILOP_INCRSAT}, {"DecrSat", D3DSTENCILOP_DECRSAT}, {"Invert", D3DSTENCILOP_INVERT},
          {"Incr", D3DSTENCILOP_INCR}, {"Decr", D3DSTENCILOP_DECR}}},
        {ValueKind::Address,
         {{"Wrap", D3DTADDRESS_WRAP}, {"Mirror", D3DTADDRESS_MIRROR}, {"Clamp", D3DTADDRESS_CLAMP},
          {"Border", D3DTADDRESS_BORDER}}},
        {ValueKind::Filter,
         {{"None", D3DTEXF_NONE}, {"Point", D3DTEXF_POINT}, {"Linear", D3DTEXF_LINEAR},
          {"Anisotropic", D3DTEXF_ANISOTROPIC}}},
        {ValueKind::Number, {}},
    };
    return tables.at(kind);
}

struct StateName {
    const char* name;
    DWORD state;
    ValueKind kind;
};

const StateName kRenderStates[] = {
    {"ZEnable", D3DRS_ZENABLE, ValueKind::Bool},
    {"ZWriteEnable", D3DRS_ZWRITEENABLE, ValueKind::Bool},
    {"ZFunc", D3DRS_ZFUNC, ValueKind::Compare},
    {"AlphaBlendEnable", D3DRS_ALPHABLENDENABLE, ValueKind::Bool},
    {"SrcBlend", D3DRS_SRCBLEND, ValueKind::Blend},
    {"DestBlend", D3DRS_DESTBLEND, ValueKind::Blend},
    {"BlendOp", D3DRS_BLENDOP, ValueKind::BlendOp},
    {"AlphaTestEnable", D3DRS_ALPHATESTENABLE, ValueKind::Bool},
    {"AlphaRef", D3DRS_ALPHAREF, ValueKind::Number},
    {"AlphaFunc", D3DRS_ALPHAFUNC, ValueKind::Compare},
    {"CullMode", D3DRS_CULLMODE, ValueKind::Cull},
    {"FillMode", D3DRS_FILLMODE, ValueKind::Fill},
    {"FogEnable", D3DRS_FOGENABLE, ValueKind::Bool},
    {"Lighting", D3DRS_LIGHTING, ValueKind::Bool},
    {"StencilEnable", D3DRS_STENCILENABLE, ValueKind::Bool},
    {"StencilFunc", D3DRS_STENCILFUNC, ValueKind::Compare},
    {"StencilRef", D3DRS_STENCILREF, ValueKind::Number},
    {"StencilMask", D3DRS_STENCILMASK, ValueKind::Number},
    {"StencilWriteMask", D3DRS_STENCILWRITEMASK, ValueKind::Number},
    {"StencilFail", D3DRS_STENCILFAIL, ValueKind::StencilOp},
    {"StencilZFail", D3DRS_STENCILZFAIL, ValueKind::StencilOp},
    {"StencilPass", D3DRS_STENCILPASS, ValueKind::StencilOp},
    {"TwoSidedStencilMode", D3DRS_TWOSIDEDSTENCILMODE, ValueKind::Bool},
    {"Ccw_StencilFunc", D3DRS_CCW_STENCILFUNC, ValueKind::Compare},
    {"Ccw_StencilFail", D3DRS_CCW_STENCILFAIL, ValueKind::StencilOp},
    {"Ccw_StencilZFail", D3DRS_CCW_STENCILZFAIL, ValueKind::StencilOp},
    {"Ccw_StencilPass", D3DRS_CCW_STENCILPASS, ValueKind::StencilOp},
    {"ColorWriteEnable", D3DRS_COLORWRITEENABLE, ValueKind::Number},
    {"ScissorTestEnable", D3DRS_SCISSORTESTENABLE, ValueKind::Bool},
};

const StateName kSamplerStates[] = {
    {"AddressU", D3DSAMP_ADDRESSU, ValueKind::Address},   {"AddressV", D3DSAMP_ADDRESSV, ValueKind::Address},
    {"AddressW", D3DSAMP_ADDRESSW, ValueKind::Address},   {"MinFilter", D3DSAMP_MINFILTER, ValueKind::Filter},
    {"MagFilter", D3DSAMP_MAGFILTER, ValueKind::Filter},  {"MipFilter", D3DSAMP_MIPFILTER, ValueKind::Filter},
    {"BorderColor", D3DSAMP_BORDERCOLOR, ValueKind::Number},
};

struct TypeName {
    const char* name;
    ParameterType type;
    size_t components;
    const char* glsl;
};

const TypeName kTypes[] = {
    {"float", ParameterType::Float, 1, "float"},      {"float2", ParameterType::Float2, 2, "vec2"},
    {"float3", ParameterType::Float3, 3, "vec3"},     {"float4", ParameterType::Float4, 4, "vec4"},
    {"float4x4", ParameterType::Float4x4, 16, "mat4"}, {"int", ParameterType::Int, 1, "int"},
    {"bool", ParameterType::Bool, 1, "bool"},         {"texture", ParameterType::Texture, 0, "sampler2D"},
};

const TypeName& typeOf(ParameterType type) {
    return *std::find_if(std::begin(kTypes), std::end(kTypes), [&](const TypeName& t) { return t.type == type; });
}

std::optional<DWORD> number(std::string_view word) {
    const std::string text(word);
    if (text.empty() || text[0] == '-') return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<DWORD>(value);
}

std::optional<DWORD> stateValue(ValueKind kind, std::string_view word) {
    for (const NamedValue& named : valuesOf(kind)) {
        if (sameName(named.name, word)) return named.value;
    }
    return number(word);
}

// ---------------------------------------------------------------- lines

std::vector<std::string> words(std::string_view line) {
    const size_t comment = line.find("//");
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    std::vector<std::string> out;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) out.push_back(std::move(word));
        word.clear();
    };
    for (char c : line) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
            flush();
        } else if (c == '=') {
            flush();
            out.emplace_back("=");
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

struct Block {
    int firstLine = 0;  // the line after the block's opening line
    std::string text;
};

class Reader {
public:
    explicit Reader(std::string_view text) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines_.emplace_back(line);
            start = end + 1;
        }
    }

    bool read(EffectDescription& effect, std::string& error) {
        if (readAll(effect)) return true;
        error = error_;
        return false;
    }

private:
    bool readAll(EffectDescription& effect);
    bool fail(std::string what) {
        error_ = "effect(" + std::to_string(line_ + 1) + "): " + what;
        return false;
    }
    bool readBlock(Block& block);
    bool readParameter(const std::vector<std::string>& w, EffectDescription& effect);
    bool readState(const std::vector<std::string>& w, EffectPass& pass, const EffectDescription& effect);
    std::string source(const Block& body, const EffectDescription& effect) const;

    std::vector<std::string> lines_;
    size_t line_ = 0;
    std::string error_;
    Block common_;
    std::map<std::string, Block> vertexShaders_, fragmentShaders_;
};

bool Reader::readBlock(Block& block) {
    const size_t opening = line_;
    block.firstLine = static_cast<int>(line_ + 2);
    for (++line_; line_ < lines_.size(); ++line_) {
        const std::vector<std::string> w = words(lines_[line_]);
        if (w.size() == 1 && w[0] == "end") return true;
        block.text += lines_[line_];
        block.text += '\n';
    }
    line_ = opening;
    return fail("block without its \"end\" line");
}

bool Reader::readParameter(const std::vector<std::string>& w, EffectDescription& effect) {
    if (w.size() < 3) return fail("a parameter needs a type and a name");
    const TypeName* type = nullptr;
    for (const TypeName& t : kTypes) {
        if (sameName(t.name, w[1])) type = &t;
    }
    if (type == nullptr) return fail("unknown parameter type \"" + w[1] + "\"");
    EffectParameter parameter;
    parameter.type = type->type;
    std::string name = w[2];
    const size_t bracket = name.find('[');
    if (bracket != std::string::npos) {
        const std::optional<DWORD> count =
            name.back() == ']' ? number(std::string_view(name).substr(bracket + 1, name.size() - bracket - 2))
                               : std::nullopt;
        if (!count || *count == 0 || *count > 4096) return fail("bad array length in \"" + name + "\"");
        parameter.count = *count;
        name.erase(bracket);
    }
    const bool identifier =
        !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
        std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
    if (!identifier) return fail("bad parameter name \"" + name + "\"");
    for (const EffectParameter& other : effect.parameters) {
        if (other.name == name) return fail("parameter \"" + name + "\" declared twice");
    }
    parameter.name = name;
    parameter.defaults.assign(parameter.elements(), 0.f);
    if (w.size() > 3) {
        if (w[3] != "=" || w.size() == 4) return fail("expected \"= values\" after the parameter name");
        if (parameter.type == ParameterType::Texture) return fail("a texture parameter has no default");
        if (w.size() - 4 > parameter.defaults.size()) return fail("more defaults than \"" + name + "\" holds");
        for (size_t i = 4; i < w.size(); ++i) {
            char* end = nullptr;
            const float value = std::strtof(w[i].c_str(), &end);
            if (*end != '\0') return fail("bad number \"" + w[i] + "\"");
            parameter.defaults[i - 4] = value;
        }
    }
    if (parameter.type == ParameterType::Texture) {
        const auto textures = std::count_if(effect.parameters.begin(), effect.parameters.end(),
                                            [](const EffectParameter& p) { return p.type == ParameterType::Texture; });
        if (textures == 8) return fail("more than 8 texture parameters");
        parameter.stage = static_cast<DWORD>(textures);
    }
    effect.parameters.push_back(std::move(parameter));
    return true;
}

bool Reader::readState(const std::vector<std::string>& w, EffectPass& pass, const EffectDescription& effect) {
    const bool sampler = w[0] == "sampler";
    const size_t at = sampler ? 2 : 1;
    if (w.size() != at + 3 || w[at + 1] != "=") return fail("expected \"" + w[0] + (sampler ? " <texture>" : "") +
                                                            " <name> = <value>\"");
    DWORD stage = 0;
    if (sampler) {
        auto found = std::find_if(effect.parameters.begin(), effect.parameters.end(), [&](const EffectParameter& p) {
            return p.name == w[1] && p.type == ParameterType::Texture;
        });
        if (found == effect.parameters.end()) return fail("no texture parameter \"" + w[1] + "\"");
        stage = found->stage;
    }
    const StateName* begin = sampler ? std::begin(kSamplerStates) : std::begin(kRenderStates);
    const StateName* end = sampler ? std::end(kSamplerStates) : std::end(kRenderStates);
    const StateName* state = std::find_if(begin, end, [&](const StateName& s) { return sameName(s.name, w[at]); });
    if (state == end) return fail("unknown " + std::string(sampler ? "sampler" : "render") + " state \"" + w[at] + "\"");
    const std::optional<DWORD> value = stateValue(state->kind, w[at + 2]);
    if (!value) return fail("bad value \"" + w[at + 2] + "\" for " + state->name);
    if (sampler) {
        pass.samplerStates.push_back({stage, static_cast<D3DSAMPLERSTATETYPE>(state->state), *value});
    } else {
        pass.renderStates.push_back({static_cast<D3DRENDERSTATETYPE>(state->state), *value});
    }
    return true;
}

std::string Reader::source(const Block& body, const EffectDescription& effect) const {
    std::ostringstream out;
    for (const EffectParameter& p : effect.parameters) {
        out << "uniform " << typeOf(p.type).glsl << ' ' << p.name;
        if (p.count != 0) out << '[' << p.count << ']';
        out << ";\n";
    }
    if (!common_.text.empty()) out << "#line " << common_.firstLine << '\n' << common_.text;
    out << "#line " << body.firstLine << '\n' << body.text;
    return out.str();
}

bool Reader::readAll(EffectDescription& effect) {
    struct PassLines {
        size_t line;
        std::string vertex, fragment;
    };
    std::vector<std::vector<PassLines>> passLines;
    bool sawHeader = false;
    for (line_ = 0; line_ < lines_.size(); ++line_) {
        const std::vector<std::string> w = words(lines_[line_]);
        if (w.empty()) continue;
        if (!sawHeader) {
            if (w.size() != 2 || w[0] != "effect" || w[1] != "1") return fail("not an effect text (\"effect 1\")");
            sawHeader = true;
            continue;
        }
        const std::string& key = w[0];
        bool ok = true;
        if (key == "parameter") {
            ok = readParameter(w, effect);
        } else if (key == "common" && w.size() == 1) {
            if (!common_.text.empty()) ok = fail("a second common block");
            else ok = readBlock(common_);
        } else if ((key == "vertexshader" || key == "fragmentshader") && w.size() == 2) {
            auto& shaders = key == "vertexshader" ? vertexShaders_ : fragmentShaders_;
            if (shaders.count(w[1]) != 0) ok = fail(key + " \"" + w[1] + "\" defined twice");
            else ok = readBlock(shaders[w[1]]);
        } else if (key == "technique" && w.size() == 2) {
            effect.techniques.push_back({w[1], {}});
            passLines.emplace_back();
        } else if (key == "pass" && w.size() == 2) {
            if (effect.techniques.empty()) ok = fail("a pass outside a technique");
            else {
                effect.techniques.back().passes.push_back({w[1], {}, {}, {}, {}});
                passLines.back().push_back({line_, {}, {}});
            }
        } else if (key == "vertex" || key == "fragment" || key == "state" || key == "sampler") {
            if (effect.techniques.empty() || effect.techniques.back().passes.empty()) {
                ok = fail("\"" + key + "\" outside a pass");
            } else if (key == "vertex" || key == "fragment") {
                if (w.size() != 2) ok = fail("expected \"" + key + " <name>\"");
                else (key == "vertex" ? passLines.back().back().vertex : passLines.back().back().fragment) = w[1];
            } else {
                ok = readState(w, effect.techniques.back().passes.back(), effect);
            }
        } else {
            ok = fail("unknown line \"" + key + "\"");
        }
        if (!ok) return false;
    }
    if (!sawHeader) {
        line_ = 0;
        return fail("not an effect text (\"effect 1\")");
    }
    if (effect.techniques.empty()) {
        line_ = lines_.size() - 1;
        return fail("no technique");
    }
    // Programs last: a pass may name a shader defined further down.
    for (size_t t = 0; t < effect.techniques.size(); ++t) {
        EffectTechnique& technique = effect.techniques[t];
        if (technique.passes.empty()) {
            error_ = "effect: technique \"" + technique.name + "\" has no pass";
            return false;
        }
        for (size_t p = 0; p < technique.passes.size(); ++p) {
            const PassLines& names = passLines[t][p];
            line_ = names.line;
            auto vertex = vertexShaders_.find(names.vertex);
            auto fragment = fragmentShaders_.find(names.fragment);
            if (names.vertex.empty() || names.fragment.empty()) return fail("a pass needs a vertex and a fragment program");
            if (vertex == vertexShaders_.end()) return fail("no vertexshader \"" + names.vertex + "\"");
            if (fragment == fragmentShaders_.end()) return fail("no fragmentshader \"" + names.fragment + "\"");
            technique.passes[p].vertexSource = source(vertex->second, effect);
            technique.passes[p].fragmentSource = source(fragment->second, effect);
        }
    }
    return true;
}

}  // namespace

size_t EffectParameter::elements() const { return typeOf(type).components * std::max<UINT>(count, 1); }

bool readEffect(std::string_view text, EffectDescription& effect, std::string& error) {
    effect = {};
    return Reader(text).read(effect, error);
}

}  // namespace platform::d3dx
