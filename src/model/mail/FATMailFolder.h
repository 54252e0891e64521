// The attribute object of one mail folder of an Outlook inspection (kind 9): its name, type
// "FLD" and location; the counts of folders, mails and attachments come from the tree statistics.
#pragma once

#include <string_view>

#include "model/kinds/FATFile.h"
#include "model/mail/MailSlots.h"

class FATMailFolder : public FATFile {
public:
    FATMailFolder(AttributeTemplate* catalogue, std::string_view name, std::string_view location);
    // The imports' empty form.
    explicit FATMailFolder(AttributeTemplate* catalogue);
    ~FATMailFolder() override;

    OwnedPtr<FATFile> Clone() const override;
    // Nothing of a mail folder is written back.
    bool Impose(bool dateTimeChosen) override;
    std::string_view GetClassName() const override;
    int32_t GetKind() const override;
    bool CanHold(int32_t id) const override;
    bool Has(int32_t id) const override;
    void ReleaseExtraSlots() override;
    uint32_t GetStorageSize() const override;
    ValueSlot& GetSlot(int32_t id) override;
    bool Allocate(int32_t id) override;

protected:
    FATMailFolder(const FATMailFolder& source);

private:
    MailSlots<MAIL_FOLDER_COUNT, 3> slots_;
};
