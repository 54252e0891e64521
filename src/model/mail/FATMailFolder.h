// The attribute object of one mail folder of an Outlook inspection (kind 9): its name, type
// "FLD" and location; the counts of folders, mails and attachments come from the tree statistics.
#pragma once

#include <string_view>

#include "model/kinds/FATFile.h"
#include "model/mail/MailSlots.h"

class FATMailFolder : public FATFile {
public:
    FATMailFolder(AttributeTemplate* catalogue, const KindSettings& settings, std::string_view name,
                  std::string_view location);
    // The imports' empty form.
    FATMailFolder(AttributeTemplate* catalogue, const KindSettings& settings);
    ~FATMailFolder() override;

    OwnedPtr<FATFile> Clone() const override;
    // Impose is the base's: nothing of a mail folder is written back.
    std::string_view GetClassName() const override;
    int32_t GetKind() const override;
    bool CanHold(int32_t id) const override;
    bool Has(int32_t id) const override;
    uint32_t GetStorageSize() const override;
    ValueSlot& GetSlot(int32_t id) override;

protected:
    FATMailFolder(const FATMailFolder& source);

private:
    MailSlots<MAIL_FOLDER_COUNT, 3> slots_;
};
