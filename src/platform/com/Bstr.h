// Automation strings: length-prefixed UTF-16 texts; a null BSTR is the empty text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace platform::com {

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

// Null only when memory runs out (or for a null source in SysAllocString).
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, uint32_t length);
BSTR SysAllocString(std::u16string_view text);
void SysFreeString(BSTR text);
uint32_t SysStringLen(BSTR text);

// The text of a BSTR (empty for null).
std::u16string_view BstrView(BSTR text);
std::string BstrToUtf8(BSTR text);
BSTR Utf8ToBstr(std::string_view text);

// Owns one BSTR.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view text) : text_(SysAllocString(text)) {}
    explicit Bstr(std::string_view utf8) : text_(Utf8ToBstr(utf8)) {}
    explicit Bstr(const char* utf8) : Bstr(std::string_view(utf8)) {}
    Bstr(const Bstr& other) : text_(other.text_ ? SysAllocString(other.View()) : nullptr) {}
    Bstr(Bstr&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    Bstr& operator=(Bstr other) noexcept
    {
        std::swap(text_, other.text_);
        return *this;
    }
    ~Bstr() { SysFreeString(text_); }

    // Takes over a BSTR that the caller owned.
    static Bstr Attach(BSTR text)
    {
        Bstr out;
        out.text_ = text;
        return out;
    }
    BSTR Detach() { return std::exchange(text_, nullptr); }
    BSTR Get() const { return text_; }
    // Frees the current text and hands out the slot for an out argument.
    BSTR* Put()
    {
        SysFreeString(std::exchange(text_, nullptr));
        return &text_;
    }

    std::u16string_view View() const { return BstrView(text_); }
    std::string ToUtf8() const { return BstrToUtf8(text_); }
    uint32_t Length() const { return SysStringLen(text_); }

private:
    BSTR text_ = nullptr;
};

} // namespace platform::com
