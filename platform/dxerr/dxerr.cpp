// The table of result codes: the layer's own wording of each.
#include "dxerr.h"

namespace {

// Turns a result code into fixed text by looking it up in one constant table. Both public
// functions go through find and differ only in the field they return and in their fallback for a
// code that is not listed. The texts are string literals, so callers may keep the pointers and
// must not free them.
struct ErrorText {
    HRESULT code;
    const char* name;
    const char* description;
};

// The rows are not sorted by code (0x8876017C follows 0x8876086C), so a lookup has to scan them.
// Codes from 0x80000000 up do not fit a signed 32-bit HRESULT, and the braces would reject them
// without the cast.
constexpr ErrorText kErrors[] = {
    {static_cast<HRESULT>(0x00000000), "S_OK", "The operation succeeded."},
    {static_cast<HRESULT>(0x00000001), "S_FALSE", "The operation succeeded and returned a false condition."},
    {static_cast<HRESULT>(0x80004001), "E_NOTIMPL", "The function is not implemented."},
    {static_cast<HRESULT>(0x80004002), "E_NOINTERFACE", "The object does not support this interface."},
    {static_cast<HRESULT>(0x80004003), "E_POINTER", "A required pointer was null."},
    {static_cast<HRESULT>(0x80004005), "E_FAIL", "An undetermined error occurred."},
    {static_cast<HRESULT>(0x8007000E), "E_OUTOFMEMORY", "There was not enough memory to complete the call."},
    {static_cast<HRESULT>(0x80070057), "E_INVALIDARG", "An invalid parameter was passed to the function."},
    {static_cast<HRESULT>(0x88760868), "D3DERR_DEVICELOST", "The device has been lost and cannot be reset yet."},
    {static_cast<HRESULT>(0x88760869), "D3DERR_DEVICENOTRESET", "The device has been lost and can be reset now."},
    {static_cast<HRESULT>(0x8876086A), "D3DERR_NOTAVAILABLE", "The device does not support the queried technique."},
    {static_cast<HRESULT>(0x8876086C), "D3DERR_INVALIDCALL",
     "The method call is invalid: a parameter may be invalid, or the object is in a state that does not allow it."},
    {static_cast<HRESULT>(0x8876017C), "D3DERR_OUTOFVIDEOMEMORY", "There is not enough display memory for the operation."},
    {static_cast<HRESULT>(0x88760866), "D3DERR_NOTFOUND", "The requested item was not found."},
    {static_cast<HRESULT>(0x88760B59), "D3DXERR_INVALIDDATA", "The data is invalid."},
};

const ErrorText* find(HRESULT result) {
    for (const ErrorText& entry : kErrors) {
        // The whole code is compared, not just its failure bit, so S_OK and S_FALSE are found like
        // the errors.
        if (entry.code == result) return &entry;
    }
    return nullptr;
}

}  // namespace

const char* DXGetErrorStringA(HRESULT result) {
    const ErrorText* entry = find(result);
    return entry != nullptr ? entry->name : "Unknown";
}

const char* DXGetErrorDescriptionA(HRESULT result) {
    const ErrorText* entry = find(result);
    return entry != nullptr ? entry->description : "n/a";
}
