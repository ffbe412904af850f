// The COM run time (Windows <objbase.h>): per-thread initialisation and
// object creation by class identifier. The stood-in libraries register the
// classes they provide; nothing is looked up outside the process.
#pragma once

#include "unknwn.h"

#define COINIT_MULTITHREADED 0x0u
#define COINIT_APARTMENTTHREADED 0x2u

#define CLSCTX_INPROC_SERVER 0x1u
#define CLSCTX_INPROC_HANDLER 0x2u
#define CLSCTX_LOCAL_SERVER 0x4u
#define CLSCTX_REMOTE_SERVER 0x10u
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

#define CO_E_NOTINITIALIZED static_cast<HRESULT>(0x800401F0)
#define REGDB_E_CLASSNOTREG static_cast<HRESULT>(0x80040154)
#define CLASS_E_NOAGGREGATION static_cast<HRESULT>(0x80040110)
#define RPC_E_CHANGED_MODE static_cast<HRESULT>(0x80010106)

// Counted per thread: S_OK for the first call on a thread, S_FALSE for each
// further one; every successful call needs its CoUninitialize.
// RPC_E_CHANGED_MODE when the thread was started with the other model. The
// reserved argument must be null.
HRESULT CoInitializeEx(LPVOID reserved, DWORD model);
// CoInitializeEx with the apartment model.
HRESULT CoInitialize(LPVOID reserved);
// Undoes one CoInitialize of this thread; ignored when there is none left.
void CoUninitialize();
// Creates an object of a registered class and asks it for the interface.
// Needs COM initialised on the calling thread; aggregation is not supported.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object);

namespace platform {

// Makes a new object of the class, asked for the interface (its reference
// given to the caller), as a class factory's CreateInstance does.
typedef HRESULT (*ComClassFactory)(REFIID iid, void** object);

// Registers a class for CoCreateInstance; called by the library that provides
// it, from a static initialiser of the file that defines its CLSID.
void registerComClass(REFCLSID clsid, ComClassFactory factory);

}  // namespace platform
