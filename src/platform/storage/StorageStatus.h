// Status codes of the storage calls, typed as the standard structured-storage codes so that
// callers can show and compare them as they would on the original platform.
#pragma once

#include <cstdint>

namespace platform::storage {

using StatusCode = std::int32_t;

namespace detail {
// The cast keeps the 32 bits and makes every code with the top bit set negative: 0x80030002
// becomes -2147287038. Brace initialisation would refuse such a constant as narrowing.
constexpr StatusCode Code(std::uint32_t bits)
{
    return static_cast<StatusCode>(bits);
}
} // namespace detail

// S_OK and S_FALSE both count as success, so code that must tell them apart, as after a
// ReadMultiple that found nothing, has to compare with S_OK itself.
inline constexpr StatusCode S_OK = 0;
inline constexpr StatusCode S_FALSE = 1;
inline constexpr StatusCode E_FAIL = detail::Code(0x80004005);
inline constexpr StatusCode E_NOINTERFACE = detail::Code(0x80004002);

// The storage codes share the upper half 0x8003 and differ in the lower 16 bits. Callers may
// compare the numbers, so a value must not change.
inline constexpr StatusCode STG_E_INVALIDFUNCTION = detail::Code(0x80030001);
inline constexpr StatusCode STG_E_FILENOTFOUND = detail::Code(0x80030002);
inline constexpr StatusCode STG_E_PATHNOTFOUND = detail::Code(0x80030003);
inline constexpr StatusCode STG_E_TOOMANYOPENFILES = detail::Code(0x80030004);
inline constexpr StatusCode STG_E_ACCESSDENIED = detail::Code(0x80030005);
inline constexpr StatusCode STG_E_INVALIDHANDLE = detail::Code(0x80030006);
inline constexpr StatusCode STG_E_INSUFFICIENTMEMORY = detail::Code(0x80030008);
inline constexpr StatusCode STG_E_INVALIDPOINTER = detail::Code(0x80030009);
inline constexpr StatusCode STG_E_NOMOREFILES = detail::Code(0x80030012);
inline constexpr StatusCode STG_E_DISKISWRITEPROTECTED = detail::Code(0x80030013);
inline constexpr StatusCode STG_E_SEEKERROR = detail::Code(0x80030019);
inline constexpr StatusCode STG_E_WRITEFAULT = detail::Code(0x8003001D);
inline constexpr StatusCode STG_E_READFAULT = detail::Code(0x8003001E);
// Opening a file gives this when its lock is held elsewhere; the open does not wait for the lock.
inline constexpr StatusCode STG_E_SHAREVIOLATION = detail::Code(0x80030020);
inline constexpr StatusCode STG_E_LOCKVIOLATION = detail::Code(0x80030021);
inline constexpr StatusCode STG_E_FILEALREADYEXISTS = detail::Code(0x80030050);
inline constexpr StatusCode STG_E_INVALIDPARAMETER = detail::Code(0x80030057);
inline constexpr StatusCode STG_E_MEDIUMFULL = detail::Code(0x80030070);
inline constexpr StatusCode STG_E_PROPSETMISMATCHED = detail::Code(0x800300F0);
inline constexpr StatusCode STG_E_ABNORMALAPIEXIT = detail::Code(0x800300FA);
// A file shorter than the header ends here, while broken chains and directory links give
// STG_E_DOCFILECORRUPT.
inline constexpr StatusCode STG_E_INVALIDHEADER = detail::Code(0x800300FB);
inline constexpr StatusCode STG_E_INVALIDNAME = detail::Code(0x800300FC);
inline constexpr StatusCode STG_E_UNKNOWN = detail::Code(0x800300FD);
inline constexpr StatusCode STG_E_UNIMPLEMENTEDFUNCTION = detail::Code(0x800300FE);
inline constexpr StatusCode STG_E_INVALIDFLAG = detail::Code(0x800300FF);
inline constexpr StatusCode STG_E_INUSE = detail::Code(0x80030100);
inline constexpr StatusCode STG_E_NOTCURRENT = detail::Code(0x80030101);
inline constexpr StatusCode STG_E_REVERTED = detail::Code(0x80030102);
inline constexpr StatusCode STG_E_CANTSAVE = detail::Code(0x80030103);
inline constexpr StatusCode STG_E_OLDFORMAT = detail::Code(0x80030104);
inline constexpr StatusCode STG_E_OLDDLL = detail::Code(0x80030105);
inline constexpr StatusCode STG_E_SHAREREQUIRED = detail::Code(0x80030106);
inline constexpr StatusCode STG_E_NOTFILEBASEDSTORAGE = detail::Code(0x80030107);
inline constexpr StatusCode STG_E_EXTANTMARSHALLINGS = detail::Code(0x80030108);
inline constexpr StatusCode STG_E_DOCFILECORRUPT = detail::Code(0x80030109);
inline constexpr StatusCode STG_E_BADBASEADDRESS = detail::Code(0x80030110);
inline constexpr StatusCode STG_E_INCOMPLETE = detail::Code(0x80030201);
inline constexpr StatusCode STG_E_TERMINATED = detail::Code(0x80030202);

// Only the sign is tested, so S_FALSE (1) succeeds as well as S_OK (0).
constexpr bool Succeeded(StatusCode code)
{
    return code >= 0;
}
// The exact opposite of Succeeded, so every code is one or the other: STG_E_ACCESSDENIED has its
// top bit set, is negative and fails.
constexpr bool Failed(StatusCode code)
{
    return code < 0;
}

} // namespace platform::storage
