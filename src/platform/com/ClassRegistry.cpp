/*
 * Turns a CLSID or ProgID into a class object by asking the built-in servers first and the
 * registry file second. CoCreateInstance gets its factory from CoGetClassObject, which either
 * wraps a built-in create function or calls the entry point of a loaded library. Built-ins and
 * loaded libraries share one record under one mutex, and a built-in stays listed until its handle
 * is destroyed or assigned over. The thread must have initialised COM before it asks for an
 * object; looking up a ProgID does not need that.
 */
#include "platform/com/ClassRegistry.h"

#include "platform/box/Heartbeat.h"
#include "platform/box/MessageBox.h"
#include "platform/com/Apartment.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ServerEntryPoints.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Utf.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryStore.h"

#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::com {

namespace {

struct BuiltIn {
    uint64_t cookie;
    ServerClass serverClass;
};

struct Classes {
    std::mutex mutex;
    std::vector<BuiltIn> builtIns;
    // Starts at 1 because a handle with cookie 0 stands for no registration.
    uint64_t nextCookie = 1;
    // Server libraries stay loaded for the life of the process, as their per-thread state must.
    std::map<std::string, DllGetClassObjectFunction> libraries;
};

Classes& TheClasses()
{
    // Built on first use, so a registration made during static initialisation finds it ready.
    static Classes classes;
    return classes;
}

std::optional<CreateInstanceFunction> FindBuiltIn(const CLSID& clsid)
{
    Classes& classes = TheClasses();
    std::lock_guard lock(classes.mutex);
    // Walks from the newest entry back, so a later registration hides an earlier one, which shows
    // again once the later one is erased.
    for (auto it = classes.builtIns.rbegin(); it != classes.builtIns.rend(); ++it)
        if (it->serverClass.clsid == clsid)
            return it->serverClass.create;
    return std::nullopt;
}

std::optional<CLSID> FindBuiltInProgId(std::string_view progId)
{
    Classes& classes = TheClasses();
    std::lock_guard lock(classes.mutex);
    for (auto it = classes.builtIns.rbegin(); it != classes.builtIns.rend(); ++it)
        if (text::EqualsIgnoreAsciiCase(it->serverClass.progId, progId))
            return it->serverClass.clsid;
    return std::nullopt;
}

// The entry point of the library at `path`, loading it on first use. Only absolute paths are
// loaded, so a library is never picked up from the current directory.
HRESULT LibraryEntryPoint(const std::string& path, DllGetClassObjectFunction& entry)
{
    if (path.empty() || path.front() != '/')
        return CO_E_DLLNOTFOUND;
    Classes& classes = TheClasses();
    // Held through dlopen and the two host calls below, so two threads cannot load the same path
    // twice. Code run by those steps must not re-enter this registry on the same thread, as the
    // mutex is not recursive.
    std::lock_guard lock(classes.mutex);
    if (const auto found = classes.libraries.find(path); found != classes.libraries.end()) {
        entry = found->second;
        return S_OK;
    }
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return CO_E_DLLNOTFOUND;
    entry = reinterpret_cast<DllGetClassObjectFunction>(::dlsym(library, DllGetClassObjectName));
    // The failure is not remembered: the library is unloaded and the next request tries the path
    // again.
    if (!entry) {
        ::dlclose(library);
        return CO_E_ERRORINDLL;
    }
    // The library's boxes go to this program's box handler.
    if (const auto useHostBox =
            reinterpret_cast<QdxUseHostMessageBoxFunction>(::dlsym(library, QdxUseHostMessageBoxName)))
        useHostBox(&box::HostBox);
    if (const auto useHostBeat =
            reinterpret_cast<QdxUseHostHeartbeatFunction>(::dlsym(library, QdxUseHostHeartbeatName)))
        useHostBeat(&box::Beat);
    // Stored only after the host functions are handed over, so a later request that finds the path
    // here skips that step.
    classes.libraries.emplace(path, entry);
    return S_OK;
}

// A relative library path is relative to the registry file's folder, so a program folder that was
// copied or moved loads the library that lies in it.
std::optional<std::string> RegisteredLibrary(const CLSID& clsid)
{
    std::optional<std::string> path = registry::ReadValue("CLSID\\" + FormatGuid(clsid) + "\\InprocServer32");
    // With the registry file in /opt/app, the value "../lib/a.so" becomes "/opt/lib/a.so". An
    // empty value passes unchanged and is refused by LibraryEntryPoint.
    if (path && !path->empty() && path->front() != '/')
        path = (std::filesystem::path(registry::RegistryFilePath()).parent_path() / *path).lexically_normal().string();
    return path;
}

} // namespace

BuiltInClassRegistration& BuiltInClassRegistration::operator=(BuiltInClassRegistration&& other) noexcept
{
    if (this != &other) {
        // Takes over the present cookie, and its destructor ends that registration when the block
        // closes. Without the self-assignment test above, an object assigned to itself would drop
        // its own registration.
        BuiltInClassRegistration old(cookie_);
        cookie_ = other.cookie_;
        other.cookie_ = 0;
    }
    return *this;
}

BuiltInClassRegistration::~BuiltInClassRegistration()
{
    // Default-made and moved-from handles hold 0 and have nothing to erase.
    if (!cookie_)
        return;
    Classes& classes = TheClasses();
    std::lock_guard lock(classes.mutex);
    std::erase_if(classes.builtIns, [this](const BuiltIn& b) { return b.cookie == cookie_; });
}

BuiltInClassRegistration RegisterBuiltInClass(const ServerClass& serverClass)
{
    Classes& classes = TheClasses();
    std::lock_guard lock(classes.mutex);
    const uint64_t cookie = classes.nextCookie++;
    classes.builtIns.push_back({cookie, serverClass});
    return BuiltInClassRegistration(cookie);
}

HRESULT CoGetClassObject(const CLSID& clsid, uint32_t, void*, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsComInitialized())
        return CO_E_NOTINITIALIZED;
    // The lookup has released the lock by now, so a factory made here can create or register other
    // classes.
    if (const auto create = FindBuiltIn(clsid))
        return CreateClassFactory(*create, iid, object);
    const std::optional<std::string> path = RegisteredLibrary(clsid);
    if (!path)
        return REGDB_E_CLASSNOTREG;
    DllGetClassObjectFunction entry = nullptr;
    if (const HRESULT hr = LibraryEntryPoint(*path, entry); Failed(hr))
        return hr;
    return entry(&clsid, &iid, object);
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, uint32_t context, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    ComPtr<IClassFactory> factory;
    // On failure the output stays null, as it was set above, and the factory pointer holds nothing
    // to release.
    if (const HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, factory.PutVoid()); Failed(hr))
        return hr;
    return factory->CreateInstance(outer, iid, object);
}

HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid)
{
    if (!clsid)
        return E_INVALIDARG;
    *clsid = IID_NULL;
    // Built-in names are matched before the validity check, so they need not pass it.
    if (const auto builtIn = FindBuiltInProgId(progId)) {
        *clsid = *builtIn;
        return S_OK;
    }
    // The name becomes part of a registry key, so it is checked before the key is put together.
    if (!IsValidProgId(progId))
        return CO_E_CLASSSTRING;
    const auto text = registry::ReadValue(std::string(progId) + "\\CLSID");
    // A missing value and one that is not a GUID end alike, with the output left at IID_NULL.
    const auto parsed = text ? ParseGuid(*text) : std::nullopt;
    if (!parsed)
        return CO_E_CLASSSTRING;
    *clsid = *parsed;
    return S_OK;
}

HRESULT CLSIDFromProgID(std::u16string_view progId, CLSID* clsid)
{
    return CLSIDFromProgID(text::Utf16ToUtf8(progId), clsid);
}

HRESULT OleRun(IUnknown* object)
{
    return object ? S_OK : E_INVALIDARG;
}

} // namespace platform::com
