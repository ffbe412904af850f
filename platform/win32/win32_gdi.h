// The GDI subset that the key-input parts call (Windows <wingdi.h>): fonts
// and solid brushes as records, and the device context that an EDIT control
// hands its parent with WM_CTLCOLOREDIT to learn its colours. Nothing is
// drawn through GDI: the layer draws the controls itself (see win32_edit.h).
#pragma once

#include "win32_window.h"

#include <string>

typedef DWORD COLORREF;
typedef struct HDC__* HDC;
typedef struct HFONT__* HFONT;
typedef void* HGDIOBJ;

#define RGB(r, g, b) \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(c) (static_cast<BYTE>(c))
#define GetGValue(c) (static_cast<BYTE>((c) >> 8))
#define GetBValue(c) (static_cast<BYTE>((c) >> 16))

#define TRANSPARENT 1
#define OPAQUE 2
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define SHIFTJIS_CHARSET 128
#define OUT_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define PROOF_QUALITY 2
#define DEFAULT_QUALITY 0
#define FIXED_PITCH 1
#define DEFAULT_PITCH 0

// Only the height, the weight, the character set and the face (at most 31
// bytes) matter to the layer's drawing; the rest is kept as given.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HBRUSH CreateSolidBrush(COLORREF colour);
// Frees a font or a brush; FALSE for anything else.
BOOL DeleteObject(HGDIOBJ object);

// The previous value; CLR_INVALID (0) or 0 for a context that does not exist.
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);

namespace platform::win32 {

struct FontRecord {
    int height = 0;
    int weight = 0;
    DWORD charSet = 0;
    std::string face;  // cp932
};

// The record of a live font, or null.
const FontRecord* fontRecord(HFONT font);
// The colour of a live solid brush; false for anything else.
bool brushColour(HBRUSH brush, COLORREF* colour);

// What a control's parent set on the context it was handed.
struct ControlColours {
    COLORREF text = 0;       // black
    COLORREF back = 0xFFFFFF;  // white
    int mode = OPAQUE;
};

// A device context for one WM_CTLCOLOREDIT request: the handle to pass and
// the colours the parent leaves on it.
class ControlContext {
public:
    ControlContext();
    ~ControlContext();
    ControlContext(const ControlContext&) = delete;
    ControlContext& operator=(const ControlContext&) = delete;
    HDC handle() const { return handle_; }
    const ControlColours& colours() const;

private:
    HDC handle_;
};

}  // namespace platform::win32
