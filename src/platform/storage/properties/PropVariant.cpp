/*
 * Builds typed property values and reads them back. Each factory pairs a type tag with the
 * matching alternative of the variant, and each getter checks both before it answers. A mismatch
 * gives an empty optional or a null pointer, never a conversion.
 */
#include "platform/storage/properties/PropVariant.h"

namespace platform::storage {

PROPVARIANT PROPVARIANT::Null()
{
    return {VT_NULL, std::monostate{}};
}
PROPVARIANT PROPVARIANT::I2(std::int16_t value)
{
    return {VT_I2, value};
}
PROPVARIANT PROPVARIANT::I4(std::int32_t value)
{
    return {VT_I4, value};
}
PROPVARIANT PROPVARIANT::I8(std::int64_t value)
{
    return {VT_I8, value};
}
PROPVARIANT PROPVARIANT::R8(double value)
{
    return {VT_R8, value};
}
PROPVARIANT PROPVARIANT::Bool(VARIANT_BOOL value)
{
    return {VT_BOOL, value};
}
PROPVARIANT PROPVARIANT::LPSTR(std::string utf8)
{
    return {VT_LPSTR, std::move(utf8)};
}
PROPVARIANT PROPVARIANT::LPWSTR(std::u16string text)
{
    return {VT_LPWSTR, std::move(text)};
}
PROPVARIANT PROPVARIANT::Filetime(FILETIME value)
{
    return {VT_FILETIME, value};
}
PROPVARIANT PROPVARIANT::Blob(std::uint32_t byteCount)
{
    return {VT_BLOB, byteCount};
}
// The tag is kept without a payload, so the getters find nothing even when the tag is their own:
// Undecoded(VT_I4) has vt() VT_I4, yet GetI4 is empty.
PROPVARIANT PROPVARIANT::Undecoded(VARTYPE type)
{
    return {type, std::monostate{}};
}

// The tag is checked first because I2 and Bool share the 16-bit alternative: a Bool of -1 must not
// answer GetI2.
template <typename T>
std::optional<T> PROPVARIANT::Held(VARTYPE type) const
{
    if (type_ != type) {
        return std::nullopt;
    }
    if (const T* value = std::get_if<T>(&value_)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<std::int16_t> PROPVARIANT::GetI2() const
{
    return Held<std::int16_t>(VT_I2);
}
std::optional<std::int32_t> PROPVARIANT::GetI4() const
{
    return Held<std::int32_t>(VT_I4);
}
std::optional<std::int64_t> PROPVARIANT::GetI8() const
{
    return Held<std::int64_t>(VT_I8);
}
std::optional<double> PROPVARIANT::GetR8() const
{
    return Held<double>(VT_R8);
}
std::optional<VARIANT_BOOL> PROPVARIANT::GetBool() const
{
    return Held<std::int16_t>(VT_BOOL);
}
std::optional<FILETIME> PROPVARIANT::GetFiletime() const
{
    return Held<FILETIME>(VT_FILETIME);
}
std::optional<std::uint32_t> PROPVARIANT::GetBlobSize() const
{
    return Held<std::uint32_t>(VT_BLOB);
}

// The pointer is into this object, so it must not outlive the value or an assignment to it.
const std::string* PROPVARIANT::GetLPSTR() const
{
    return type_ == VT_LPSTR ? std::get_if<std::string>(&value_) : nullptr;
}

const std::u16string* PROPVARIANT::GetLPWSTR() const
{
    return type_ == VT_LPWSTR ? std::get_if<std::u16string>(&value_) : nullptr;
}

} // namespace platform::storage
