// winmm (Windows <mmsystem.h>): timeGetTime lives with the kernel services.
#pragma once

#include "windows.h"
