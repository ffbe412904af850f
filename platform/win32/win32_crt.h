// The C run time's file-name functions (Windows <io.h> and <stdlib.h>): names
// are cp932 with '\' or '/' separators; double-byte characters whose trail
// byte is 0x5C are never taken for separators.
#pragma once

#include <cstddef>

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// 0 when the file or folder exists (mode 0) and may be read (4), written (2)
// or both (6); else -1 with errno: ENOENT, EACCES (also for a name outside the
// program directory) or EINVAL for another mode.
int _access(const char* path, int mode);

// The absolute name of path, taken from the working directory when relative,
// with "." and ".." resolved by the text alone (the disk is not touched) and
// '/' separators. Written to buffer (maxLength bytes, null included) or, when
// buffer is null, to memory from malloc that the caller frees. Null when the
// name holds a drive letter (there are no drives here) or does not fit.
char* _fullpath(char* buffer, const char* path, size_t maxLength);

// Splits path into drive ("X:" when the second byte is ':'), directory (up to
// and including the last separator), file name and extension (from the last
// '.' of the last component). Any output may be null; the parts are cut to
// _MAX_DRIVE, _MAX_DIR, _MAX_FNAME and _MAX_EXT bytes, null included.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
