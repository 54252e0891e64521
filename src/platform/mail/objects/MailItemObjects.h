// A mail item with its attachments and recipients.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/com/DispatchObject.h"
#include "platform/mail/message/MailMessage.h"

namespace platform::mail {

// An item read from a store (with its folder as parent and its entry id) or one made from a
// saved file (no parent, no entry id; `Save` and `Delete` then touch nothing).
class MailItemObject final : public platform::com::DispatchObject<MailItemObject> {
public:
    // parent hands out the item's folder; empty for an item held in memory only.
    using ParentMaker = std::function<platform::com::HRESULT(platform::com::DispatchCall&)>;
    MailItemObject(std::shared_ptr<const MailMessage> message, std::string entryId, ParentMaker parent)
        : message_(std::move(message)), entryId_(std::move(entryId)), parent_(std::move(parent))
    {}
    static const platform::com::DispatchTable<MailItemObject>& Members();

private:
    friend struct MailItemMembers;
    std::shared_ptr<const MailMessage> message_;
    std::string entryId_;
    ParentMaker parent_;
};

class AttachmentsObject final : public platform::com::DispatchObject<AttachmentsObject> {
public:
    explicit AttachmentsObject(std::shared_ptr<const MailMessage> message) : message_(std::move(message)) {}
    static const platform::com::DispatchTable<AttachmentsObject>& Members();

private:
    friend struct AttachmentsMembers;
    std::shared_ptr<const MailMessage> message_;
};

class AttachmentObject final : public platform::com::DispatchObject<AttachmentObject> {
public:
    AttachmentObject(std::shared_ptr<const MailMessage> message, size_t index)
        : message_(std::move(message)), index_(index)
    {}
    static const platform::com::DispatchTable<AttachmentObject>& Members();

private:
    friend struct AttachmentMembers;
    const MailAttachment& Attachment() const { return message_->attachments[index_]; }
    std::shared_ptr<const MailMessage> message_;
    size_t index_;
};

class RecipientsObject final : public platform::com::DispatchObject<RecipientsObject> {
public:
    explicit RecipientsObject(std::shared_ptr<const MailMessage> message) : message_(std::move(message)) {}
    static const platform::com::DispatchTable<RecipientsObject>& Members();

private:
    friend struct RecipientsMembers;
    std::shared_ptr<const MailMessage> message_;
};

// A recipient, or (for CDO) the sender as an address entry: `Name`, `Address`, `Type`.
class AddressObject final : public platform::com::DispatchObject<AddressObject> {
public:
    AddressObject(MailAddress who, int32_t type) : who_(std::move(who)), type_(type) {}
    static const platform::com::DispatchTable<AddressObject>& Members();

private:
    friend struct AddressMembers;
    MailAddress who_;
    int32_t type_;
};

// Saves a message in one of the saved forms; throws MailError (also for format Html without an
// HTML body, so that callers can fall back to the text form).
void SaveMessageAs(const MailMessage& message, const std::string& path, int32_t format);

// An item parsed from a saved .eml and held in memory.
platform::com::HRESULT ReturnItemFromFile(platform::com::DispatchCall& call, const std::string& path);

} // namespace platform::mail
