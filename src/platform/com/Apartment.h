// COM initialisation per thread: the first call gives S_OK, later calls S_FALSE, each call to be
// paired with one CoUninitialize.
#pragma once

#include "platform/com/HResult.h"

#include <cstdint>

namespace platform::com {

inline constexpr uint32_t COINIT_MULTITHREADED = 0x0;
inline constexpr uint32_t COINIT_APARTMENTTHREADED = 0x2;

// E_INVALIDARG for a non-null reserved pointer or an unknown model; RPC_E_CHANGED_MODE when the
// thread was initialised with the other model (that call needs no uninitialisation).
HRESULT CoInitializeEx(void* reserved, uint32_t model);
// The single-threaded apartment model.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();
// OLE's initialisation is COM's in the single-threaded apartment.
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

bool IsComInitialized();

} // namespace platform::com
