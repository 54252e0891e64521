/*
 * Routes each attribute id of a mail either to its own slot storage or to the base class, with the
 * slots' Covers test deciding.
 */
#include "model/mail/FATMail.h"

#include "model/kinds/FileKind.h"

FATMail::FATMail(AttributeTemplate* catalogue, const KindSettings& settings) : FATFile(catalogue, settings, 0, 0)
{
    slots_.Create();
}

FATMail::FATMail(const FATMail& source) : FATFile(source)
{
    slots_.CopyFrom(source.slots_, &CopyValues);
}

FATMail::~FATMail() = default;

OwnedPtr<FATFile> FATMail::Clone() const
{
    return OwnedPtr<FATFile>(new FATMail(*this));
}

std::string_view FATMail::GetClassName() const
{
    return "FATMail";
}

int32_t FATMail::GetKind() const
{
    return FileKind::Mail;
}

bool FATMail::CanHold(int32_t id) const
{
    return slots_.Covers(id) || FATFile::CanHold(id);
}

bool FATMail::Has(int32_t id) const
{
    // Covers looks at the id alone, Has at the storage too: a mail made without an item answers
    // true to CanHold for MAIL_SUBJECT, but false here.
    return slots_.Covers(id) ? slots_.Has(id) : FATFile::Has(id);
}

uint32_t FATMail::GetStorageSize() const
{
    return 116 + slots_.SizeOfValues(&SizeOfValues) + SizeOfBaseValues();
}

ValueSlot& FATMail::GetSlot(int32_t id)
{
    return slots_.Covers(id) ? slots_.Slot(id) : FATFile::GetSlot(id);
}
