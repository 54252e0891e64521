// The C entry points of a server library, found with dlsym. The library is built with
// qdx_com_server() (cmake/QuiddexComServer.cmake), which exports them from the classes the
// library lists in platform::com::ServerClasses().
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/ServerClass.h"

#include <cstdint>
#include <span>

// One class as the registration tool reads it; the texts live as long as the library is loaded.
struct QdxServerClassRecord {
    const char* clsid; // registry form of the CLSID
    const char* progId;
    const char* name;
};

extern "C" {
using QdxGetServerClassesFunction = const QdxServerClassRecord* (*)(uint32_t* count);
using DllGetClassObjectFunction = platform::com::HRESULT (*)(const platform::com::CLSID* clsid,
                                                             const platform::com::IID* iid, void** object);
using DllCanUnloadNowFunction = platform::com::HRESULT (*)();
// Optional: hands the library the loading program's box function (platform/box), so the
// library's message boxes reach the program's box handler.
using QdxUseHostMessageBoxFunction = void (*)(void (*box)(const char* text, const char* title, int icon));
// Optional: hands the library the loading program's Beat (platform/box), so the library's long
// work lets the program's windows breathe.
using QdxUseHostHeartbeatFunction = void (*)(void (*beat)());
}

inline constexpr const char* QdxGetServerClassesName = "QdxGetServerClasses";
inline constexpr const char* DllGetClassObjectName = "DllGetClassObject";
inline constexpr const char* DllCanUnloadNowName = "DllCanUnloadNow";
inline constexpr const char* QdxUseHostMessageBoxName = "QdxUseHostMessageBox";
inline constexpr const char* QdxUseHostHeartbeatName = "QdxUseHostHeartbeat";

namespace platform::com {

// Defined by each server library: the classes it serves.
std::span<const ServerClass> ServerClasses();

} // namespace platform::com
