// D3DX's data buffer (ID3DXBuffer): a block of bytes handed out by D3DX calls,
// such as the message text of an effect that does not build.
#pragma once

#include <d3d9.h>

struct ID3DXBuffer : IUnknown {
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;
};
typedef ID3DXBuffer* LPD3DXBUFFER;
inline constexpr IID IID_ID3DXBuffer = {0x44580104, 0, 0, {'d', 'x', 'b', 'f', 0, 0, 0, 0}};

// A zero-filled buffer of size bytes (E_OUTOFMEMORY when it cannot be had).
HRESULT D3DXCreateBuffer(DWORD size, LPD3DXBUFFER* buffer);
