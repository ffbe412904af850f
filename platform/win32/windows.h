// The Win32 interface as far as the program uses it (Windows <windows.h>).
#pragma once

#include "win32_types.h"
#include "win32_sync.h"
#include "win32_file.h"
#include "win32_fileio.h"
#include "win32_crt.h"
#include "win32_profile.h"
#include "win32_mmio.h"
#include "unknwn.h"
#include "win32_string.h"
#include "win32_msgbox.h"
#include "win32_shell.h"
#include "objbase.h"
#include "win32_window.h"
#include "win32_gdi.h"
#include "win32_edit.h"
#include "win32_display.h"
