// Reading a PDF file's document information, page count and first page size through the shared
// PDF document object, or taking what a helper read of them ahead of the walk.
#include "model/kinds/FATPDFFile.h"

#include <cerrno>
#include <optional>

#include "model/digests/FileReadAhead.h"
#include "model/kinds/FileSignature.h"
#include "model/kinds/MadeAhead.h"
#include "model/kinds/PdfReadAhead.h"
#include "shared/automation/ComReportSettings.h"
#include "model/access/PdfAutomation.h"
#include "model/access/PdfInfoTexts.h"
#include "platform/box/StopQuery.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "platform/error/LastError.h"
#include "shared/log/ExceptionLog.h"
#include "shared/boxes/MemoBox.h"

using namespace platform::com;

namespace {

constexpr std::string_view InspectionErrorCaption = "Inspection Error";
constexpr std::string_view MissingPdfNotice =
    "\r\nAcrobat is not installed in your system.\n\nQuiddex will not extract PDF Properties.";

WindowHandle MainWindow()
{
    return CurrentComReportSettings().OwnerWindow;
}

// One call without arguments, or with the one given; the result when the call succeeded.
std::optional<Variant> Call(IDispatch& object, const char16_t* name, uint16_t flags = DISPATCH_METHOD)
{
    Variant result;
    if (Failed(AutoWrap(flags, &result, &object, name)))
        return std::nullopt;
    return result;
}

std::optional<Variant> Call(IDispatch& object, const char16_t* name, Variant argument)
{
    Variant result;
    VARIANT* arguments = &argument;
    if (Failed(AutoWrap(DISPATCH_METHOD, &result, &object, name, std::span<VARIANT>(arguments, 1))))
        return std::nullopt;
    return result;
}

// The information entry of a key as UTF-8 text, when the document holds it as a string.
std::optional<std::string> InfoText(IDispatch& pdf, std::string_view key)
{
    const std::optional<Variant> value = Call(pdf, u"GetInfo", Variant(key));
    if (!value || value->vt != VT_BSTR)
        return std::nullopt;
    return BstrToUtf8(value->bstrVal);
}

std::optional<int32_t> AsInt32(const Variant& value)
{
    Variant converted;
    if (Failed(VariantChangeType(&converted, &value, 0, VT_I4)))
        return std::nullopt;
    return converted.lVal;
}

// The object a call hands out, or null.
ComPtr<IDispatch> ObjectOf(const std::optional<Variant>& value)
{
    if (!value || value->vt != VT_DISPATCH)
        return {};
    return ComPtr<IDispatch>(value->pdispVal);
}

} // namespace

FATPDFFile::FATPDFFile(AttributeTemplate* catalogue, const KindSettings& settings, std::string_view documentPath,
                       const platform::fs::FindRecord* record, std::string_view path, const SharedText* folderLocation)
    : FATSimpleFile(catalogue, settings, record, path, folderLocation)
{
    // Ahead of the walk only the walk's own object, once it has one, says that PDFs are read:
    // what was read ahead stands in for it.
    if (MadeAhead* ahead = MadeAhead::Current()) {
        if (PdfAutomationMade())
            ReadPdfInfo(nullptr, documentPath, settings.SuppressPdfErrors);
        else
            ahead->Refuse();
        return;
    }
    if (IDispatch* pdf = GetPdfAutomation(settings.StartCom)) {
        ReadPdfInfo(pdf, documentPath, settings.SuppressPdfErrors);
        return;
    }
    if (MissingPdfNoticeDue()) {
        MemoBox(InspectionErrorCaption, MissingPdfNotice, MainWindow());
        MissingPdfNoticeDue() = false;
    }
}

namespace {

// Why the file layer could not read the file: the system's reason, or that it is no regular file.
std::string UnreadableCause()
{
    const int error = platform::error::LastError();
    if (error == EINVAL)
        return "could not be read: it is not a regular file";
    return "could not be read: " + platform::error::ErrorText(error).value_or("the system gave no reason");
}

std::optional<platform::pdf::PagePoints> FirstPageSize(IDispatch& pdf)
{
    const ComPtr<IDispatch> page = ObjectOf(Call(pdf, u"AcquirePage", Variant(int16_t{0})));
    if (!page)
        return std::nullopt;
    const ComPtr<IDispatch> point = ObjectOf(Call(*page.Get(), u"GetSize"));
    if (!point)
        return std::nullopt;
    const std::optional<Variant> x = Call(*point.Get(), u"x", DISPATCH_PROPERTYGET);
    const std::optional<Variant> y = Call(*point.Get(), u"y", DISPATCH_PROPERTYGET);
    const std::optional<int32_t> width = x ? AsInt32(*x) : std::nullopt;
    const std::optional<int32_t> height = y ? AsInt32(*y) : std::nullopt;
    if (!width || !height)
        return std::nullopt;
    return platform::pdf::PagePoints{*width, *height};
}

// The reading of the document object, on the walk's own thread. A file that does not open as a
// PDF leaves the document closed: GetFlags then fails.
platform::pdf::DocumentReading ReadThroughObject(IDispatch& pdf, std::string_view documentPath)
{
    platform::pdf::DocumentReading reading;
    Call(pdf, u"Open", Variant(documentPath));
    if (const std::optional<Variant> flags = Call(pdf, u"GetFlags"); !flags) {
        Call(pdf, u"Close");
        return reading;
    }
    reading.opened = true;
    for (const std::string_view key : InspectedPdfInfoKeys())
        reading.info.push_back(InfoText(pdf, key));
    if (const std::optional<Variant> pages = Call(pdf, u"GetNumPages"))
        reading.pages = AsInt32(*pages);
    reading.firstPage = FirstPageSize(pdf);
    Call(pdf, u"Close");
    return reading;
}

} // namespace

// `pdf` is null ahead of the walk, where only what a helper read is taken.
void FATPDFFile::ReadPdfInfo(IDispatch* pdf, std::string_view documentPath, bool suppressErrors)
{
    // A file without the PDF marker is reported as the reader would report it, without its
    // recovery scan of the whole file; one that cannot be read (a pipe, a device, a file the user
    // may not read) is not opened, and its cause is named.
    switch (PdfSignature(documentPath)) {
    case SignatureMatch::Matches: break;
    case SignatureMatch::Differs: ReportInvalidPdf(documentPath, suppressErrors); return;
    case SignatureMatch::Unreadable: ReportInvalidPdf(documentPath, suppressErrors, UnreadableCause()); return;
    }
    const FileReadAhead* ahead = FileReadAheadOf(documentPath);
    if (!(ahead && ahead->pdf) && !pdf) {
        if (MadeAhead* made = MadeAhead::Current())
            made->Refuse();
        return;
    }
    std::optional<platform::pdf::DocumentReading> own;
    const platform::pdf::DocumentReading& reading =
        ahead && ahead->pdf ? *ahead->pdf : own.emplace(ReadThroughObject(*pdf, documentPath));
    if (!reading.opened) {
        // A read given up for a Stop says nothing of the file; the walk reports it in its order.
        if (MadeAhead* made = MadeAhead::Current())
            made->Refuse();
        else if (!platform::box::StopPending())
            ReportInvalidPdf(documentPath, suppressErrors);
        return;
    }
    // Room for the readings.
    pdf_ = SlotRun(PdfSlotCount);
    pdfInfoRead_ = true;
    // The information texts, the two dates, the page count and the page size.
    ReadInfoTexts(reading);
    ReadInfoDate(reading.info[6], PDF_CREATED_ON, PDF_CREATED_AT);
    ReadInfoDate(reading.info[7], PDF_MODIFIED_ON, PDF_MODIFIED_AT);
    if (reading.pages)
        StoreValue(PDF_NUMBER_OF_PAGES, &*reading.pages);
    if (reading.firstPage)
        StoreText(PDF_PAGE_SIZE, FormatPdfPageSize(reading.firstPage->x, reading.firstPage->y));
}

void FATPDFFile::ReportInvalidPdf(std::string_view documentPath, bool suppressErrors, std::string_view cause)
{
    const std::string text = "\r\n The file " + std::string(documentPath) + " " + std::string(cause);
    AppendToExceptionLog("\n" + text);
    if (!suppressErrors)
        MemoBox(InspectionErrorCaption, text, MainWindow());
}

void FATPDFFile::ReadInfoTexts(const platform::pdf::DocumentReading& reading)
{
    for (int32_t id = PDF_TITLE; id <= PDF_PRODUCER; ++id)
        if (const std::optional<std::string>& text = reading.info[static_cast<std::size_t>(id - PDF_TITLE)])
            StoreText(id, *text);
}

void FATPDFFile::ReadInfoDate(const std::optional<std::string>& text, int32_t dateId, int32_t timeId)
{
    if (!text)
        return;
    if (const std::optional<platform::time::FileTime> time = ParsePdfDate(*text)) {
        StoreValue(dateId, &*time);
        StoreValue(timeId, &*time);
    }
}
