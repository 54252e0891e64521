#include "platform/pdf/Document.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "platform/fs/ReplacementFile.h"
#include "platform/pdf/PdfError.h"

namespace platform::pdf {

namespace {

// qpdf reports broken input with its own exceptions, some of them only when an object is first
// resolved; every call into it goes through here so that callers see one error type.
template <typename Fn>
auto Guarded(const std::string& what, Fn&& fn) -> decltype(fn())
{
    try {
        return fn();
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfError(what + ": " + e.what());
    }
}

std::string InfoKeyName(std::string_view key)
{
    if (key.empty())
        throw PdfError("An information key must not be empty");
    return "/" + std::string(key);
}

void CheckStructure(QPDF& pdf)
{
    QPDFObjectHandle root = pdf.getTrailer().getKey("/Root");
    if (!root.isDictionary() || !root.getKey("/Pages").isDictionary())
        throw PdfError("the document has no page tree");
    QPDFPageDocumentHelper(pdf).getAllPages();
}

std::optional<QPDFObjectHandle::Rectangle> BoxOf(QPDFObjectHandle box)
{
    if (!box.isRectangle())
        return std::nullopt;
    return box.getArrayAsRectangle();
}

// The visible part of the page: the crop box clipped to the media box.
QPDFObjectHandle::Rectangle VisibleBox(QPDFPageObjectHelper& page)
{
    const auto media = BoxOf(page.getMediaBox());
    const auto crop = BoxOf(page.getCropBox());
    if (!media && !crop)
        throw PdfError("the page has no media box");
    if (!media || !crop)
        return media ? *media : *crop;
    QPDFObjectHandle::Rectangle clipped(
        std::max(std::min(crop->llx, crop->urx), std::min(media->llx, media->urx)),
        std::max(std::min(crop->lly, crop->ury), std::min(media->lly, media->ury)),
        std::min(std::max(crop->llx, crop->urx), std::max(media->llx, media->urx)),
        std::min(std::max(crop->lly, crop->ury), std::max(media->lly, media->ury)));
    if (clipped.urx <= clipped.llx || clipped.ury <= clipped.lly)
        return *media;
    return clipped;
}

bool IsTurnedSideways(QPDFPageObjectHelper& page)
{
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    if (!rotate.isInteger())
        return false;
    const long long degrees = ((rotate.getIntValue() % 360) + 360) % 360;
    return degrees == 90 || degrees == 270;
}

} // namespace

Document::Document() = default;
Document::~Document() = default;

void Document::Open(std::string_view path)
{
    Close();
    const std::string file(path);
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    Guarded("The file " + file + " is not a readable PDF", [&] {
        pdf->processFile(file.c_str());
        CheckStructure(*pdf);
    });
    repaired_ = pdf->anyWarnings();
    modified_ = false;
    qpdf_ = std::move(pdf);
    path_ = file;
}

QPDF& Document::Pdf() const
{
    if (!qpdf_)
        throw PdfError("No PDF document is open");
    return *qpdf_;
}

int32_t Document::GetFlags() const
{
    QPDF& pdf = Pdf();
    int32_t flags = 0;
    if (modified_)
        flags |= NeedsSave | IsModified;
    if (repaired_)
        flags |= WasRepaired;
    if (Guarded("Cannot read the linearization of " + path_, [&] { return pdf.isLinearized(); }))
        flags |= IsLinearized;
    return flags;
}

std::optional<std::string> Document::GetInfo(std::string_view key) const
{
    QPDF& pdf = Pdf();
    const std::string name = InfoKeyName(key);
    return Guarded("Cannot read the document information of " + path_,
                   [&]() -> std::optional<std::string> {
                       QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
                       if (!info.isDictionary())
                           return std::nullopt;
                       QPDFObjectHandle value = info.getKey(name);
                       if (!value.isString())
                           return std::nullopt;
                       return value.getUTF8Value();
                   });
}

void Document::SetInfo(std::string_view key, std::string_view value)
{
    QPDF& pdf = Pdf();
    const std::string name = InfoKeyName(key);
    Guarded("Cannot change the document information of " + path_, [&] {
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        if (!info.isDictionary()) {
            info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        info.replaceKey(name, QPDFObjectHandle::newUnicodeString(std::string(value)));
    });
    modified_ = true;
}

int32_t Document::GetNumPages() const
{
    QPDF& pdf = Pdf();
    return Guarded("Cannot read the pages of " + path_, [&] {
        return static_cast<int32_t>(QPDFPageDocumentHelper(pdf).getAllPages().size());
    });
}

Page Document::AcquirePage(int32_t index) const
{
    QPDF& pdf = Pdf();
    return Guarded("Cannot read the pages of " + path_, [&] {
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (index < 0 || static_cast<size_t>(index) >= pages.size())
            throw PdfError("The document " + path_ + " has no page " + std::to_string(index));
        QPDFPageObjectHelper& page = pages[static_cast<size_t>(index)];
        const QPDFObjectHandle::Rectangle box = VisibleBox(page);
        PageSize size{std::fabs(box.urx - box.llx), std::fabs(box.ury - box.lly)};
        if (IsTurnedSideways(page))
            std::swap(size.x, size.y);
        return Page(size);
    });
}

void Document::Save(std::string_view path)
{
    QPDF& pdf = Pdf();
    const std::string target(path);
    Guarded("Cannot save " + target, [&] {
        platform::fs::ReplacementFile out(target);
        {
            QPDFWriter writer(pdf, out.TempPath().c_str());
            writer.write();
        }
        out.Commit();
    });
    Open(target);
}

void Document::Close()
{
    qpdf_.reset();
    path_.clear();
    repaired_ = false;
    modified_ = false;
}

} // namespace platform::pdf
