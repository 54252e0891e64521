/*
 * Keeps the document's values in three separate slot runs, one for each property set, beside the
 * plain file attributes of the base. A run may be absent, so Has tells whether it exists, GetSlot
 * falls back to EmptySlot() where it does not, and Allocate creates it on demand. Custom ids start
 * at the catalogue's custom base, and customCount_ records how many of them this object covers,
 * which can lag behind a catalogue that has grown since.
 */
#include "model/kinds/FATCompoundFile.h"

#include <algorithm>
#include <new>

#include "model/kinds/FileKind.h"

namespace {

bool InRange(int32_t id, int32_t first, int32_t last)
{
    return id >= first && id <= last;
}

} // namespace

FATCompoundFile::FATCompoundFile(AttributeTemplate* catalogue, const KindSettings& settings)
    : FATSimpleFile(catalogue, settings)
{
    compound_ = true;
    // A catalogue with custom base 60 and count 63 gives three custom slots, for ids 60 to 62.
    customCount_ = catalogue->GetCount() - catalogue->GetCustomBase();
    summary_ = NewStorage(SummaryLast - SummaryFirst + 1);
    documentSummary_ = NewStorage(DocumentSummaryLast - DocumentSummaryFirst + 1);
    custom_ = NewStorage(static_cast<std::size_t>(std::max(customCount_, 0)));
}

// Runs the source lacks stay absent in the copy, so Has gives the same answers for both sets of
// summary ids.
FATCompoundFile::FATCompoundFile(const FATCompoundFile& source)
    : FATSimpleFile(source), customCount_(source.customCount_), compound_(source.compound_)
{
    if (source.summary_)
        summary_ = CopyOf(source.summary_);
    if (source.documentSummary_)
        documentSummary_ = CopyOf(source.documentSummary_);
    if (source.custom_ && customCount_ != 0)
        custom_ = CopyOf(source.custom_);
}

FATCompoundFile::~FATCompoundFile() = default;

FATCompoundFile::Storage FATCompoundFile::NewStorage(std::size_t slots)
{
    return Storage(slots);
}

FATCompoundFile::Storage FATCompoundFile::CopyOf(const Storage& source)
{
    Storage copy = NewStorage(source.size());
    CopyValues(source.Slots(), copy.Slots());
    return copy;
}

int32_t FATCompoundFile::CustomBase() const
{
    return GetTemplate()->GetCustomBase();
}

OwnedPtr<FATFile> FATCompoundFile::Clone() const
{
    return OwnedPtr<FATFile>(new FATCompoundFile(*this));
}

std::string_view FATCompoundFile::GetClassName() const
{
    return "FATCompoundFile";
}

int32_t FATCompoundFile::GetKind() const
{
    return FileKind::CompoundFile;
}

bool FATCompoundFile::CanHold(int32_t id) const
{
    if (FATSimpleFile::CanHold(id))
        return true;
    // The limit here is the catalogue's present count, not customCount_: an attribute added later
    // can be held, though Has denies it until Allocate has grown the run.
    return compound_
        && (InRange(id, SummaryFirst, DocumentSummaryLast) || (id >= CustomBase() && id < GetTemplate()->GetCount()));
}

bool FATCompoundFile::Has(int32_t id) const
{
    if (InRange(id, SummaryFirst, SummaryLast))
        return summary_.has_value();
    if (InRange(id, DocumentSummaryFirst, DocumentSummaryLast))
        return documentSummary_.has_value();
    if (id >= CustomBase() && id < CustomBase() + customCount_)
        return custom_.has_value();
    return FATSimpleFile::Has(id);
}

uint32_t FATCompoundFile::GetStorageSize() const
{
    uint32_t size = 272 + SizeOfBaseValues() + SizeOfFileValues();
    // Counted by customCount_ even when the custom run is absent: three custom attributes add 12.
    if (customCount_ != 0)
        size += 4 * static_cast<uint32_t>(customCount_);
    for (const auto* storage : {&summary_, &documentSummary_, &custom_})
        if (*storage)
            size += SizeOfValues(storage->Slots());
    return size;
}

ValueSlot& FATCompoundFile::GetSlot(int32_t id)
{
    if (InRange(id, SummaryFirst, SummaryLast))
        return summary_ ? summary_[static_cast<std::size_t>(id - SummaryFirst)] : EmptySlot();
    if (InRange(id, DocumentSummaryFirst, DocumentSummaryLast))
        return documentSummary_ ? documentSummary_[static_cast<std::size_t>(id - DocumentSummaryFirst)] : EmptySlot();
    // The index is checked against both the count and the run's real size, so an id newer than
    // this object gives the empty slot instead of reading past the end.
    if (id >= CustomBase()) {
        const int32_t index = id - CustomBase();
        if (!custom_ || index >= customCount_ || static_cast<std::size_t>(index) >= custom_.size())
            return EmptySlot();
        return custom_[static_cast<std::size_t>(index)];
    }
    return FATSimpleFile::GetSlot(id);
}

// Returns true when the id has a slot afterwards, and false for an id outside these ranges or when
// memory runs out. Existing runs are kept with their values.
bool FATCompoundFile::Allocate(int32_t id)
{
    try {
        if (InRange(id, SummaryFirst, SummaryLast)) {
            if (!summary_)
                summary_ = NewStorage(SummaryLast - SummaryFirst + 1);
            return true;
        }
        if (InRange(id, DocumentSummaryFirst, DocumentSummaryLast)) {
            if (!documentSummary_)
                documentSummary_ = NewStorage(DocumentSummaryLast - DocumentSummaryFirst + 1);
            return true;
        }
        if (id >= CustomBase() && id < CustomBase() + customCount_) {
            if (!custom_)
                custom_ = NewStorage(static_cast<std::size_t>(customCount_));
            return true;
        }
        // Reached only by ids beyond the present count, so the run grows. With base 60, two slots
        // and id 64, the new run has five: the first two take the old values, and ids 62 to 64
        // start empty.
        if (id >= CustomBase() && id < GetTemplate()->GetCount()) {
            Storage grown = NewStorage(static_cast<std::size_t>(id - CustomBase() + 1));
            if (custom_)
                CopyValues(custom_.Slots(), grown.Slots().first(custom_.size()));
            // The old run is replaced only after the copy is complete, so running out of memory
            // earlier leaves values and count as they were. References taken from GetSlot before
            // this point must not be used afterwards.
            custom_ = std::move(grown);
            customCount_ = id - CustomBase() + 1;
            return true;
        }
    } catch (const std::bad_alloc&) {
    }
    return false;
}
