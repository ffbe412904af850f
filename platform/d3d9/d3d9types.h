// Direct3D 9 value types shared by the device layer and D3DX (Windows
// <d3d9types.h>). The device layer adds its enumerations and records here.
#pragma once

#include <win32_types.h>

typedef DWORD D3DCOLOR;

// ARGB 32-bit colours: alpha in the top byte, blue in the lowest.
#define D3DCOLOR_ARGB(a, r, g, b)                                                      \
    (static_cast<D3DCOLOR>((((a) & 0xffu) << 24) | (((r) & 0xffu) << 16) |          \
                           (((g) & 0xffu) << 8) | ((b) & 0xffu)))
#define D3DCOLOR_RGBA(r, g, b, a) D3DCOLOR_ARGB(a, r, g, b)
#define D3DCOLOR_XRGB(r, g, b) D3DCOLOR_ARGB(0xff, r, g, b)
#define D3DCOLOR_COLORVALUE(r, g, b, a)                                                \
    D3DCOLOR_RGBA(static_cast<DWORD>((r) * 255.f), static_cast<DWORD>((g) * 255.f),   \
                  static_cast<DWORD>((b) * 255.f), static_cast<DWORD>((a) * 255.f))

struct D3DVECTOR {
    float x, y, z;
};

struct D3DCOLORVALUE {
    float r, g, b, a;
};

// Row-major 4 x 4; points are row vectors (v x M), as in Direct3D.
struct D3DMATRIX {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};

struct D3DRECT {
    LONG x1, y1, x2, y2;
};
