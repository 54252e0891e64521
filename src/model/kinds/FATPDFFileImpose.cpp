// Writing the chosen document information texts of a PDF back into the file, then the plain-file
// values. Only a text that differs from the file's entry is written, and only a value the object
// holds: an absent value never blanks an entry.
#include "model/kinds/FATPDFFile.h"

#include <algorithm>
#include <array>
#include <optional>

#include "model/access/PdfAutomation.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"
#include "shared/base/TextUtilities.h"

using namespace platform::com;

namespace {

constexpr std::string_view CannotOpen = "Impose Failed. Unable to open the PDF file.";
constexpr std::string_view CannotRead = "Impose Failed. Unable to read the PDF document information.";
constexpr std::string_view CannotSet = "Impose Failed. Unable to change the PDF document information.";
constexpr std::string_view CannotSave = "Impose Failed. Unable to save the PDF file.";

// The arguments go in the order Invoke takes them: the last parameter first.
template <std::size_t N>
HRESULT Call(IDispatch& pdf, const char16_t* name, std::array<Variant, N> lastFirst, Variant* result = nullptr)
{
    std::array<VARIANT, N> arguments;
    std::copy(lastFirst.begin(), lastFirst.end(), arguments.begin());
    return AutoWrap(DISPATCH_METHOD, result, &pdf, name, arguments);
}

// The file's entry for the key: empty when the document has none; nothing when the call failed.
std::optional<std::string> CurrentText(IDispatch& pdf, std::string_view key)
{
    Variant value;
    if (Failed(Call(pdf, u"GetInfo", std::array{Variant(key)}, &value)))
        return std::nullopt;
    return value.vt == VT_BSTR ? BstrToUtf8(value.bstrVal) : std::string();
}

// An information entry is one line: tabs and line ends become blanks.
std::string OneLine(std::string_view text)
{
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return line;
}

bool Opened(IDispatch& pdf, const std::string& path)
{
    Variant opened;
    if (Failed(Call(pdf, u"Open", std::array{Variant(path)}, &opened)))
        return false;
    // The document object answers false for a file it cannot read as a PDF.
    return !(opened.vt == VT_BOOL && opened.boolVal == VARIANT_FALSE);
}

} // namespace

bool FATPDFFile::Impose(const ImposeChoices& choices)
{
    const std::string path(GetTextValue(FILE_LOCATION));
    bool written = true;
    if (IDispatch* pdf = GetPdfAutomation(choices.StartCom)) {
        // A file that does not open gets nothing written, not even its plain values.
        if (!Opened(*pdf, path)) {
            LogImposeError(CannotOpen);
            Call(*pdf, u"Close", std::array<Variant, 0>{});
            return false;
        }
        // The document information written and the document closed.
        written = ImposePdfInfo(*pdf, path);
        Call(*pdf, u"Close", std::array<Variant, 0>{});
    }
    // The plain file values last.
    return FATSimpleFile::Impose(choices) && written;
}

bool FATPDFFile::ImposePdfInfo(IDispatch& pdf, const std::string& path)
{
    bool written = true;
    bool changed = false;
    // Only the six texts are entries of the document information; the dates, the page count and
    // the page size are the program's readings and are never written.
    for (int32_t id = PDF_TITLE; id <= PDF_PRODUCER; ++id)
        if (IsChosenForImpose(id))
            written = ImposeInfoText(pdf, id, changed) && written;
    // Every changed entry lands in one replacement of the file: a crash leaves all or none.
    if (changed && Failed(Call(pdf, u"Save", std::array{Variant(path), Variant(int32_t{0})}))) {
        LogImposeError(CannotSave);
        return false;
    }
    return written;
}

bool FATPDFFile::ImposeInfoText(IDispatch& pdf, int32_t id, bool& changed)
{
    const PropertyValue* value = GetValue(id);
    if (!value)
        return true;
    const std::string_view held = GetTextValue(id);
    const std::string text = OneLine(held);
    const std::string_view key = PdfInfoKey(id);
    const std::optional<std::string> current = CurrentText(pdf, key);
    if (!current) {
        LogImposeError(CannotRead);
        return false;
    }
    // Letter case alone is no change; nor is the held text itself, which may hold a line end.
    if (EqualsIgnoreCase(*current, text) || EqualsIgnoreCase(*current, held))
        return true;
    if (Failed(Call(pdf, u"SetInfo", std::array{Variant(text), Variant(key)}))) {
        LogImposeError(CannotSet);
        return false;
    }
    changed = true;
    return true;
}
