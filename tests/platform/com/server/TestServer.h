// Identity of the test server library's class, shared with the tests.
#pragma once

#include "platform/com/Guid.h"

namespace testserver {

inline constexpr platform::com::CLSID CounterClsid = platform::com::MakeGuid("{6C1B0E52-9A47-4F0B-8E3D-2B7C5A1D9F30}");
inline constexpr const char* CounterProgId = "QdxTest.Counter";

} // namespace testserver
