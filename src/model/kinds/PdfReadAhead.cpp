/*
 * Gives a helper thread the same PDF texts the walk would get: the document is read directly with
 * a fixed key list, then each text found is passed through a COM string.
 */
#include "model/kinds/PdfReadAhead.h"

#include "model/access/PdfAutomation.h"
#include "model/attributes/PropertyIds.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"

#include <array>

std::span<const std::string_view> InspectedPdfInfoKeys()
{
    // Static because the returned span only points at this array; a local one would dangle. Its
    // first use may come from any thread, as the language makes this initialisation thread-safe.
    static const std::array<std::string_view, 8> keys = {
        PdfInfoKey(PDF_TITLE),   PdfInfoKey(PDF_SUBJECT),  PdfInfoKey(PDF_AUTHOR),     PdfInfoKey(PDF_KEYWORDS),
        PdfInfoKey(PDF_CREATOR), PdfInfoKey(PDF_PRODUCER), PdfInfoKey(PDF_CREATED_ON), PdfInfoKey(PDF_MODIFIED_ON)};
    return keys;
}

std::optional<platform::pdf::DocumentReading> ReadPdfAhead(int folder, std::string_view name, std::string_view path,
                                                           const std::function<bool()>& stopped)
{
    std::optional<platform::pdf::DocumentReading> reading =
        platform::pdf::ReadDocumentAt(folder, name, path, InspectedPdfInfoKeys(), stopped);
    // A text reaches the walk's own reading as the automation's string: the same trip here.
    if (reading)
        for (std::optional<std::string>& text : reading->info)
            if (text)
                text = platform::com::BstrToUtf8(platform::com::Variant(std::string_view(*text)).bstrVal);
    return reading;
}
