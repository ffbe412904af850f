// IMM32 (Windows <imm.h>) over SDL's text editing and text input events. SDL
// reports a composition as it changes and its result when committed; the layer
// makes of them the IME's messages, sent to the focus window:
//   the first editing text of a composition: WM_IME_NOTIFY (IMN_SETOPENSTATUS,
//     the IME now open), WM_IME_STARTCOMPOSITION, then WM_IME_COMPOSITION
//     (GCS_COMPSTR | GCS_COMPATTR) for it and for every change;
//   the committed text: WM_IME_COMPOSITION (GCS_RESULTSTR),
//     WM_IME_ENDCOMPOSITION, WM_IME_NOTIFY (IMN_SETOPENSTATUS, now closed);
//   an editing text emptied (cancelled): WM_IME_COMPOSITION (no flags), then
//     the end and the close as above.
// Text typed with no composition arrives as WM_CHAR, one per cp932 byte.
// The Imm functions report the composition of the message being handled.
#pragma once

#include "win32_window.h"

typedef struct HIMC__* HIMC;

#define GCS_COMPSTR 0x0008u
#define GCS_COMPATTR 0x0010u
#define GCS_RESULTSTR 0x0800u
#define ATTR_INPUT 0x00
#define IMN_SETOPENSTATUS 0x0008u

// The input context of a window (one context serves every window).
HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
// Copies the composition string, its attributes or the result string (cp932)
// into the buffer and returns the number of bytes; with a length of 0 only
// the size is returned. The string is cut to the buffer, never terminated.
LONG ImmGetCompositionStringA(HIMC context, DWORD index, LPVOID buffer, DWORD length);
BOOL ImmGetOpenStatus(HIMC context);
// The keyboard layout of the thread: one fixed layout.
HKL GetKeyboardLayout(DWORD thread);
