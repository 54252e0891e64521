/*
 * Keeps the PDF values in a slot run that may be absent and passes other ids on to FATSimpleFile.
 * CanHold accepts a PDF id even without the run, whereas Has requires it.
 */
#include "model/kinds/FATPDFFile.h"

#include "model/kinds/FileKind.h"

FATPDFFile::FATPDFFile(AttributeTemplate* catalogue, const KindSettings& settings)
    : FATSimpleFile(catalogue, settings), pdf_(PdfSlotCount)
{}

FATPDFFile::FATPDFFile(const FATPDFFile& source) : FATSimpleFile(source), pdfInfoRead_(source.pdfInfoRead_)
{
    // A source without a run gives a clone without one, so Has answers alike for both.
    if (source.pdf_) {
        pdf_ = SlotRun(PdfSlotCount);
        CopyValues(source.pdf_.Slots(), pdf_.Slots());
    }
}

FATPDFFile::~FATPDFFile() = default;

bool& FATPDFFile::MissingPdfNoticeDue()
{
    static bool due = true;
    return due;
}

OwnedPtr<FATFile> FATPDFFile::Clone() const
{
    return OwnedPtr<FATFile>(new FATPDFFile(*this));
}

std::string_view FATPDFFile::GetClassName() const
{
    return "FATPDFFile";
}

int32_t FATPDFFile::GetKind() const
{
    return FileKind::PDFFile;
}

bool FATPDFFile::CanHold(int32_t id) const
{
    return IsPdfId(id) || FATSimpleFile::CanHold(id);
}

bool FATPDFFile::Has(int32_t id) const
{
    if (IsPdfId(id))
        return pdf_.has_value();
    return FATSimpleFile::Has(id);
}

uint32_t FATPDFFile::GetStorageSize() const
{
    uint32_t size = 176 + SizeOfFileValues() + SizeOfBaseValues();
    if (pdf_)
        size += SizeOfValues(pdf_.Slots());
    return size;
}

ValueSlot& FATPDFFile::GetSlot(int32_t id)
{
    // Ids count from PDF_TITLE: 53 gives index 0, 64 gives 11. Without a run there is nothing to
    // index, hence EmptySlot().
    if (IsPdfId(id))
        return pdf_ ? pdf_[static_cast<std::size_t>(id - PDF_TITLE)] : EmptySlot();
    return FATSimpleFile::GetSlot(id);
}
