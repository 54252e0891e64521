// The typed property value of the property-set calls. A value answers only for the type it was
// stored with: asking an I4 for its text gives nothing, so no value is ever read as another type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace platform::storage {

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_FILETIME = 64,
    VT_BLOB = 65,
    VT_STREAM = 66,
    VT_STORAGE = 67,
    VT_STREAMED_OBJECT = 68,
    VT_STORED_OBJECT = 69,
    VT_BLOB_OBJECT = 70,
    VT_CF = 71,
    VT_CLSID = 72,
    VT_VECTOR = 0x1000,
    VT_ARRAY = 0x2000,
};

// 100-nanosecond ticks since 1601-01-01 UTC, split as the stored form keeps them.
struct FILETIME {
    std::uint32_t dwLowDateTime = 0;
    std::uint32_t dwHighDateTime = 0;

    friend bool operator==(const FILETIME&, const FILETIME&) = default;
};

class PROPVARIANT {
public:
    PROPVARIANT() = default; // VT_EMPTY

    static PROPVARIANT Null();
    static PROPVARIANT I2(std::int16_t value);
    static PROPVARIANT I4(std::int32_t value);
    static PROPVARIANT I8(std::int64_t value);
    static PROPVARIANT R8(double value);
    static PROPVARIANT Bool(VARIANT_BOOL value);
    static PROPVARIANT LPSTR(std::string utf8);
    static PROPVARIANT LPWSTR(std::u16string text);
    static PROPVARIANT Filetime(FILETIME value);
    // A blob, of which only the byte count is kept.
    static PROPVARIANT Blob(std::uint32_t byteCount);
    // A value of a type this layer does not decode: only its type is known.
    static PROPVARIANT Undecoded(VARTYPE type);

    VARTYPE vt() const { return type_; }

    std::optional<std::int16_t> GetI2() const;
    std::optional<std::int32_t> GetI4() const;
    std::optional<std::int64_t> GetI8() const;
    std::optional<double> GetR8() const;
    std::optional<VARIANT_BOOL> GetBool() const;
    // The 8-bit text, already converted from the set's code page to UTF-8; null for other types.
    const std::string* GetLPSTR() const;
    const std::u16string* GetLPWSTR() const;
    std::optional<FILETIME> GetFiletime() const;
    std::optional<std::uint32_t> GetBlobSize() const;

    friend bool operator==(const PROPVARIANT&, const PROPVARIANT&) = default;

private:
    using Value = std::variant<std::monostate, std::int16_t, std::int32_t, std::int64_t, double, std::string,
                               std::u16string, FILETIME, std::uint32_t>;
    PROPVARIANT(VARTYPE type, Value value) : type_(type), value_(std::move(value)) {}

    template <typename T>
    std::optional<T> Held(VARTYPE type) const;

    VARTYPE type_ = VT_EMPTY;
    Value value_;
};

} // namespace platform::storage
