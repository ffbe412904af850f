// D3DX effects (Windows <d3dx9effect.h>) as far as the program uses them. An
// effect here is read from the project's own effect text (effect_reader.h
// describes it): named parameters, techniques of passes, per-pass render and
// sampler states, and a GLSL 330 program pair per pass. A begun pass puts its
// program on the device (IDirect3DDevice9::SetProgram), so every draw until
// EndPass runs it.
#pragma once

#include "d3dx9buffer.h"
#include "d3dx9math.h"

#include <d3d9.h>

#ifndef D3DXERR_INVALIDDATA
#define D3DXERR_INVALIDDATA static_cast<HRESULT>(0x88760B59)
#endif

// A parameter or technique: the value GetParameterByName and
// GetTechniqueByName hand out, or the name itself as a C string.
typedef const char* D3DXHANDLE;

struct D3DXMACRO {
    const char* Name;
    const char* Definition;
};

// Include handlers and effect pools are accepted in the signatures only: the
// effect text has no includes and effects share no parameters.
struct ID3DXInclude;
typedef ID3DXInclude* LPD3DXINCLUDE;
struct ID3DXEffectPool;
typedef ID3DXEffectPool* LPD3DXEFFECTPOOL;

// Begin flags: what is not saved at Begin and so not restored at End.
#define D3DXFX_DONOTSAVESTATE 0x1u
#define D3DXFX_DONOTSAVESHADERSTATE 0x2u
#define D3DXFX_DONOTSAVESAMPLERSTATE 0x4u

struct ID3DXEffect : IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;

    // ------------------------------------------------------------ handles
    // parent must be null (parameters have no members here); null when there
    // is no parameter or technique of that name.
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) = 0;
    virtual D3DXHANDLE GetTechniqueByName(const char* name) = 0;
    // The technique Begin runs; the first of the file until one is set.
    virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;
    virtual D3DXHANDLE GetCurrentTechnique() = 0;

    // ------------------------------------------------------------ parameter values
    // Values set outside a pass reach the program at the next BeginPass; inside
    // a pass, at CommitChanges. A numeric set writes as many floats as it has
    // and the parameter holds, from the first; D3DERR_INVALIDCALL for an
    // unknown handle, a texture parameter, or a matrix set on a parameter that
    // is not a float4x4.
    virtual HRESULT SetValue(D3DXHANDLE parameter, const void* data, UINT bytes) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE parameter, float value) = 0;
    virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, UINT count) = 0;
    virtual HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) = 0;
    virtual HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) = 0;
    // The matrix as given (Direct3D rows): the programs' "m * v" is v x M.
    virtual HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) = 0;
    // Holds a reference to the texture (null unbinds); a texture parameter is
    // sampled from the stage of its place among the file's texture parameters.
    virtual HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) = 0;

    // The value last set, or the parameter's default. D3DERR_INVALIDCALL for
    // an unknown handle, a null destination, a texture parameter (GetTexture:
    // any other) and a value of another shape: GetValue needs bytes for all
    // the parameter holds, GetFloat a single float, int or bool, GetVector a
    // single float to float4 (the components it lacks read 0), GetMatrix a
    // float4x4 (of an array, the first).
    virtual HRESULT GetValue(D3DXHANDLE parameter, void* data, UINT bytes) = 0;
    virtual HRESULT GetFloat(D3DXHANDLE parameter, float* value) = 0;
    virtual HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) = 0;
    virtual HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) = 0;
    // The texture with a reference added for the caller, or null when none is set.
    virtual HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) = 0;

    // ------------------------------------------------------------ drawing
    // Begin answers the technique's pass count and, unless flags say not,
    // saves the device states that its passes set (render states, sampler
    // states and the textures of the effect's stages) for End to restore.
    virtual HRESULT Begin(UINT* passes, DWORD flags) = 0;
    // Sets the pass's states, its program and every parameter value.
    virtual HRESULT BeginPass(UINT pass) = 0;
    // Sends the values set since the pass began (or since the last commit).
    virtual HRESULT CommitChanges() = 0;
    // Takes the program off the device: draws are fixed-function again.
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;

    // ------------------------------------------------------------ device loss
    // GL loses nothing: both keep the programs and values and answer D3D_OK.
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};
typedef ID3DXEffect* LPD3DXEFFECT;
inline constexpr IID IID_ID3DXEffect = {0x44580103, 0, 0, {'d', 'x', 'f', 'x', 0, 0, 0, 0}};

// Reads an effect text of size bytes. Defines, include handler, flags and pool
// are not used. A text that does not read, or a program that does not compile
// or link, gives D3DXERR_INVALIDDATA (reading) or E_FAIL (GLSL) and, when
// errors is given, a buffer with the message text (NUL-terminated, starting
// "effect(line): "). On a thread other than the device's the programs are
// built at their first draw, and a GLSL error then shows as a failing draw.
HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, UINT size, const D3DXMACRO* defines,
                         LPD3DXINCLUDE include, DWORD flags, LPD3DXEFFECTPOOL pool, LPD3DXEFFECT* effect,
                         LPD3DXBUFFER* errors);
