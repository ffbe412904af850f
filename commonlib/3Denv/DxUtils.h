// The engine's error boxes and the Direct3D checks its render passes share.
#pragma once

#include <d3d9.h>

#include <string>

namespace QZCommonLib {

// ------------------------------------------------------------ error boxes (modal, OK button)

// Text message; caption source + "->" + "Line%4d" of line.
void showSourceErrorBox(const std::string& message, const std::string& source, int line);
// Text title + line feed + message; caption "Error".
void showErrorBox(const std::string& title, const std::string& message);
// The result's symbolic name + line feed + its description as title, source
// followed by "Line : %d" as message, through showErrorBox.
void showHResultError(HRESULT result, const std::string& source, int line);

// ------------------------------------------------------------ device checks

// Whether the device's adapter can make a resource of that type, usage and
// format (adapter 0, hardware device, X8R8G8B8 display). Without the device's
// Direct3D object: the box of ".\3Denv\DxUtils" line 56 and E_FAIL.
HRESULT checkDeviceFormat(IDirect3DDevice9* device, DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format);

}  // namespace QZCommonLib
