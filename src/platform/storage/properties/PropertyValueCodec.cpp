/*
 * Turns one stored property value into a PROPVARIANT and back. Decoding first checks that the
 * length the type calls for fits in the extent, then reads the data by that type; encoding goes by
 * which getter of the PROPVARIANT answers and pads the result. Types without a decoder come back
 * as the bare type and blobs as their size alone, so IsWritableType leaves both out.
 */
#include "platform/storage/properties/PropertyValueCodec.h"

#include <cstring>

#include "platform/storage/properties/CodePage.h"
#include "platform/storage/compound/LittleEndian.h"
#include "platform/storage/StorageFailure.h"

namespace platform::storage {
namespace {

// The data follows the two-byte type and its two bytes of padding.
constexpr std::size_t DataAt = 4;

// The count is 64 bits wide so that a stored 32-bit length plus the fields before it, or doubled
// for wide text, cannot wrap and pass the check.
void Need(std::span<const std::uint8_t> extent, std::uint64_t bytes)
{
    if (bytes > extent.size()) {
        Fail(STG_E_DOCFILECORRUPT);
    }
}

// Stored strings end at their first terminator; trailing terminators and padding are not text.
std::span<const std::uint8_t> UpToTerminator(std::span<const std::uint8_t> chars, bool wide)
{
    const std::size_t unit = wide ? 2 : 1;
    // Wide text is scanned in whole units: in 41 00 00 01 the two zeros in the middle belong to
    // different characters and do not end it.
    for (std::size_t i = 0; i + unit <= chars.size(); i += unit) {
        if (chars[i] == 0 && (!wide || chars[i + 1] == 0)) {
            return chars.first(i);
        }
    }
    // Without a terminator the text is taken to its end, less an odd last byte of wide text: five
    // bytes give four.
    return chars.first(chars.size() - chars.size() % unit);
}

PROPVARIANT DecodeCodePageString(std::span<const std::uint8_t> extent, std::uint16_t codePage)
{
    Need(extent, DataAt + 4);
    // This length counts bytes, even when the code page is UTF-16 and the terminator takes two of
    // them.
    const std::uint32_t size = ReadU32(extent, DataAt);
    Need(extent, DataAt + 4 + static_cast<std::uint64_t>(size));
    const auto chars = UpToTerminator(extent.subspan(DataAt + 4, size), codePage == CP_WINUNICODE);
    return PROPVARIANT::LPSTR(DecodeCodePage(chars, codePage));
}

PROPVARIANT DecodeUnicodeString(std::span<const std::uint8_t> extent)
{
    Need(extent, DataAt + 4);
    // This length counts 16-bit units, not bytes: a length of 3 needs 4 + 4 + 6 = 14 bytes of
    // extent.
    const std::uint32_t length = ReadU32(extent, DataAt);
    Need(extent, DataAt + 4 + 2 * static_cast<std::uint64_t>(length));
    const auto chars = UpToTerminator(extent.subspan(DataAt + 4, 2 * std::size_t{length}), true);
    std::u16string text;
    for (std::size_t i = 0; i < chars.size(); i += 2) {
        text.push_back(static_cast<char16_t>(ReadU16(chars, i)));
    }
    return PROPVARIANT::LPWSTR(std::move(text));
}

// Copies the bit pattern rather than converting the number: 0x3FF0000000000000 becomes 1.0.
double DoubleFromBits(std::uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint64_t BitsOfDouble(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::vector<std::uint8_t> Header(VARTYPE type)
{
    std::vector<std::uint8_t> out;
    PutU16(out, type);
    PutU16(out, 0);
    return out;
}

std::optional<std::vector<std::uint8_t>> EncodeCodePageString(const std::string& text, std::uint16_t codePage)
{
    auto chars = EncodeCodePage(text, codePage);
    if (!chars) {
        return std::nullopt;
    }
    // The terminator is part of the stored size: "abc" takes 4 bytes in an 8-bit code page and 8
    // in UTF-16.
    chars->resize(chars->size() + (codePage == CP_WINUNICODE ? 2 : 1), 0);
    auto out = Header(VT_LPSTR);
    PutU32(out, static_cast<std::uint32_t>(chars->size()));
    out.insert(out.end(), chars->begin(), chars->end());
    return out;
}

std::vector<std::uint8_t> EncodeUnicodeString(const std::u16string& text)
{
    auto out = Header(VT_LPWSTR);
    PutU32(out, static_cast<std::uint32_t>(text.size() + 1));
    for (char16_t c : text) {
        PutU16(out, c);
    }
    PutU16(out, 0);
    return out;
}

// The bytes of data the value's type says the extent holds after its type: fixed for numbers, the
// stated length for texts and blobs.
std::uint64_t DataBytes(std::span<const std::uint8_t> extent)
{
    // Needs at least two bytes in the extent; PropertyValueFits makes sure of four before it calls
    // this.
    switch (ReadU16(extent, 0)) {
    case VT_I2:
    case VT_BOOL: return 2;
    case VT_I4: return 4;
    case VT_I8:
    case VT_R8:
    case VT_FILETIME: return 8;
    case VT_LPSTR:
    // When the length field itself is cut off, the answer 4 is more than what remains, so the fit
    // test fails without reading past the extent.
    case VT_BLOB: return extent.size() < DataAt + 4 ? 4 : 4 + std::uint64_t{ReadU32(extent, DataAt)};
    case VT_LPWSTR: return extent.size() < DataAt + 4 ? 4 : 4 + 2 * std::uint64_t{ReadU32(extent, DataAt)};
    // Types not listed ask for no data, so an extent of just the four type bytes fits.
    default: return 0;
    }
}

} // namespace

bool PropertyValueFits(std::span<const std::uint8_t> extent)
{
    // The size test comes first: it keeps the subtraction from wrapping below zero.
    return extent.size() >= DataAt && DataBytes(extent) <= extent.size() - DataAt;
}

PROPVARIANT DecodePropertyValue(std::span<const std::uint8_t> extent, std::uint16_t codePage)
{
    if (!PropertyValueFits(extent)) {
        Fail(STG_E_DOCFILECORRUPT);
    }
    const VARTYPE type = ReadU16(extent, 0);
    switch (type) {
    case VT_EMPTY: return PROPVARIANT();
    case VT_NULL: return PROPVARIANT::Null();
    case VT_I2: Need(extent, DataAt + 2); return PROPVARIANT::I2(static_cast<std::int16_t>(ReadU16(extent, DataAt)));
    case VT_BOOL:
        Need(extent, DataAt + 2);
        return PROPVARIANT::Bool(static_cast<std::int16_t>(ReadU16(extent, DataAt)));
    case VT_I4: Need(extent, DataAt + 4); return PROPVARIANT::I4(static_cast<std::int32_t>(ReadU32(extent, DataAt)));
    case VT_I8: Need(extent, DataAt + 8); return PROPVARIANT::I8(static_cast<std::int64_t>(ReadU64(extent, DataAt)));
    case VT_R8: Need(extent, DataAt + 8); return PROPVARIANT::R8(DoubleFromBits(ReadU64(extent, DataAt)));
    case VT_FILETIME:
        Need(extent, DataAt + 8);
        return PROPVARIANT::Filetime({ReadU32(extent, DataAt), ReadU32(extent, DataAt + 4)});
    case VT_LPSTR: return DecodeCodePageString(extent, codePage);
    case VT_LPWSTR: return DecodeUnicodeString(extent);
    case VT_BLOB: {
        Need(extent, DataAt + 4);
        const std::uint32_t size = ReadU32(extent, DataAt);
        Need(extent, DataAt + 4 + static_cast<std::uint64_t>(size));
        return PROPVARIANT::Blob(size);
    }
    default: return PROPVARIANT::Undecoded(type);
    }
}

// Must agree with the branches of EncodePropertyValue; a type added to one has to be added to the
// other.
bool IsWritableType(VARTYPE type)
{
    switch (type) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_R8:
    case VT_BOOL:
    case VT_LPSTR:
    case VT_LPWSTR:
    case VT_FILETIME: return true;
    default: return false;
    }
}

std::optional<std::vector<std::uint8_t>> EncodePropertyValue(const PROPVARIANT& value, std::uint16_t codePage)
{
    // For VT_EMPTY and VT_NULL this header is the whole stored value. The two text branches
    // replace it, since their encoders write a header of their own.
    auto out = Header(value.vt());
    if (auto v = value.GetI2()) {
        PutU16(out, static_cast<std::uint16_t>(*v));
    } else if (auto b = value.GetBool()) {
        PutU16(out, static_cast<std::uint16_t>(*b));
    } else if (auto i4 = value.GetI4()) {
        PutU32(out, static_cast<std::uint32_t>(*i4));
    } else if (auto i8 = value.GetI8()) {
        PutU64(out, static_cast<std::uint64_t>(*i8));
    } else if (auto r8 = value.GetR8()) {
        PutU64(out, BitsOfDouble(*r8));
    } else if (auto time = value.GetFiletime()) {
        PutU32(out, time->dwLowDateTime);
        PutU32(out, time->dwHighDateTime);
    } else if (const std::string* text = value.GetLPSTR()) {
        auto encoded = EncodeCodePageString(*text, codePage);
        if (!encoded) {
            return std::nullopt;
        }
        out = std::move(*encoded);
    } else if (const std::u16string* wide = value.GetLPWSTR()) {
        out = EncodeUnicodeString(*wide);
    } else if (value.vt() != VT_EMPTY && value.vt() != VT_NULL) {
        return std::nullopt;
    }
    // Short data is filled up: a VT_I2 takes 4 + 2 = 6 bytes and is stored in 8. The length stored
    // with a text does not count this padding.
    PadToFour(out);
    return out;
}

} // namespace platform::storage
