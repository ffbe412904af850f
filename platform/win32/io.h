// The C run time's low-level I/O header (Windows <io.h>): _access.
#pragma once

#include "win32_crt.h"
