// winmm (Windows <mmsystem.h>): timeGetTime lives with the kernel services,
// the multimedia file I/O and the wave format in win32_mmio.h.
#pragma once

#include "windows.h"
