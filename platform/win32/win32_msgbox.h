// Win32 message boxes (user32 MessageBoxA), shown through the layer's message
// box service (messagebox.h).
#pragma once

#include "win32_types.h"

#define MB_OK 0x00000000u
#define MB_ICONERROR 0x00000010u
#define MB_ICONWARNING 0x00000030u
#define IDOK 1

// Shows a box with the text and caption (cp932; a null caption reads "Error")
// and returns the button pressed: IDOK, the only button of an MB_OK box. On the
// main thread the box is shown at once and the call returns when it is closed.
// On any other thread the box is handed to the main thread, which shows it at
// its next frame; the call returns IDOK at once and never waits for the main
// thread. The owner window is not used: the box has no parent.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Ends a modal dialog box. The layer makes no dialog boxes, so there is none
// to end: FALSE, as Windows answers for a window that is not a dialog.
inline BOOL EndDialog(HWND, INT_PTR) { return FALSE; }
