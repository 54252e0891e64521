// Creating objects by class: the program's built-in servers registered at run time, then the
// server libraries whose absolute path the registry file holds for the CLSID.
#pragma once

#include "platform/com/Interfaces.h"
#include "platform/com/ServerClass.h"

#include <cstdint>
#include <string_view>

namespace platform::com {

inline constexpr uint32_t CLSCTX_INPROC_SERVER = 0x1;
inline constexpr uint32_t CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr uint32_t CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr uint32_t CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr uint32_t CLSCTX_SERVER = 0x15;
inline constexpr uint32_t CLSCTX_ALL = 0x17;

// Every server runs in the process, so the class context is accepted as the caller gives it.
// CO_E_NOTINITIALIZED without CoInitialize on the thread; REGDB_E_CLASSNOTREG when neither a
// built-in server nor the registry file knows the CLSID; CO_E_DLLNOTFOUND when the registered
// path is not absolute or cannot be loaded; CO_E_ERRORINDLL when the library lacks the entry point.
HRESULT CoGetClassObject(const CLSID& clsid, uint32_t context, void* serverInfo, const IID& iid, void** object);
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, uint32_t context, const IID& iid, void** object);

// The CLSID of a ProgID (without regard to ASCII case): built-in servers first, then the
// registry file's "<ProgID>\CLSID"; CO_E_CLASSSTRING when neither knows it.
HRESULT CLSIDFromProgID(std::u16string_view progId, CLSID* clsid);
HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid);

// Puts an object into its running state; in-process objects always are. E_INVALIDARG for null.
HRESULT OleRun(IUnknown* object);

// The registration of a built-in server; it lasts as long as this handle (move-only).
class BuiltInClassRegistration {
public:
    BuiltInClassRegistration() = default;
    explicit BuiltInClassRegistration(uint64_t cookie) : cookie_(cookie) {}
    BuiltInClassRegistration(BuiltInClassRegistration&& other) noexcept : cookie_(other.cookie_) { other.cookie_ = 0; }
    BuiltInClassRegistration& operator=(BuiltInClassRegistration&& other) noexcept;
    BuiltInClassRegistration(const BuiltInClassRegistration&) = delete;
    BuiltInClassRegistration& operator=(const BuiltInClassRegistration&) = delete;
    ~BuiltInClassRegistration();

private:
    uint64_t cookie_ = 0;
};

// Registers a server built into the program (the automation layers register theirs at start);
// it is found by CLSID and ProgID before anything in the registry file. A later registration of
// the same CLSID or ProgID hides an earlier one while it lasts.
[[nodiscard]] BuiltInClassRegistration RegisterBuiltInClass(const ServerClass& serverClass);

} // namespace platform::com
