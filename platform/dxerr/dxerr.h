// The DirectX error texts (Windows <dxerr.h>): the symbolic name and a
// description of the result codes the platform layer returns. Unknown codes
// read "Unknown" and "n/a"; the texts are static.
#pragma once

#include <win32_types.h>

const char* DXGetErrorStringA(HRESULT result);
const char* DXGetErrorDescriptionA(HRESULT result);
