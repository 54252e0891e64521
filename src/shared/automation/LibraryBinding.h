// Binding a class of the export library, as every caller of the library does it: the class made
// by its identifier (in-process server, handler or local server), run, and asked for its dual
// interface, which is then driven by member name.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Interfaces.h"

// The first failing step's code, or the interface query's; `bound` holds the interface on success
// and is left empty otherwise.
platform::com::HRESULT BindLibraryClass(const platform::com::CLSID& classId, const platform::com::IID& interfaceId,
                                        platform::com::ComPtr<platform::com::IDispatch>& bound);
